// Fixture of the real-context tests that draw the scene: the context of gl_context_test.h,
// with the scene's window size set to the window's for the test, and the scene torn down and
// the size put back afterwards.
#pragma once

#include "gl/gl_context_test.h"
#include "scene/scene.h"
#include "scene/scene_variables.h"
#include "scene/window_size.h"

namespace veltarion {

class SceneContextTest : public GLContextTest {
  protected:
    // Call from SetUp (wrapped in ASSERT_NO_FATAL_FAILURE).
    void openSceneContext(int width, int height, const char* title) {
        ASSERT_NO_FATAL_FAILURE(openContext(width, height, title));
        savedWindowSize_ = gWindowSize;
        gWindowSize.set(width, height);
    }
    void closeSceneContext() {
        if (window_ != nullptr) teardownScene();
        gWindowSize = savedWindowSize_;
        closeContext();
    }

  private:
    WindowSize savedWindowSize_;
};

}  // namespace veltarion
