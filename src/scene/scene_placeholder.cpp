// Until the cloud scene lands, frames are only cleared.
#include "gl/entry_points.h"
#include "scene/scene.h"

namespace veltarion {

namespace {
float gSceneSeconds = 0.0f;
}

void setupScene() {}

void setSceneTime(float seconds) { gSceneSeconds = seconds; }

void renderFrame() { gl::glClear(GL_COLOR_BUFFER_BIT); }

}  // namespace veltarion
