// The whole scene under the real driver: setup and a few frames on a small window give a
// picture of sky and clouds, on both render paths.
#include <gtest/gtest.h>

#include "gl/scene_context_test.h"

#ifndef GLFW_INCLUDE_NONE
#define GLFW_INCLUDE_NONE
#endif
#include <GLFW/glfw3.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "gl/entry_points.h"
#include "gl/gl_loader.h"
#include "scene/scene.h"
#include "scene/scene_variables.h"
#include "scene/window_size.h"

namespace veltarion {
namespace {

constexpr int Width = 64;
constexpr int Height = 48;

using Pixel = std::array<std::uint8_t, 3>;

class SceneInContext : public SceneContextTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(openSceneContext(Width, Height, "scene test"));
    }
    void TearDown() override { closeSceneContext(); }

    // The back buffer, bottom row first.
    static std::vector<Pixel> readBackBuffer() {
        std::vector<Pixel> pixels(static_cast<std::size_t>(Width * Height));
        gl::glFinish();
        gl::glReadBuffer(GL_BACK);
        gl::glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gl::glReadPixels(0, 0, Width, Height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    static std::size_t distinctColours(const std::vector<Pixel>& pixels) {
        return std::set<Pixel>(pixels.begin(), pixels.end()).size();
    }
    static std::array<double, 3> rowMean(const std::vector<Pixel>& pixels, int row) {
        std::array<double, 3> sum{};
        for (int x = 0; x < Width; ++x)
            for (std::size_t c = 0; c < 3; ++c)
                sum[c] += pixels[static_cast<std::size_t>(row * Width + x)][c];
        for (double& channel : sum) channel /= Width;
        return sum;
    }
};

TEST_F(SceneInContext, FullResolutionFramesShowASkyWithStructure) {
    setupScene();
    for (const float time : {10.0f, 10.1f, 10.2f}) {
        setSceneTime(time);
        renderFrame();
    }
    const std::vector<Pixel> pixels = readBackBuffer();
    EXPECT_GT(distinctColours(pixels), 100u);
    // The sky changes from the horizon upward: the bottom and top rows differ clearly.
    const auto bottom = rowMean(pixels, 0);
    const auto top = rowMean(pixels, Height - 1);
    double difference = 0.0;
    for (std::size_t c = 0; c < 3; ++c) difference += std::abs(bottom[c] - top[c]);
    EXPECT_GT(difference, 10.0);
}

TEST_F(SceneInContext, SmallSquareIsStretchedBlockyOverTheWindow) {
    constexpr int Side = 8;
    setupScene();
    forceResolution(ResolutionMode::Small, Side);
    setSceneTime(10.0f);
    // The second frame finds the noise texture on unit 1, as every small frame of a run does.
    renderFrame();
    renderFrame();
    const std::size_t colours = distinctColours(readBackBuffer());
    EXPECT_GT(colours, 4u);
    // No more colours than texels of the square.
    EXPECT_LE(colours, static_cast<std::size_t>(Side * Side));
}

}  // namespace
}  // namespace veltarion
