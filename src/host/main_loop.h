// The loop that draws frames until the screensaver ends.
#pragma once

namespace veltarion {

// Builds every window's scene, then draws, swaps and polls (after which the full-screen
// windows follow the monitors that came or went) until a window is asked to close, the
// process is asked to end, or the host disables or destroys the window drawn into. Every
// frame is shown before any end condition is tested.
void runMainLoop();

// One frame: the timer's value becomes the scene time of every window, then the windows on
// other monitors are drawn and shown, then the primary window's frame is rendered (the loop
// shows it).
void frameTick();

}  // namespace veltarion
