// The X11 program and the Wayland program hand a launch to each other: veltarion to
// veltarion-wayland in a Wayland session (main/linux/wayland_handover.cpp), and back when the
// Wayland program cannot start there (main/wayland/x11_handback.cpp). Each finds the other
// from its own place (platform/posix/sibling_program.h).
#pragma once

namespace veltarion {

// Set by veltarion-wayland when it hands a launch back: veltarion then runs on the X server
// and never hands over again, so the two cannot pass a launch to and fro.
inline constexpr const char* WaylandUnusableMarker = "VELTARION_WAYLAND_UNUSABLE";

}  // namespace veltarion
