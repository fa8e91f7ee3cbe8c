#include "host/hosted_launch.h"

#include <charconv>

namespace veltarion {
namespace {

bool isRootSwitch(std::string_view argument) {
    return argument == "-root" || argument == "--root";
}

bool isWindowIdSwitch(std::string_view argument) {
    return argument == "-window-id" || argument == "--window-id";
}

HostedLaunch invalid(std::string problem) {
    return {HostedLaunch::Kind::Invalid, 0, std::move(problem)};
}

HostedLaunch windowFrom(std::string_view text, std::string_view origin) {
    if (const std::optional<std::uint32_t> window = parseWindowId(text)) {
        return {HostedLaunch::Kind::Window, *window, {}};
    }
    return invalid(std::string(origin) + " \"" + std::string(text) + "\" is not a window id");
}

}  // namespace

std::optional<std::uint32_t> parseWindowId(std::string_view text) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    // from_chars takes a leading '-' itself; a window id never has a sign.
    if (text.empty() || text.front() == '-') {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size() || value == 0) {
        return std::nullopt;
    }
    return value;
}

HostedLaunch parseHostedLaunch(std::span<const char* const> arguments,
                               const char* screensaverWindow) {
    HostedLaunch launch;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i] != nullptr ? arguments[i] : "";
        if (isRootSwitch(argument)) {
            if (screensaverWindow == nullptr) {
                launch = {HostedLaunch::Kind::FullScreen, 0, {}};
            } else {
                launch = windowFrom(screensaverWindow, "XSCREENSAVER_WINDOW");
            }
        } else if (isWindowIdSwitch(argument)) {
            if (i + 1 >= arguments.size() || arguments[i + 1] == nullptr) {
                launch = invalid(std::string(argument) + " needs a window id");
            } else {
                launch = windowFrom(arguments[++i], argument);
            }
        }
    }
    return launch;
}

}  // namespace veltarion
