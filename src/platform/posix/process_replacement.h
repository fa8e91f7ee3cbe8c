// Replacing this process with another program, as the hand-overs between the X11 and the
// Wayland program do (main/linux/wayland_handover.cpp, main/wayland/x11_handback.cpp), and the
// environment marker one of them leaves for the other.
#pragma once

#include <string>

namespace veltarion::platform::posix {

// Replaces this process with `program`, given this process's arguments after argv[0], with
// `marker` (when not null) set to "1" in the environment that program starts with. Returns
// only when that fails, with the environment as it was.
void replaceProcessWith(const std::string& program, char** argv, const char* marker = nullptr);

// Whether the environment variable `marker` is set and not empty. Taken once: it is removed,
// so that nothing this process starts later inherits it.
bool takeEnvironmentMarker(const char* marker);

}  // namespace veltarion::platform::posix
