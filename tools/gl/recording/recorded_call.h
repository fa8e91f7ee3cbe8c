// One OpenGL call as the recording backend (gl/recording_gl.h) logs it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace veltarion::gl {

// Integers (enums, names, sizes, booleans, locations) widened to 64 bits, reals as double,
// pointers as their address, and zero-terminated names (uniforms, attributes) as their text.
using RecordedArgument = std::variant<std::int64_t, double, const void*, std::string>;

struct RecordedCall {
    std::string name;
    std::vector<RecordedArgument> arguments;

    // The argument at `index` as the given kind; throws std::bad_variant_access (or
    // std::out_of_range) when the call does not have it.
    std::int64_t integer(std::size_t index) const;
    double real(std::size_t index) const;
    const void* pointer(std::size_t index) const;
    const std::string& textAt(std::size_t index) const;
    // "glViewport(0, 0, 640, 480)": integers in decimal, reals as printf's %g, names as
    // they are, pointers as "null", as a number when they are small enough to be an offset
    // into a bound buffer, else as "data".
    std::string text() const;
};

template <typename Value>
RecordedArgument argument(Value value) {
    if constexpr (std::is_integral_v<Value> || std::is_enum_v<Value>) {
        return static_cast<std::int64_t>(value);
    } else if constexpr (std::is_floating_point_v<Value>) {
        return static_cast<double>(value);
    } else if constexpr (std::is_function_v<std::remove_pointer_t<Value>>) {
        // Callbacks: only whether there is one.
        return static_cast<std::int64_t>(value != nullptr);
    } else {
        return static_cast<const void*>(value);
    }
}

inline RecordedArgument nameArgument(const char* name) {
    if (name == nullptr) return static_cast<const void*>(nullptr);
    return std::string(name);
}

}  // namespace veltarion::gl
