// Scene setup against the fake driver: the order of its steps, the off-screen target it
// builds and the state it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "scene_test_support.h"

namespace veltarion {
namespace {

using fakes::DrawLocations;

// Builds the scene against a fixture that records GL calls and answers with fixed names and
// locations, then reads the result from two sides: the recorded calls show order and arguments,
// and sceneVariables() shows what setup left behind. The fixture has to exist before setupScene,
// and an answer that a test changes has to be set between the two. Order is judged by the first
// call of each name, where an absent name gets the log's length as its index.
std::size_t firstIndexOf(const std::vector<gl::RecordedCall>& calls, const std::string& name) {
    const auto found = std::find_if(calls.begin(), calls.end(), [&](const gl::RecordedCall& call) {
        return call.name == name;
    });
    return static_cast<std::size_t>(found - calls.begin());
}

bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(SceneSetupTest, BuildsTextureThenProgramThenDrawableThenTarget) {
    fakes::SceneFixture fixture(64, 48);
    setupScene();
    const std::vector<gl::RecordedCall>& calls = fixture.recorder.calls();

    // Noise texture, then the program, then the drawable's buffers and upload, then the
    // off-screen target.
    const std::vector<std::string> milestones = {"glTexStorage2D", "glCreateProgram",
                                                 "glGenBuffers",   "glGetAttribLocation",
                                                 "glBufferData",   "glGenFramebuffers"};
    std::vector<std::size_t> positions;
    for (const std::string& milestone : milestones) {
        // An absent call yields calls.size(), so the strict bound below catches it; without that
        // check a missing last step would still count as sorted.
        positions.push_back(firstIndexOf(calls, milestone));
        ASSERT_LT(positions.back(), calls.size()) << milestone << " never called";
    }
    // Only first calls are compared: the second glCreateProgram may come anywhere after the first.
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    // The sky program, then the square copy's.
    EXPECT_EQ(fixture.recorder.callsTo("glCreateProgram").size(), 2u);
}

TEST(SceneSetupTest, TheTargetIsAnRgbSquareOfNearestTexelsOnColourAttachmentZero) {
    fakes::SceneFixture fixture(64, 48);
    setupScene();
    const fakes::FakeGL& gl = fixture.recorder;
    const std::string texture = std::to_string(fakes::OffscreenTextureName);

    // The whole list is compared, so a second bind, such as one back to the window's framebuffer,
    // would fail here.
    EXPECT_EQ(gl.callTexts("glBindFramebuffer"),
              std::vector<std::string>{"glBindFramebuffer(36160, " +
                                       std::to_string(fakes::OffscreenFramebufferName) + ")"});
    // GL_RGB 1024 x 1024 of unsigned bytes, no data.
    EXPECT_EQ(
        gl.callTexts("glTexImage2D"),
        std::vector<std::string>{"glTexImage2D(3553, 0, 6407, 1024, 1024, 0, 6407, 5121, null)"});
    // The list may hold other textures' parameters too, so the checks look for two calls in it
    // instead of comparing it whole.
    const std::vector<std::string> parameters = gl.callTexts("glTexParameteri");
    EXPECT_TRUE(contains(parameters, "glTexParameteri(3553, 10240, 9728)"));  // mag: nearest
    EXPECT_TRUE(contains(parameters, "glTexParameteri(3553, 10241, 9728)"));  // min: nearest
    EXPECT_EQ(gl.callTexts("glFramebufferTexture"),
              std::vector<std::string>{"glFramebufferTexture(36160, 36064, " + texture + ", 0)"});
    EXPECT_EQ(gl.drawBufferLists(), (std::vector<std::vector<GLenum>>{{GL_COLOR_ATTACHMENT0}}));
    EXPECT_EQ(gl.callsTo("glCheckFramebufferStatus").size(), 1u);

    // Left behind: the target bound, its texture on unit 0, which stays active, no program.
    EXPECT_EQ(gl.callTexts("glActiveTexture"), std::vector<std::string>{"glActiveTexture(33984)"});
    // Only the last bind matters for the state left behind; earlier ones, such as the noise
    // texture's, are allowed.
    EXPECT_EQ(gl.callTexts("glBindTexture").back(), "glBindTexture(3553, " + texture + ")");
    EXPECT_TRUE(gl.callsTo("glUseProgram").empty());
}

TEST(SceneSetupTest, LeavesTheSceneMeasuringAtFullResolution) {
    fakes::SceneFixture fixture(2560, 1440);
    setupScene();
    const SceneVariables& scene = sceneVariables();

    EXPECT_EQ(scene.resolution->resolutionMode(), ResolutionMode::Full);
    EXPECT_EQ(scene.resolution->cloudsTextureSize(), 1024);
    EXPECT_FALSE(scene.resolution->resolutionDecided());
    EXPECT_TRUE(scene.offscreenTargetComplete);
    EXPECT_EQ(scene.resolution->frameStatistics().count(), 0);
    EXPECT_EQ(scene.sceneState->time(), 0.0f);
    ASSERT_NE(scene.programRegistry->find("BackgroundProgram"), nullptr);
    ASSERT_NE(scene.programRegistry->find("SquareCopyProgram"), nullptr);
    ASSERT_NE(scene.squareCopy, nullptr);
    EXPECT_EQ(scene.frameBuffer, fakes::OffscreenFramebufferName);
    EXPECT_EQ(scene.frameBufferTexture, fakes::OffscreenTextureName);
    EXPECT_EQ(scene.noiseTexture->textureId(), fakes::NoiseTextureName);
    EXPECT_EQ(scene.noiseTextureLocation, DrawLocations::NoiseTexture);
    EXPECT_EQ(scene.cloudsTextureLocation, DrawLocations::CloudsTexture);
    EXPECT_EQ(scene.cloudsTextureSizeLocation, DrawLocations::CloudsTextureSize);
    EXPECT_EQ(scene.renderModeLocation, DrawLocations::RenderMode);
    EXPECT_EQ(scene.skyDrawable->buffers().indexCount(), 6);

    // The camera stands at (0, 0, 100), pitched up by one degree, viewing through slot 0.
    const float angle = 0.017453292f;
    EXPECT_EQ(scene.camera->position().z, 100.0f);
    EXPECT_NEAR(scene.camera->front().y, std::sin(angle), 1e-6f);
    EXPECT_NEAR(scene.camera->front().z, -std::cos(angle), 1e-6f);
    const Mat4 expectedView =
        lookAt(scene.camera->position(), scene.camera->target(), scene.camera->up());
    EXPECT_EQ(scene.camera->view().elements, expectedView.elements);
}

TEST(SceneSetupTest, SetSceneTimeReachesTheSceneState) {
    fakes::SceneFixture fixture(64, 48);
    setupScene();
    setSceneTime(42.25f);
    EXPECT_EQ(sceneVariables().sceneState->time(), 42.25f);
}

TEST(SceneSetupTest, AnIncompleteTargetIsRemembered) {
    fakes::SceneFixture fixture(64, 48);
    fixture.recorder.setFramebufferStatus(GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT);
    setupScene();
    EXPECT_FALSE(sceneVariables().offscreenTargetComplete);
    EXPECT_EQ(sceneVariables().resolution->resolutionMode(), ResolutionMode::Full);
}

}  // namespace
}  // namespace veltarion
