// The square off-screen colour target that the small-resolution path draws the clouds into.
#pragma once

#include "gl/entry_points.h"

namespace veltarion {

struct OffscreenTarget {
    GLuint frameBuffer = 0;
    GLuint texture = 0;
    bool complete = false;
};

// A framebuffer with one RGB texture of side `side` (no data, nearest filtering, no mipmaps,
// no depth) as its only draw buffer. Leaves the framebuffer bound and the texture bound to
// the active unit. Without framebuffer objects (gl/framebuffer_steps.h) it creates nothing and
// is never complete.
OffscreenTarget createOffscreenTarget(int side);

}  // namespace veltarion
