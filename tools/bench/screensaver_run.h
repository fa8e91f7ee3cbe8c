// The screensaver itself, full screen, watched through its frame clock: the launcher and main
// loop are the program's own, only the clock that times the frames also reports them.
#pragma once

namespace veltarion::tools {

// Runs the full-screen screensaver for about `seconds`, then asks its window to close.
// Writes to standard output, as they happen: "first-frame" once the first frame has been
// swapped to the screen, "period MS" for every frame period, and "resolution Full" or
// "resolution Small S" once the scene has chosen. Returns the launcher's exit code.
int runWatchedScreensaver(int seconds);

}  // namespace veltarion::tools
