#include "platform/x11/x11_server.h"

#include <X11/Xlib.h>

namespace veltarion::platform::x11 {

bool xServerAnswers() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    XCloseDisplay(display);
    return true;
}

}  // namespace veltarion::platform::x11
