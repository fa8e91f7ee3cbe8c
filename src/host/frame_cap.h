// The main loop's frame cap: the pacing rule of host/frame_pacing.h applied to the windows,
// at the rate the power source allows.
#pragma once

namespace veltarion {

class ScreensaverApp;

// Before each pass of the loop that draws: sets the primary window's swap interval for the
// display's refresh and waits, taking input (key and button callbacks end the process in
// there), until the next frame may start. Every window is drawn in the same pass, so all of
// them are paced and stay in step. False when `endRequested` became true while it waited.
bool waitForNextFrame(const ScreensaverApp& app, bool (*endRequested)(const ScreensaverApp&));

// For the benchmark's comparison: uncapped, the frames are paced by the primary window's swap
// interval of 1 alone, as they were before the cap.
void capFrameRate(bool capped);

}  // namespace veltarion
