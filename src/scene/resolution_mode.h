// How the clouds reach the window, and the one-time choice between the two ways.
#pragma once

#include <cstdint>
#include <optional>

namespace veltarion {

enum class ResolutionMode : int {
    Full = 0,   // ray-marched straight into the window at its own size
    Small = 1,  // ray-marched into a square of the off-screen texture, then stretched
};

// Side of the off-screen texture. The shader divides by the same built-in value, so the two
// must stay equal, and no square may be larger.
inline constexpr int MaxCloudsTextureSize = 1024;

// Frame periods left out of the choice: the first one also pays for the driver compiling the
// shaders on first use, which would push a fast machine onto a square, and differently from
// one launch to the next.
inline constexpr int WarmUpPeriodCount = 1;
// Frame periods after the warm-up whose mean decides.
inline constexpr int DecisionPeriodCount = 10;

struct ResolutionChoice {
    ResolutionMode mode;
    int cloudsTextureSize;
};

// From the mean frame period in milliseconds, with strict comparisons: above 100 gives a
// 256 square, above 50 a 512 one, above 25 a 1024 one, otherwise full resolution with the
// size unchanged. Full resolution is also kept when the square would have at least as many
// pixels as the window (it would cost more to draw and look blurrier), or when there is no
// usable off-screen target.
ResolutionChoice chooseResolution(float averagePeriodMs, int currentCloudsTextureSize,
                                  bool offscreenTargetUsable, std::int64_t windowPixels);

// What the periods measured so far already settle. `measuredPeriods` of the
// DecisionPeriodCount periods are known and sum to `measuredTotalMs`; the ones still to come
// can only add to the sum, so the mean of all of them can still end anywhere from the sum
// over DecisionPeriodCount upwards. The choice is settled when every such mean gives the
// same one, and it is then exactly what chooseResolution makes of the full count: the 256
// square once the sum is past DecisionPeriodCount times 100 ms, full resolution at once
// where no square can be used. No other choice can be settled early: one more slow period
// can always push the mean past the next threshold. Nothing while it can still change.
std::optional<ResolutionChoice> settledResolution(float measuredTotalMs, int measuredPeriods,
                                                  int currentCloudsTextureSize,
                                                  bool offscreenTargetUsable,
                                                  std::int64_t windowPixels);

}  // namespace veltarion
