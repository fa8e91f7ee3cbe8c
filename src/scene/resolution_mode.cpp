#include "scene/resolution_mode.h"

namespace veltarion {

ResolutionChoice chooseResolution(float averagePeriodMs, int currentCloudsTextureSize,
                                  bool offscreenTargetUsable) {
    const ResolutionChoice full{ResolutionMode::Full, currentCloudsTextureSize};
    if (!offscreenTargetUsable) return full;
    if (averagePeriodMs > 100.0f) return {ResolutionMode::Small, 256};
    if (averagePeriodMs > 50.0f) return {ResolutionMode::Small, 512};
    if (averagePeriodMs > 25.0f) return {ResolutionMode::Small, MaxCloudsTextureSize};
    return full;
}

}  // namespace veltarion
