// Xlib is used from more than one thread: the main thread draws through GLFW's connection,
// and the thread that watches a host window has a connection of its own. libX11 from 1.8 on
// makes itself thread-safe; older ones (1.7 in Ubuntu 22.04, which the package also installs
// on) only when asked before their first use.
#pragma once

namespace veltarion::platform::x11 {

// Call first in main, before any other Xlib call (GLFW and GTK make them too).
void makeXlibThreadSafe();

}  // namespace veltarion::platform::x11
