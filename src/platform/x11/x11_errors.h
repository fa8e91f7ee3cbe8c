// X protocol errors must not end the screensaver: in preview the host may destroy its window
// (and ours inside it) at any moment, and any later request on those ids fails.
#pragma once

namespace veltarion::platform::x11 {

// Installs, for the whole process, an X error handler that reports nothing fatal. Errors
// about windows and drawables that are gone are dropped silently; anything else is noted on
// standard error. Xlib's default handler would print and exit(1). Also installs the I/O
// error handler: a lost connection to the X server ends the process with exit code 0, as
// every other way of ending does. Safe to call repeatedly; GTK installs handlers of its own
// when it opens its display, so call it again after that.
void keepXErrorsNonFatal();

}  // namespace veltarion::platform::x11
