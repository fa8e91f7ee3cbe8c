// The loop that draws frames until the screensaver ends.
#pragma once

namespace veltarion {

// Builds the scene, then draws, swaps and polls until the window is asked to close, the
// process is asked to end, or the host disables or destroys the window drawn into. Every frame is
// shown before any end condition is tested.
void runMainLoop();

// One frame: the timer's value becomes the scene time, then the frame is rendered.
void frameTick();

}  // namespace veltarion
