#include "platform/wayland/x11_handback.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

#include "platform/linux/program_handover.h"
#include "platform/linux/sibling_program.h"
#include "platform/platform.h"

namespace veltarion::platform::wayland {

namespace {

bool xServerAnswers() {
    // Null makes Xlib take the display name from DISPLAY.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    XCloseDisplay(display);
    return true;
}

}  // namespace

void handBackToX11Program(char** argv, const char* why) {
    if (!xServerAnswers()) return;
    const std::string program =
        posix::siblingProgramPath({"veltarion", "../xscreensaver/veltarion"});
    if (program.empty()) return;
    reportNotice((std::string(why) + ": running on X11").c_str());
    ::setenv(posix::WaylandUnusableMarker, "1", 1);
    posix::replaceProcessWith(program, argv);
    ::unsetenv(posix::WaylandUnusableMarker);
}

}  // namespace veltarion::platform::wayland
