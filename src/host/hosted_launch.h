// The X11 screensaver-hack switches of the Linux program: "-root" / "--root" draw into the
// window named by XSCREENSAVER_WINDOW, "-window-id ID" / "--window-id ID" into that window.
// The Windows-style switches never get here: a command line without these switches is left
// to the shared parser untouched.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace veltarion {

struct HostedLaunch {
    enum class Kind {
        NotHosted,   // no hosted switch: the Windows-style parser decides
        FullScreen,  // --root without XSCREENSAVER_WINDOW: full screen, as /s
        Window,      // draw into `window`
        Invalid,     // a bad value; `problem` is the line to show
    };
    Kind kind = Kind::NotHosted;
    std::uint32_t window = 0;
    std::string problem;
};

// `arguments` are the program's arguments without its name; `screensaverWindow` is the
// value of XSCREENSAVER_WINDOW (null when unset). The last hosted switch decides; other
// arguments next to a hosted switch are ignored, as hacks ignore options they do not know.
HostedLaunch parseHostedLaunch(std::span<const char* const> arguments,
                               const char* screensaverWindow);

// A window id written as xscreensaver does (hexadecimal, "0x" first) or as xsecurelock does
// (decimal): the whole text, nothing around it, non-zero and within 32 bits.
std::optional<std::uint32_t> parseWindowId(std::string_view text);

}  // namespace veltarion
