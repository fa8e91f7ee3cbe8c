#include "scene/resolution_mode.h"

#include <cmath>
#include <limits>

namespace veltarion {

namespace {

// The choice changes only just above these means (the comparisons are strict).
constexpr float ThresholdsMs[] = {25.0f, 50.0f, 100.0f};

int squareSideFor(float averagePeriodMs) {
    if (averagePeriodMs > ThresholdsMs[2]) return 256;
    if (averagePeriodMs > ThresholdsMs[1]) return 512;
    if (averagePeriodMs > ThresholdsMs[0]) return MaxCloudsTextureSize;
    return 0;
}

bool operator==(const ResolutionChoice& a, const ResolutionChoice& b) {
    return a.mode == b.mode && a.cloudsTextureSize == b.cloudsTextureSize;
}

}  // namespace

ResolutionChoice chooseResolution(float averagePeriodMs, int currentCloudsTextureSize,
                                  bool offscreenTargetUsable, std::int64_t windowPixels) {
    const ResolutionChoice full{ResolutionMode::Full, currentCloudsTextureSize};
    const int side = squareSideFor(averagePeriodMs);
    if (side == 0 || !offscreenTargetUsable) return full;
    if (static_cast<std::int64_t>(side) * side >= windowPixels) return full;
    return {ResolutionMode::Small, side};
}

std::optional<ResolutionChoice> settledResolution(float measuredTotalMs, int measuredPeriods,
                                                  int currentCloudsTextureSize,
                                                  bool offscreenTargetUsable,
                                                  std::int64_t windowPixels) {
    const auto choiceAt = [&](float averageMs) {
        return chooseResolution(averageMs, currentCloudsTextureSize, offscreenTargetUsable,
                                windowPixels);
    };
    // The same float sum and division as the full count: adding periods of zero or more
    // never lowers either, so no mean below this one can come out.
    const float lowestMean = measuredTotalMs / static_cast<float>(DecisionPeriodCount);
    const ResolutionChoice atLowest = choiceAt(lowestMean);
    if (measuredPeriods >= DecisionPeriodCount) return atLowest;
    // Every range of means above the lowest one starts just above a threshold.
    for (const float threshold : ThresholdsMs) {
        const float justAbove = std::nextafter(threshold, std::numeric_limits<float>::max());
        if (justAbove > lowestMean && !(choiceAt(justAbove) == atLowest)) return std::nullopt;
    }
    return atLowest;
}

}  // namespace veltarion
