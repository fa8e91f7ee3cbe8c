// The X11 program asks GLFW for its X11 backend. GLFW 3.4 carries X11 and Wayland and picks
// Wayland whenever WAYLAND_DISPLAY is set; this program is built for the X server that
// DISPLAY names (the hand-over to the Wayland program is decided before). The choice is an
// init hint, not a changed environment, so nothing this program starts inherits it.
#include <GLFW/glfw3.h>

#include "platform/platform.h"

// GLFW 3.4's names; the headers the program is built against are 3.3's.
#ifndef GLFW_PLATFORM
#define GLFW_PLATFORM 0x00050003
#endif
#ifndef GLFW_PLATFORM_X11
#define GLFW_PLATFORM_X11 0x00060004
#endif

namespace veltarion::platform {

namespace {

constexpr int FirstMinorVersionWithPlatforms = 4;

// The library loaded at run time, not the headers: the package is built on Debian 12 (3.3)
// and runs on Debian 13 (3.4) as well.
bool libraryChoosesPlatforms() {
    int major = 0;
    int minor = 0;
    glfwGetVersion(&major, &minor, nullptr);
    return major > 3 || (major == 3 && minor >= FirstMinorVersionWithPlatforms);
}

}  // namespace

void chooseWindowSystem() {
    // GLFW 3.3 has one backend and would report the unknown hint as an error (a box).
    if (libraryChoosesPlatforms()) {
        glfwInitHint(GLFW_PLATFORM, GLFW_PLATFORM_X11);
    }
}

}  // namespace veltarion::platform
