// The parsed command line of a launch.
#pragma once

#include <cstdint>
#include <string_view>

namespace veltarion {

enum class LaunchMode : std::int32_t {
    Preview = 0,      // "/p <handle>": draw inside the host's preview window
    Screensaver = 1,  // "/s": full screen
    Configure = 2,    // "/c": the About window
    None = 3,         // nothing recognised: full screen, after the single-instance check
    Hosted = 4,       // a screensaver daemon's window (Linux --root / --window-id): drawn
                      // like a preview, input ignored, no single-instance check
};

// Whether the launch draws into a window it was given rather than a full-screen one.
inline bool drawsIntoHostWindow(LaunchMode mode) {
    return mode == LaunchMode::Preview || mode == LaunchMode::Hosted;
}

struct ScreensaverArgs {
    LaunchMode mode = LaunchMode::None;
    // The window handle read after the last switch (32-bit); only Preview uses it.
    std::uint32_t hostWindow = 0;

    ScreensaverArgs() = default;
    // `commandLine` is the text after the program's name; null counts as empty.
    explicit ScreensaverArgs(const char* commandLine);
    // The same rules over a text that need not be NUL-terminated: nothing past its end is read.
    static ScreensaverArgs parse(std::string_view commandLine);
};

extern ScreensaverArgs* gScreensaverArgs;

}  // namespace veltarion
