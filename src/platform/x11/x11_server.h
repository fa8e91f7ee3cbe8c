// Whether an X server is there to run on, for the Wayland program that hands a launch back to
// the X11 program.
#pragma once

namespace veltarion::platform::x11 {

// Whether the X server that DISPLAY names accepts a connection (opened and closed at once).
bool xServerAnswers();

}  // namespace veltarion::platform::x11
