#include "platform/x11/x11_errors.h"

#include <string>

#include <X11/Xlib.h>
#include <unistd.h>

#include "platform/standard_error.h"

namespace veltarion::platform::x11 {
namespace {

// Error codes from 128 up belong to extensions; for us that is GLX complaining about a
// drawable whose window has been destroyed.
constexpr int FirstExtensionErrorCode = 128;

int tolerateXError(Display* /*display*/, XErrorEvent* event) {
    const bool resourceGone = event->error_code == BadWindow || event->error_code == BadDrawable ||
                              event->error_code >= FirstExtensionErrorCode;
    if (!resourceGone) {
        sayOnStandardError("X error " + std::to_string(event->error_code) + " (request " +
                           std::to_string(event->request_code) + "." +
                           std::to_string(event->minor_code) + ") ignored");
    }
    return 0;
}

// Xlib ends the process if this returns; nothing drawn can be shown any more, and the
// connection is gone, so no cleanup that talks to the server could run either.
int endOnLostConnection(Display* /*display*/) {
    ::_exit(0);
}

}  // namespace

void keepXErrorsNonFatal() {
    XSetErrorHandler(&tolerateXError);
    XSetIOErrorHandler(&endOnLostConnection);
}

}  // namespace veltarion::platform::x11
