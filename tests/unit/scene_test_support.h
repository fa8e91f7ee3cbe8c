// A scene built against the fake driver, with a clock the test moves frame by frame.
#pragma once

#include <string>
#include <vector>

#include "drawable_test_support.h"
#include "resources/resource_ids.h"
#include "support/draw_state.h"
#include "scene/scene.h"
#include "scene/scene_variables.h"
#include "scene/window_size.h"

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

// Names as the fake driver hands them out: the noise texture first, then the off-screen
// target's texture; the target's framebuffer.
inline constexpr GLuint NoiseTextureName = FakeGL::FirstTextureName;
inline constexpr GLuint OffscreenTextureName = FakeGL::FirstTextureName + 1;
inline constexpr GLuint OffscreenFramebufferName = FakeGL::FirstFramebufferName;

class SceneFixture {
  public:
    explicit SceneFixture(int width, int height) : savedWindow_(gWindowSize) {
        answerDrawLocations(recorder);
        overlayShaderTexts(IDR_SKY_VERTEX_SHADER, IDR_SKY_FRAGMENT_SHADER);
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

    // One frame `periodMs` after the previous one; returns the state each of its draws met
    // (state left by setup and earlier frames included).
    std::vector<DrawState> frameAfter(double periodMs) {
        sceneClockSeconds() += periodMs / 1000.0;
        const std::size_t frameStart = recorder.calls().size();
        renderFrame();
        return statesAtDraws(recorder.calls(), frameStart);
    }

    FakeGL recorder;

  private:
    WindowSize savedWindow_;
};

inline bool drewOffscreen(const std::vector<DrawState>& draws) {
    for (const DrawState& draw : draws)
        if (draw.framebuffer == OffscreenFramebufferName) return true;
    return false;
}

}  // namespace veltarion::fakes
