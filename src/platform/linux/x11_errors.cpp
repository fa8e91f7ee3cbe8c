#include "platform/linux/x11_errors.h"

#include <cstdio>

#include <X11/Xlib.h>

namespace veltarion::platform::x11 {
namespace {

// Error codes from 128 up belong to extensions; for us that is GLX complaining about a
// drawable whose window has been destroyed.
constexpr int kFirstExtensionError = 128;

int tolerateXError(Display* /*display*/, XErrorEvent* event) {
    const bool resourceGone = event->error_code == BadWindow || event->error_code == BadDrawable ||
                              event->error_code >= kFirstExtensionError;
    if (!resourceGone) {
        std::fprintf(stderr, "Veltarion: X error %d (request %d.%d) ignored\n", event->error_code,
                     event->request_code, event->minor_code);
    }
    return 0;
}

}  // namespace

void keepXErrorsNonFatal() {
    XSetErrorHandler(&tolerateXError);
}

}  // namespace veltarion::platform::x11
