// In a Wayland session the full-screen screensaver is the Wayland program's job: only it can
// put a window full screen on each output and learn when the compositor shows none of them.
// GLFW 3.3 holds one window system per library, so it is a program of its own,
// veltarion-wayland, installed beside this one.
#pragma once

namespace veltarion {

// Replaces this process with veltarion-wayland, same arguments, when WAYLAND_DISPLAY names a
// compositor that answers a round trip in the launch's time (LaunchAnswerSeconds in
// platform/wayland/compositor_round_trip.h) and that program is found next to this
// one (the build tree) or in ../veltarion/ (the installed layout: /usr/libexec/veltarion),
// unless veltarion-wayland has just handed this launch back (WaylandUnusableMarker in
// main/program_handover.h). Returns when it does not: the X11 program then runs through the
// compositor's X server as before.
void handOverToWaylandProgram(char** argv);

}  // namespace veltarion
