/*
 * Gives typed access to a logged call's arguments and renders the call as one line of text. The
 * accessors check both index and kind, while text() accepts whatever kinds the call holds.
 */
#include "recorded_call.h"

#include <cstdio>

namespace veltarion::gl {

// No conversion between kinds takes place: asking for an integer where a double was logged throws.
std::int64_t RecordedCall::integer(std::size_t index) const {
    return std::get<std::int64_t>(arguments.at(index));
}
double RecordedCall::real(std::size_t index) const {
    return std::get<double>(arguments.at(index));
}
const void* RecordedCall::pointer(std::size_t index) const {
    return std::get<const void*>(arguments.at(index));
}
const std::string& RecordedCall::textAt(std::size_t index) const {
    return std::get<std::string>(arguments.at(index));
}

namespace {

// Pointer values below this print as numbers: 12 gives "12", 65536 gives "data".
constexpr std::uintptr_t OffsetLimit = 65536;

std::string argumentText(const RecordedArgument& value) {
    char text[32];
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return std::to_string(*integer);
    if (const auto* real = std::get_if<double>(&value)) {
        std::snprintf(text, sizeof text, "%g", *real);
        return text;
    }
    // A name logged from a null pointer is also stored as an address, so it prints as "null".
    if (const auto* address = std::get_if<const void*>(&value)) {
        const auto number = reinterpret_cast<std::uintptr_t>(*address);
        if (number == 0) return "null";
        // Offsets into a bound buffer read as numbers; real addresses differ from run to
        // run, so they read the same everywhere.
        return number < OffsetLimit ? std::to_string(number) : "data";
    }
    // Only the string alternative is left here, so this get does not throw.
    return std::get<std::string>(value);
}

}  // namespace

std::string RecordedCall::text() const {
    std::string result = name;
    result += '(';
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) result += ", ";
        result += argumentText(arguments[i]);
    }
    result += ')';
    return result;
}

}  // namespace veltarion::gl
