// X protocol errors must not end the screensaver: in preview the host may destroy its window
// (and ours inside it) at any moment, and any later request on those ids fails.
#pragma once

namespace veltarion::platform::x11 {

// Installs, for the whole process, an X error handler that reports nothing fatal. Errors
// about windows and drawables that are gone are dropped silently; anything else is noted on
// standard error. Xlib's default handler would print and exit(1). Safe to call repeatedly.
void keepXErrorsNonFatal();

}  // namespace veltarion::platform::x11
