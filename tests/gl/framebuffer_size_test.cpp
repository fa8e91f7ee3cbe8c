// The program's windows draw at their framebuffer's pixels. On a scaled Wayland output GLFW
// reports a window's size in the compositor's units and its framebuffer at that size times
// the scale; on X11 and Windows the two are equal. A real GLFW window carries the callbacks
// the program installs; they are handed what GLFW reports at each scale, and the frames drawn
// against the fake driver show the viewport, the band the square's pass marches and the
// pixels the resolution decision counts.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <array>
#include <cstdint>
#include <vector>

#include "host/window_setup.h"
#include "scene/resolution_mode.h"
#include "scene/scene_variables.h"
#include "unit/scene_test_support.h"

namespace veltarion {
namespace {

using fakes::DrawLocations;
using fakes::DrawState;

struct ScaledWindow {
    const char* scale;
    // The window as the compositor sizes it, and its framebuffer.
    int unitsWidth;
    int unitsHeight;
    int pixelsWidth;
    int pixelsHeight;
    // The choice after frames of 80 ms: a 512 square only where the window has more pixels.
    ResolutionMode decided;
};

// A 640x360 window on a 640x360 output, and on 1280x720, 1920x1080 and 960x540 pixel outputs:
// 16:9 at every scale.
// The 512 square holds 262144 texels: more than 640x360 pixels, fewer than the others.
const ScaledWindow ScaledWindows[] = {
    {"1", 640, 360, 640, 360, ResolutionMode::Full},
    {"2", 640, 360, 1280, 720, ResolutionMode::Small},
    {"3", 640, 360, 1920, 1080, ResolutionMode::Small},
    {"1.5", 640, 360, 960, 540, ResolutionMode::Small},
};

constexpr double SlowFramePeriodMs = 80.0;
constexpr int SlowFrameSquare = 512;
constexpr int FramesToDecide = WarmUpPeriodCount + DecisionPeriodCount + 1;

void expectViewport(const DrawState& draw, int width, int height) {
    EXPECT_EQ(draw.viewport, (std::array<std::int64_t, 4>{0, 0, width, height}));
    EXPECT_EQ(draw.floatUniforms.at(DrawLocations::ViewportWidth), static_cast<double>(width));
    EXPECT_EQ(draw.floatUniforms.at(DrawLocations::ViewportHeight), static_cast<double>(height));
}

class FramebufferSizeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(glfwInit(), GLFW_TRUE) << "needs an X display (run under xvfb-run)";
    }
    void TearDown() override {
        for (GLFWwindow* window : windows_) glfwDestroyWindow(window);
        glfwTerminate();
    }

    // A hidden window without a context: the callbacks need no OpenGL.
    GLFWwindow* openWindow(int width, int height) {
        glfwDefaultWindowHints();
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
        GLFWwindow* window = glfwCreateWindow(width, height, "Veltarion", nullptr, nullptr);
        if (window != nullptr) windows_.push_back(window);
        return window;
    }

    // What GLFW's Wayland backend reports for a window on a scaled output, through the
    // callbacks the program installed: the framebuffer's size, then the window's own.
    static void reportSizes(GLFWwindow* window, const ScaledWindow& scaled) {
        const GLFWframebuffersizefun pixels = glfwSetFramebufferSizeCallback(window, nullptr);
        glfwSetFramebufferSizeCallback(window, pixels);
        const GLFWwindowsizefun units = glfwSetWindowSizeCallback(window, nullptr);
        glfwSetWindowSizeCallback(window, units);
        ASSERT_NE(pixels, nullptr);
        pixels(window, scaled.pixelsWidth, scaled.pixelsHeight);
        if (units != nullptr) units(window, scaled.unitsWidth, scaled.unitsHeight);
    }

  private:
    std::vector<GLFWwindow*> windows_;
};

TEST_F(FramebufferSizeTest, ViewportBandAndDecisionCountTheFramebuffersPixelsAtEveryScale) {
    for (const ScaledWindow& scaled : ScaledWindows) {
        SCOPED_TRACE(testing::Message() << "scale " << scaled.scale);
        fakes::SceneFixture scene(1, 1);
        GLFWwindow* window = openWindow(scaled.unitsWidth, scaled.unitsHeight);
        ASSERT_NE(window, nullptr);
        installWindowCallbacks(window, false);
        setupScene();
        ASSERT_NO_FATAL_FAILURE(reportSizes(window, scaled));

        // The first frames: full resolution over every pixel, in the pixels' aspect.
        std::vector<DrawState> draws = scene.frameAfter(SlowFramePeriodMs);
        ASSERT_EQ(draws.size(), 1u);
        expectViewport(draws[0], scaled.pixelsWidth, scaled.pixelsHeight);
        EXPECT_FLOAT_EQ(gWindowSize.aspect, static_cast<float>(scaled.pixelsWidth) /
                                                static_cast<float>(scaled.pixelsHeight));

        for (int frame = 2; frame <= FramesToDecide; ++frame) scene.frameAfter(SlowFramePeriodMs);
        ASSERT_TRUE(sceneVariables().resolution->resolutionDecided());
        EXPECT_EQ(sceneVariables().resolution->resolutionMode(), scaled.decided);
        draws = scene.frameAfter(SlowFramePeriodMs);
        if (scaled.decided == ResolutionMode::Full) {
            ASSERT_EQ(draws.size(), 1u);
            expectViewport(draws[0], scaled.pixelsWidth, scaled.pixelsHeight);
            continue;
        }
        ASSERT_EQ(sceneVariables().resolution->cloudsTextureSize(), SlowFrameSquare);
        // Pass 1 marches the band a 16:9 window reads, the middle 9/16 of the square's rows;
        // pass 2 covers every pixel.
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_TRUE(draws[0].scissorTest);
        EXPECT_EQ(draws[0].scissor, (std::array<std::int64_t, 4>{0, 112, 512, 288}));
        expectViewport(draws[0], SlowFrameSquare, SlowFrameSquare);
        expectViewport(draws[1], scaled.pixelsWidth, scaled.pixelsHeight);
    }
}

// Each window starts at what its framebuffer holds and follows its own framebuffer: a window
// on another monitor (its size named by its user pointer) and the primary one (gWindowSize).
TEST_F(FramebufferSizeTest, EachWindowTakesItsOwnFramebuffersSize) {
    fakes::SceneFixture scene(1, 1);
    GLFWwindow* primary = openWindow(64, 48);
    GLFWwindow* other = openWindow(80, 40);
    ASSERT_NE(primary, nullptr);
    ASSERT_NE(other, nullptr);
    WindowSize otherSize;
    glfwSetWindowUserPointer(other, &otherSize);
    installWindowCallbacks(primary, false);
    installWindowCallbacks(other, true);
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(primary, &width, &height);
    EXPECT_EQ(gWindowSize.width, width);
    EXPECT_EQ(gWindowSize.height, height);
    glfwGetFramebufferSize(other, &width, &height);
    EXPECT_EQ(otherSize.width, width);
    EXPECT_EQ(otherSize.height, height);

    setupScene();
    SceneVariables* otherScene = addScene(&otherSize);
    makeSceneCurrent(otherScene);
    setupScene();
    ASSERT_NO_FATAL_FAILURE(reportSizes(other, ScaledWindows[1]));
    ASSERT_NO_FATAL_FAILURE(reportSizes(primary, ScaledWindows[2]));

    std::vector<DrawState> draws = scene.frameAfter(SlowFramePeriodMs);
    ASSERT_EQ(draws.size(), 1u);
    expectViewport(draws[0], 1280, 720);
    makeSceneCurrent(firstScene());
    draws = scene.frameAfter(SlowFramePeriodMs);
    ASSERT_EQ(draws.size(), 1u);
    expectViewport(draws[0], 1920, 1080);
}

}  // namespace
}  // namespace veltarion
