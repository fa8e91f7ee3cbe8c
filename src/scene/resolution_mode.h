// How the clouds reach the window, and the one-time choice between the two ways.
#pragma once

namespace veltarion {

enum class ResolutionMode : int {
    Full = 0,   // ray-marched straight into the window at its own size
    Small = 1,  // ray-marched into a square of the off-screen texture, then stretched
};

// Side of the off-screen texture. The shader divides by the same built-in value, so the two
// must stay equal, and no square may be larger.
inline constexpr int MaxCloudsTextureSize = 1024;

// Frames recorded before the choice is made.
inline constexpr int DecisionPeriodCount = 10;

struct ResolutionChoice {
    ResolutionMode mode;
    int cloudsTextureSize;
};

// From the mean frame period in milliseconds, with strict comparisons: above 100 gives a
// 256 square, above 50 a 512 one, above 25 a 1024 one, otherwise full resolution with the
// size unchanged. Without a usable off-screen target the choice is always full resolution.
ResolutionChoice chooseResolution(float averagePeriodMs, int currentCloudsTextureSize,
                                  bool offscreenTargetUsable);

}  // namespace veltarion
