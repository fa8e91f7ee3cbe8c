// The sky drawable: its draw against the fake driver, with the scene state's values as they
// are at the moment of each draw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawable_test_support.h"
#include "drawables/glfw_drawable_sky.h"
#include "drawables/scene_state.h"
#include "math/camera.h"

namespace veltarion {
namespace {

using fakes::DrawLocations;

// The overlay stores the test's shader texts under these two ids and the registry's program is
// added with the same two, so both uses must stay in step.
constexpr int VertexShaderId = 973;
constexpr int FragmentShaderId = 974;

class SkyDrawableTest : public ::testing::Test {
  protected:
    // The log is emptied last, so the calls the upload makes do not turn up in a test's
    // expectations.
    void SetUp() override {
        fakes::answerDrawLocations(recorder_);
        fakes::overlayShaderTexts(VertexShaderId, FragmentShaderId);
        registry_.add("BackgroundProgram", VertexShaderId, FragmentShaderId);
        camera_.updateView(0);
        camera_.setProjection(Mat4::identity());
        sky_.upload();
        recorder_.clearAll();
    }
    // The overlay outlives the fixture object, so texts left in it would still replace the
    // embedded resources in later tests of the same process.
    void TearDown() override { platform::ResourceOverlay::clear(); }

    // The sky is given pointers to the state, camera and registry, so it is declared after them:
    // it is built last and destroyed first.
    fakes::FakeGL recorder_;
    ProgramRegistry registry_;
    SceneState state_{0.0f};
    Camera camera_{0.0f, 0.0f, 100.0f};
    GLFWDrawableSky sky_{&state_,           &camera_,          &registry_, "BackgroundProgram",
                         IDR_RECTANGLE_OBJ, IDR_RECTANGLE_MTL, 1.0f};
};

TEST_F(SkyDrawableTest, DrawSendsMatricesThenTimeAndViewportThenDrawsSixIndices) {
    state_.setTime(12.5f);
    state_.setViewport(640.0f, 480.0f);
    sky_.draw();  // the first draw also asks for the uniform locations, which stay cached
    recorder_.clear();
    sky_.draw();
    std::vector<std::string> expected = {
        "glUseProgram(3)",
        "glUniformMatrix4fv(4, 1, 0, data)",
        "glUniformMatrix4fv(5, 1, 0, data)",
        "glUniformMatrix4fv(6, 1, 0, data)",
        "glUniform1f(7, 12.5)",
        "glUniform1f(8, 640)",
        "glUniform1f(9, 480)",
    };
    // Binding calls come from the shared helper; only their place is fixed here, after the
    // uniforms and before the draw call.
    const std::vector<std::string> binding = fakes::skyBindForDrawCalls();
    expected.insert(expected.end(), binding.begin(), binding.end());
    expected.push_back("glDrawElements(4, 6, 5125, null)");
    EXPECT_EQ(recorder_.callTexts(), expected);
}

// The log is not cleared between the draws, so each location yields one value per draw, in order.
// A time captured once would read 1, 1 instead of 1, 2.
TEST_F(SkyDrawableTest, EachDrawReadsTheSceneStateAsItIsThen) {
    state_.setTime(1.0f);
    state_.setViewport(256.0f, 256.0f);
    sky_.draw();
    state_.setTime(2.0f);
    state_.setViewport(800.0f, 600.0f);
    sky_.draw();
    EXPECT_EQ(recorder_.floatsAt(DrawLocations::Time), (std::vector<float>{1.0f, 2.0f}));
    EXPECT_EQ(recorder_.floatsAt(DrawLocations::ViewportWidth),
              (std::vector<float>{256.0f, 800.0f}));
    EXPECT_EQ(recorder_.floatsAt(DrawLocations::ViewportHeight),
              (std::vector<float>{256.0f, 600.0f}));
}

}  // namespace
}  // namespace veltarion
