// The X11 program and the Wayland program hand a launch to each other: veltarion to
// veltarion-wayland in a Wayland session, and back when the Wayland program cannot start
// there. Each finds the other from its own place (platform/linux/sibling_program.h).
#pragma once

#include <string>

namespace veltarion::platform::posix {

// Set by veltarion-wayland when it hands a launch back: veltarion then runs on the X server
// and never hands over again, so the two cannot pass a launch to and fro.
inline constexpr const char* WaylandUnusableMarker = "VELTARION_WAYLAND_UNUSABLE";

// Replaces this process with `program`, given this process's arguments after argv[0].
// Returns only when that fails.
void replaceProcessWith(const std::string& program, char** argv);

}  // namespace veltarion::platform::posix
