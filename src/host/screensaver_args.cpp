#include "host/screensaver_args.h"

#include <cstring>
#include <limits>

namespace veltarion {

ScreensaverArgs* gScreensaverArgs = nullptr;

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a decimal integer the way the C library's atol does on a system with a 32-bit long:
// leading white space, an optional sign, digits up to the first non-digit; no digits give 0.
// A value outside the 32-bit range saturates at its limit instead of being undefined, and
// the handle is that value's 32-bit pattern (so -1 gives 0xFFFFFFFF).
std::uint32_t readHandleNumber(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && isSpace(text[pos])) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; pos < text.size() && isDigit(text[pos]); ++pos) {
        if (magnitude <= limit) magnitude = magnitude * 10 + (text[pos] - '0');
    }
    std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max()) {
        value = std::numeric_limits<std::int32_t>::max();
    } else if (value < std::numeric_limits<std::int32_t>::min()) {
        value = std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
}

}  // namespace

ScreensaverArgs::ScreensaverArgs(const char* commandLine)
    : ScreensaverArgs(parse(commandLine ? std::string_view(commandLine) : std::string_view())) {}

ScreensaverArgs ScreensaverArgs::parse(std::string_view text) {
    ScreensaverArgs args;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '/') continue;
        const char letter = i + 1 < text.size() ? text[i + 1] : '\0';
        if (letter == 'p') {
            args.mode = LaunchMode::Preview;
        } else if (letter == 's') {
            args.mode = LaunchMode::Screensaver;
        } else if (letter == 'c') {
            args.mode = LaunchMode::Configure;
        }
        if (args.mode == LaunchMode::None) continue;
        // The number starts after the letter and one separator ("/p 123", "/p:123").
        const std::size_t numberStart = i + 3;
        args.hostWindow = numberStart <= text.size() ? readHandleNumber(text.substr(numberStart)) : 0;
    }
    return args;
}

}  // namespace veltarion
