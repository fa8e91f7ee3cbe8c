// System facts and the preview host window, read through our own X connection.
#include <optional>
#include <utility>

#include <X11/Xlib.h>

#include "platform/x11/x11_errors.h"
#include "platform/x11/window_system/x11_query_display.h"
#include "platform/platform.h"

namespace veltarion::platform {

Display* x11::queryDisplay() {
    static Display* const display = [] {
        x11::keepXErrorsNonFatal();
        return XOpenDisplay(nullptr);
    }();
    return display;
}

namespace {

std::optional<XWindowAttributes> hostAttributes(HostWindowHandle host) {
    Display* display = x11::queryDisplay();
    if (display == nullptr || host == 0) {
        return std::nullopt;
    }
    // Re-assert the handler: a BadWindow here must not go to Xlib's exiting default.
    x11::keepXErrorsNonFatal();
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, host, &attributes) == 0) {
        return std::nullopt;
    }
    return attributes;
}

}  // namespace

// The full-screen size comes from the video mode on every system from version 60 (Vista)
// on; an X11 desktop is such a system, so report a Windows 10-class version.
int systemVersion() {
    return 100;
}

bool drawsThroughWaylandEgl() {
    return false;
}

std::optional<std::pair<int, int>> hostWindowClientSize(HostWindowHandle host) {
    const std::optional<XWindowAttributes> attributes = hostAttributes(host);
    if (!attributes) {
        return std::nullopt;
    }
    return std::pair{attributes->width, attributes->height};
}

// X11 has no disabled windows; the preview ends when the host's window is gone.
bool hostWindowUsable(HostWindowHandle host) {
    return hostAttributes(host).has_value();
}

}  // namespace veltarion::platform
