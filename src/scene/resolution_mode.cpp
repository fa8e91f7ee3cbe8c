#include "scene/resolution_mode.h"

namespace veltarion {

namespace {

int squareSideFor(float averagePeriodMs) {
    if (averagePeriodMs > 100.0f) return 256;
    if (averagePeriodMs > 50.0f) return 512;
    if (averagePeriodMs > 25.0f) return MaxCloudsTextureSize;
    return 0;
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

}  // namespace veltarion
