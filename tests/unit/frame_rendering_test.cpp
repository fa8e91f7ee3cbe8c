// Frame rendering against recording fakes: the calls of both render paths, the viewport the
// sky sees in each pass, and the one-time resolution decision fed with chosen frame periods.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/matrix_math.h"
#include "scene_test_support.h"

namespace veltarion {
namespace {

using fakes::DrawLocations;
using fakes::SceneFixture;
using Calls = std::vector<std::string>;

Calls concat(std::initializer_list<Calls> parts) {
    Calls all;
    for (const Calls& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// One draw of the sky with the given viewport and time, as the drawable issues it.
Calls skyDraw(const std::string& time, const std::string& width, const std::string& height) {
    return concat({{"glUseProgram(3)", "glUniformMatrix4fv(4, 1, 0)", "glUniformMatrix4fv(5, 1, 0)",
                    "glUniformMatrix4fv(6, 1, 0)", "glUniform1f(7, " + time + ")",
                    "glUniform1f(8, " + width + ")", "glUniform1f(9, " + height + ")"},
                   fakes::skyBindForDrawCalls(),
                   {"glDrawElements(4, 6, 5125, 0)"}});
}

// One draw of the square copy over a width x height window, from the lower left side x side
// square on unit 0: four corners from its own buffer (the third one generated) as a strip.
Calls squareCopyDraw(const std::string& side, const std::string& width, const std::string& height) {
    return {"glUseProgram(3)",
            "glUniform1i(12, 0)",
            "glUniform1f(13, " + side + ")",
            "glUniform1f(8, " + width + ")",
            "glUniform1f(9, " + height + ")",
            "glBindBuffer(34962, 3)",
            "glEnableVertexAttribArray(3)",
            "glVertexAttribPointer(3, 2, 5126, 0, 0, 0)",
            "glDrawArrays(5, 0, 4)"};
}

// Program, then clouds-square size, clouds unit 0, noise unit 1.
Calls frameUniforms(const std::string& size) {
    return {"glUseProgram(3)", "glUniform1f(13, " + size + ")", "glUniform1i(12, 0)",
            "glUniform1i(11, 1)"};
}

TEST(FrameRenderingTest, FullPathDrawsOnceIntoTheWindowWithNoiseOnUnitOne) {
    SceneFixture fixture(64, 48);
    setupScene();
    setSceneTime(2.5f);
    fixture.frameAfter(0.0);  // the first frame also looks the sky's uniforms up
    const Calls calls = fixture.frameAfter(0.0);
    const Calls expected = concat({
        frameUniforms("1024"),
        {"glBindFramebuffer(36160, 0)", "glClear(16640)", "glActiveTexture(33985)",
         "glEnable(3553)", "glBindTexture(3553, " + std::to_string(fakes::NoiseTextureName) + ")",
         "glViewport(0, 0, 64, 48)", "glUniform1i(14, 0)"},
        skyDraw("2.5", "64", "48"),
    });
    EXPECT_EQ(calls, expected);
}

TEST(FrameRenderingTest, SmallPathRayMarchesTheSquareThenCopiesItWithTheCopyProgram) {
    SceneFixture fixture(64, 48);
    setupScene();
    forceResolution(ResolutionMode::Small, 512);
    setSceneTime(7.0f);
    fixture.frameAfter(0.0);  // the first frame also looks the sky's uniforms up
    const Calls calls = fixture.frameAfter(0.0);
    const std::string offscreen = std::to_string(fakes::OffscreenTextureName);
    const std::string noise = std::to_string(fakes::NoiseTextureName);
    const Calls expected = concat({
        frameUniforms("512"),
        {"glBindFramebuffer(36160, 7)", "glClear(16640)", "glViewport(0, 0, 512, 512)",
         "glUniform1i(14, 0)"},
        skyDraw("7", "512", "512"),
        {"glBindFramebuffer(36160, 0)", "glClear(16640)", "glActiveTexture(33984)",
         "glEnable(3553)", "glBindTexture(3553, " + offscreen + ")", "glActiveTexture(33985)",
         "glEnable(3553)", "glBindTexture(3553, " + noise + ")", "glViewport(0, 0, 64, 48)"},
        squareCopyDraw("512", "64", "48"),
    });
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(fixture.recorder.floatsAt(DrawLocations::ViewportWidth),
              (std::vector<float>{512.0f, 64.0f}));
    EXPECT_EQ(fixture.recorder.floatsAt(DrawLocations::ViewportHeight),
              (std::vector<float>{512.0f, 48.0f}));
}

TEST(FrameRenderingTest, EveryFrameSetsProjectionViewSlotAndSkyModelMatrix) {
    SceneFixture fixture(300, 100);
    setupScene();
    fixture.frameAfter(0.0);
    const SceneVariables& scene = sceneVariables();
    const Mat4 projection = perspective(50.0f, 3.0f, 0.1f, 1000.0f);
    EXPECT_EQ(scene.camera->projection().elements, projection.elements);
    Mat4 sky = Mat4::identity();
    sky.at(2, 3) = -100.0f;
    EXPECT_EQ(scene.skyDrawable->modelMatrix().elements, sky.elements);
    const auto& uploads = fixture.recorder.matrixUploads();
    ASSERT_EQ(uploads.size(), 3u);
    EXPECT_EQ(uploads[0].values, sky.elements);
    EXPECT_EQ(uploads[1].values, (projection * scene.camera->view()).elements);
}

struct DecisionCase {
    double warmUpMs;  // the first period, which pays for the driver's shader compilation
    double periodMs;  // every later one
    int width;
    int height;
    ResolutionMode mode;
    int size;
};

TEST(FrameRenderingTest, DecidesAfterTwelveFramesWithoutTheWarmUpAndTheThirteenthUsesTheChoice) {
    const DecisionCase cases[] = {
        {16.7, 16.7, 1920, 1080, ResolutionMode::Full, 1024},
        {40.0, 40.0, 1920, 1080, ResolutionMode::Small, 1024},
        {80.0, 80.0, 1920, 1080, ResolutionMode::Small, 512},
        {200.0, 200.0, 1920, 1080, ResolutionMode::Small, 256},
        // A slow first period would have pushed the mean of all eleven above 25 ms.
        {176.0, 16.7, 1920, 1080, ResolutionMode::Full, 1024},
        {1000.0, 24.9, 1920, 1080, ResolutionMode::Full, 1024},
        // A quick first period does not pull a slow machine under a threshold either.
        {1.0, 26.0, 1920, 1080, ResolutionMode::Small, 1024},
        // A small preview window: the 256 square has more pixels, so it stays full.
        {200.0, 200.0, 152, 112, ResolutionMode::Full, 1024},
        {80.0, 80.0, 640, 480, ResolutionMode::Small, 512},
        {40.0, 40.0, 640, 480, ResolutionMode::Full, 1024},
    };
    for (const DecisionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.warmUpMs << " then " << c.periodMs << " ms in "
                                        << c.width << "x" << c.height);
        SceneFixture fixture(c.width, c.height);
        setupScene();
        fixture.frameAfter(0.0);  // the first frame only starts the clock
        EXPECT_FALSE(fakes::drewOffscreen(fixture.frameAfter(c.warmUpMs)));
        for (int frame = 3; frame <= 11; ++frame) {
            EXPECT_FALSE(fakes::drewOffscreen(fixture.frameAfter(c.periodMs))) << frame;
            EXPECT_FALSE(sceneVariables().resolutionDecided) << frame;
        }
        EXPECT_FALSE(fakes::drewOffscreen(fixture.frameAfter(c.periodMs)));
        EXPECT_TRUE(sceneVariables().resolutionDecided);
        EXPECT_EQ(sceneVariables().resolutionMode, c.mode);
        EXPECT_EQ(sceneVariables().cloudsTextureSize, c.size);

        const Calls thirteenth = fixture.frameAfter(c.periodMs);
        EXPECT_EQ(fakes::drewOffscreen(thirteenth), c.mode == ResolutionMode::Small);
        EXPECT_EQ(fixture.recorder.floatsAt(DrawLocations::CloudsTextureSize).front(),
                  static_cast<float>(c.size));
    }
}

TEST(FrameRenderingTest, TheDecisionIsNeverReopened) {
    SceneFixture fixture(640, 480);  // room for the 256 and 512 squares
    setupScene();
    for (int frame = 1; frame <= 12; ++frame) fixture.frameAfter(10.0);
    ASSERT_TRUE(sceneVariables().resolutionDecided);
    // The machine turns slow: the average would now call for the smallest square.
    for (int frame = 13; frame <= 40; ++frame) fixture.frameAfter(1000.0);
    EXPECT_EQ(sceneVariables().resolutionMode, ResolutionMode::Full);
}

TEST(FrameRenderingTest, AnIncompleteTargetKeepsASlowMachineAtFullResolution) {
    SceneFixture fixture(640, 480);  // room for the 256 and 512 squares
    fixture.recorder.setFramebufferStatus(GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT);
    setupScene();
    for (int frame = 1; frame <= 12; ++frame) fixture.frameAfter(200.0);
    EXPECT_TRUE(sceneVariables().resolutionDecided);
    EXPECT_EQ(sceneVariables().resolutionMode, ResolutionMode::Full);
    EXPECT_FALSE(fakes::drewOffscreen(fixture.frameAfter(200.0)));
}

TEST(FrameRenderingTest, AResizeAfterTheDecisionKeepsTheModeAndFollowsTheNewSize) {
    SceneFixture fixture(640, 480);  // room for the 256 and 512 squares
    setupScene();
    for (int frame = 1; frame <= 12; ++frame) fixture.frameAfter(80.0);
    ASSERT_EQ(sceneVariables().resolutionMode, ResolutionMode::Small);

    gWindowSize.set(100, 50);
    const Calls calls = fixture.frameAfter(80.0);
    EXPECT_EQ(sceneVariables().resolutionMode, ResolutionMode::Small);
    EXPECT_EQ(sceneVariables().cloudsTextureSize, 512);
    EXPECT_EQ(fixture.recorder.callsStartingWith("glViewport"),
              (Calls{"glViewport(0, 0, 512, 512)", "glViewport(0, 0, 100, 50)"}));
    EXPECT_EQ(fixture.recorder.floatsAt(DrawLocations::ViewportWidth),
              (std::vector<float>{512.0f, 100.0f}));
    EXPECT_EQ(fixture.recorder.floatsAt(DrawLocations::ViewportHeight),
              (std::vector<float>{512.0f, 50.0f}));
    EXPECT_EQ(sceneVariables().camera->projection().elements,
              perspective(50.0f, 2.0f, 0.1f, 1000.0f).elements);
}

}  // namespace
}  // namespace veltarion
