// System facts and host windows for the Wayland program. Wayland offers no other program's
// window to draw into, so there is never a host window: previews stay with the X11 program.
#include <optional>
#include <utility>

#include "platform/platform.h"

namespace veltarion::platform {

// As on X11: the full-screen size comes from the video mode (a Windows 10-class system).
int systemVersion() {
    return 100;
}

bool drawsThroughWaylandEgl() {
    return true;
}

// Its GLFW is built here with the Wayland backend alone.
void chooseWindowSystem() {}

// GLFW's Wayland backend changes no setting of the system's.
void rememberSystemSettings() {}

std::optional<std::pair<int, int>> hostWindowClientSize(HostWindowHandle /*host*/) {
    return std::nullopt;
}

bool hostWindowUsable(HostWindowHandle /*host*/) {
    return false;
}

GLFWwindow* attachToHostWindow(HostWindowHandle /*host*/) {
    return nullptr;
}

}  // namespace veltarion::platform
