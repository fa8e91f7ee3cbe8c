// When the Wayland program cannot start (no compositor, none with xdg-shell, no EGL for
// Wayland), the launch goes on as the X11 program where an X server answers: XWayland, or
// the X server of a session whose WAYLAND_DISPLAY was left from another one.
#pragma once

namespace veltarion::platform::wayland {

// Replaces this process with the X11 program veltarion, same arguments, marked so that it
// never hands the launch over again, when an X server accepts a connection and the program
// is found beside this one or in ../xscreensaver/. Returns when it does not: the failure is
// then shown as this program's own.
void handBackToX11Program(char** argv);

}  // namespace veltarion::platform::wayland
