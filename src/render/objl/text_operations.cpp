#include "render/objl/text_operations.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace objl {

namespace {

constexpr std::string_view kBlanks = " \t";

}  // namespace

std::string leadingToken(std::string_view line) {
    const std::size_t start = line.find_first_not_of(kBlanks);
    if (start == std::string_view::npos) {
        return {};
    }
    const std::size_t end = line.find_first_of(kBlanks, start);
    return std::string(line.substr(start, end == std::string_view::npos ? end : end - start));
}

std::string lineTail(std::string_view line) {
    const std::size_t tokenStart = line.find_first_not_of(kBlanks);
    if (tokenStart == std::string_view::npos) {
        return {};
    }
    const std::size_t tokenEnd = line.find_first_of(kBlanks, tokenStart);
    if (tokenEnd == std::string_view::npos) {
        return {};
    }
    const std::size_t tailStart = line.find_first_not_of(kBlanks, tokenEnd);
    if (tailStart == std::string_view::npos) {
        return {};
    }
    const std::size_t tailLast = line.find_last_not_of(kBlanks);
    return std::string(line.substr(tailStart, tailLast - tailStart + 1));
}

std::vector<std::string> splitOn(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    std::string accumulated;
    for (std::size_t position = 0; position < text.size(); ++position) {
        if (text.substr(position).starts_with(separator)) {
            if (accumulated.empty()) {
                // The separator is not skipped here; for one-character separators that
                // makes no difference.
                parts.emplace_back();
            } else {
                parts.push_back(accumulated);
                accumulated.clear();
                position += separator.size() - 1;
            }
        } else if (position + separator.size() >= text.size()) {
            accumulated += text.substr(position);
            parts.push_back(accumulated);
            break;
        } else {
            accumulated += text[position];
        }
    }
    return parts;
}

std::string trimLineEnd(std::string_view text) {
    const std::size_t last = text.find_last_not_of("\r\n");
    if (last == std::string_view::npos) {
        return std::string(text);
    }
    return std::string(text.substr(0, last + 1));
}

float leadingFloat(std::string_view text) {
    // strtof needs a terminated string; it stops at the first character that does not
    // belong to the number and yields 0 when there is none.
    const std::string terminated(text);
    return std::strtof(terminated.c_str(), nullptr);
}

std::int64_t leadingInteger(std::string_view text) {
    const std::string terminated(text);
    return static_cast<std::int64_t>(std::strtoll(terminated.c_str(), nullptr, 10));
}

std::int32_t leadingInteger32(std::string_view text) {
    const std::int64_t value = leadingInteger(text);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace objl
