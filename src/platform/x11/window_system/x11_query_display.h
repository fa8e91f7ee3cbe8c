// The process's own connection to the X server for questions about windows (the host's, and
// whether ours can be seen), apart from GLFW's and GTK's.
#pragma once

#include <X11/Xlib.h>

namespace veltarion::platform::x11 {

// Opened on first use and kept for the process's life, with X errors made non-fatal; null
// without a display.
Display* queryDisplay();

}  // namespace veltarion::platform::x11
