// When the Wayland program cannot start (no compositor, one that does not answer, none with
// xdg-shell, no EGL for Wayland), the launch goes on as the X11 program where an X server answers:
// XWayland, or the X server of a session whose WAYLAND_DISPLAY was left from another one.
#pragma once

namespace veltarion {

// Replaces this process with the X11 program veltarion, same arguments, marked so that it
// never hands the launch over again, when an X server accepts a connection and the program
// is found beside this one or in ../xscreensaver/; says first, on standard error, `why`
// (what the compositor lacks) and that it runs on X11. Returns when it does not: the failure
// is then this program's own to show.
void handBackToX11Program(char** argv, const char* why);

}  // namespace veltarion
