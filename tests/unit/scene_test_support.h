// A scene built against recording fakes, with a clock the test moves frame by frame.
#pragma once

#include <string>
#include <vector>

#include "drawable_test_support.h"
#include "host/window_size.h"
#include "scene/scene.h"
#include "scene/scene_variables.h"

namespace veltarion::fakes {

// The window library's timer as the scene's frame statistics see it: every reading gives
// the time the test has set.
inline double& sceneClockSeconds() {
    static double seconds = 0.0;
    return seconds;
}
inline double readSceneClock() {
    return sceneClockSeconds();
}

inline constexpr int SceneVertexShaderId = 137;
inline constexpr int SceneFragmentShaderId = 136;
// Texture names as the recorder hands them out: the noise texture first, then the
// off-screen target's.
inline constexpr GLuint NoiseTextureName = GLResourceRecorder::TextureName;
inline constexpr GLuint OffscreenTextureName = GLResourceRecorder::TextureName + 1;

class SceneFixture {
  public:
    explicit SceneFixture(int width, int height) : savedWindow_(gWindowSize) {
        answerDrawLocations(recorder);
        overlayShaderTexts(SceneVertexShaderId, SceneFragmentShaderId);
        gWindowSize.set(width, height);
        sceneClockSeconds() = 0.0;
        setSceneFrameClock(&readSceneClock);
    }
    ~SceneFixture() {
        teardownScene();
        setSceneFrameClock(nullptr);
        platform::ResourceOverlay::clear();
        gWindowSize = savedWindow_;
    }
    SceneFixture(const SceneFixture&) = delete;
    SceneFixture& operator=(const SceneFixture&) = delete;

    // One frame `periodMs` after the previous one; returns that frame's calls.
    std::vector<std::string> frameAfter(double periodMs) {
        sceneClockSeconds() += periodMs / 1000.0;
        recorder.clear();
        recorder.clearUploads();
        renderFrame();
        return recorder.calls();
    }

    GLDrawRecorder recorder;

  private:
    WindowSize savedWindow_;
};

inline bool drewOffscreen(const std::vector<std::string>& calls) {
    for (const std::string& call : calls)
        if (call ==
            "glBindFramebuffer(36160, " + std::to_string(GLDrawRecorder::FramebufferName) + ")")
            return true;
    return false;
}

}  // namespace veltarion::fakes
