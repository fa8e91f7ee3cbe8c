// One scene per window against the fake driver: a later window's scene draws with the first
// one's shared objects, keeps its own off-screen target, size and aspect, and makes its own
// resolution choice from its own frames.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "math/matrix_math.h"
#include "scene_test_support.h"

namespace veltarion {
namespace {

using Calls = std::vector<std::string>;

TEST(ScenePerWindowTest, ALaterSceneSharesProgramNoiseAndBuffersAndMakesItsOwnTarget) {
    fakes::SceneFixture fixture(64, 48);
    setupScene();
    const SceneVariables& first = sceneVariables();

    WindowSize otherSize;
    otherSize.set(80, 40);
    SceneVariables* other = addScene(&otherSize);
    makeSceneCurrent(other);
    fixture.recorder.clear();
    setupScene();

    // Nothing the contexts share is made again: no program, no noise texture, no buffers.
    for (const char* call : {"glCreateProgram", "glCompileShader", "glTexStorage2D", "glGenBuffers",
                             "glBufferData", "glGetAttribLocation"}) {
        EXPECT_TRUE(fixture.recorder.callsTo(call).empty()) << call;
    }
    // A framebuffer object belongs to one context: the window has its own target.
    EXPECT_EQ(fixture.recorder.callTexts("glGenFramebuffers"), Calls{"glGenFramebuffers(1, data)"});
    EXPECT_EQ(fixture.recorder.callTexts("glTexImage2D"),
              Calls{"glTexImage2D(3553, 0, 6407, 1024, 1024, 0, 6407, 5121, null)"});
    EXPECT_NE(other->frameBufferTexture, first.frameBufferTexture);

    EXPECT_EQ(other->programRegistry, first.programRegistry);
    EXPECT_EQ(other->noiseTexture, first.noiseTexture);
    EXPECT_EQ(other->skyDrawable->buffers().vertexBuffer(),
              first.skyDrawable->buffers().vertexBuffer());
    EXPECT_EQ(other->skyDrawable->buffers().indexBuffer(),
              first.skyDrawable->buffers().indexBuffer());
    // Its own records: scene state, camera, statistics, decision.
    EXPECT_NE(other->sceneState.get(), first.sceneState.get());
    EXPECT_NE(other->camera.get(), first.camera.get());
    EXPECT_NE(other->frameStatistics.get(), first.frameStatistics.get());
    EXPECT_FALSE(other->resolutionDecided);
    EXPECT_EQ(other->renderModeLocation, first.renderModeLocation);
    EXPECT_EQ(other->windowSize, &otherSize);
    EXPECT_EQ(first.windowSize, &gWindowSize);
}

TEST(ScenePerWindowTest, EachSceneDrawsAtItsWindowsSizeAndDecidesFromItsOwnFrames) {
    fakes::SceneFixture fixture(640, 480);
    setupScene();
    WindowSize otherSize;
    otherSize.set(1280, 480);
    SceneVariables* other = addScene(&otherSize);
    makeSceneCurrent(other);
    setupScene();

    // The first window keeps up with the display, the other one is slow.
    makeSceneCurrent(firstScene());
    for (int frame = 1; frame <= 15; ++frame) fixture.frameAfter(5.0);
    makeSceneCurrent(other);
    for (int frame = 1; frame <= 15; ++frame) fixture.frameAfter(300.0);

    EXPECT_EQ(firstScene()->resolutionMode, ResolutionMode::Full);
    EXPECT_EQ(other->resolutionMode, ResolutionMode::Small);
    EXPECT_EQ(other->cloudsTextureSize, 256);

    makeSceneCurrent(firstScene());
    const std::vector<fakes::DrawState> firstDraws = fixture.frameAfter(5.0);
    ASSERT_EQ(firstDraws.size(), 1u);
    EXPECT_EQ(firstDraws[0].viewport, (std::array<std::int64_t, 4>{0, 0, 640, 480}));
    EXPECT_EQ(sceneVariables().camera->projection().elements,
              perspective(50.0f, 640.0f / 480.0f, 0.1f, 1000.0f).elements);

    makeSceneCurrent(other);
    const std::vector<fakes::DrawState> otherDraws = fixture.frameAfter(300.0);
    ASSERT_EQ(otherDraws.size(), 2u);
    EXPECT_EQ(otherDraws[0].viewport, (std::array<std::int64_t, 4>{0, 0, 256, 256}));
    EXPECT_EQ(otherDraws[1].viewport, (std::array<std::int64_t, 4>{0, 0, 1280, 480}));
    EXPECT_EQ(sceneVariables().camera->projection().elements,
              perspective(50.0f, 1280.0f / 480.0f, 0.1f, 1000.0f).elements);
}

TEST(ScenePerWindowTest, TeardownLeavesTheFirstSceneAloneAndCurrent) {
    fakes::SceneFixture fixture(64, 48);
    setupScene();
    const std::size_t programsOfAFirstScene = fixture.recorder.callsTo("glCreateProgram").size();
    WindowSize otherSize;
    otherSize.set(32, 32);
    makeSceneCurrent(addScene(&otherSize));
    setupScene();

    teardownScene();
    EXPECT_EQ(&sceneVariables(), firstScene());
    EXPECT_EQ(sceneVariables().skyDrawable, nullptr);
    EXPECT_EQ(sceneVariables().windowSize, &gWindowSize);
    // Built again from nothing, it makes its own programs.
    fixture.recorder.clear();
    setupScene();
    EXPECT_EQ(fixture.recorder.callsTo("glCreateProgram").size(), programsOfAFirstScene);
}

}  // namespace
}  // namespace veltarion
