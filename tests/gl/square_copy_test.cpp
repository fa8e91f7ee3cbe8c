// The small path's window pass under the real driver: the square copy program shows the same
// pixels as the sky program's own copy mode, on windows wider and taller than the square,
// including sizes whose crop falls between texels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "gl/coordinate_texture.h"
#include "gl/entry_points.h"
#include "gl/gl_context_test.h"
#include "scene/scene.h"
#include "scene/scene_variables.h"

namespace veltarion {
namespace {

constexpr int WindowSide = 400;

class SquareCopyInContext : public GLContextTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(openContext(WindowSide, WindowSide, "square copy test"));
        setupScene();
    }
    void TearDown() override {
        if (window_ != nullptr) teardownScene();
        closeContext();
    }

    // The lower left width x height of the back buffer as RGB, bottom row first.
    static std::vector<std::uint8_t> readWindow(int width, int height) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 3));
        gl::glFinish();
        gl::glReadBuffer(GL_BACK);
        gl::glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gl::glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static void clearWindow(float grey) {
        gl::glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gl::glClearColor(grey, grey, grey, 1.0f);
        gl::glClear(GL_COLOR_BUFFER_BIT);
    }

    // The sky program in its copy mode over a width x height viewport, from unit 0.
    static void drawSkyCopyMode(int width, int height, int side) {
        const SceneVariables& scene = sceneVariables();
        scene.programRegistry->use("BackgroundProgram");
        gl::glUniform1i(scene.cloudsTextureLocation, 0);
        gl::glUniform1i(scene.noiseTextureLocation, 1);
        gl::glUniform1f(scene.cloudsTextureSizeLocation, static_cast<float>(side));
        gl::glUniform1i(scene.renderModeLocation, 1);
        scene.sceneState->setViewport(static_cast<float>(width), static_cast<float>(height));
        gl::glViewport(0, 0, width, height);
        scene.skyDrawable->draw();
    }
};

TEST_F(SquareCopyInContext, CopyShowsTheSameTexelsAsTheSkyProgramsCopyMode) {
    struct Case {
        int width;
        int height;
        int side;
    };
    // Odd sizes put the crop's edges between texels.
    const Case cases[] = {
        {397, 203, 256}, {397, 203, 512}, {397, 203, 1024}, {360, 203, 1000},
        {211, 389, 256}, {211, 389, 512}, {211, 389, 1024}, {213, 400, 300},
    };
    const GLuint coordinates = makeCoordinateTexture();
    const GLuint scattered = makeScatteredTexture();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << ", square " << c.side);
        for (const GLuint texture : {scattered, coordinates}) {
            gl::glActiveTexture(GL_TEXTURE0);
            gl::glBindTexture(GL_TEXTURE_2D, texture);
            clearWindow(0.0f);
            drawSkyCopyMode(c.width, c.height, c.side);
            const std::vector<std::uint8_t> expected = readWindow(c.width, c.height);

            clearWindow(1.0f);
            gl::glViewport(0, 0, c.width, c.height);
            sceneVariables().squareCopy->draw(c.width, c.height, c.side);
            const std::vector<std::uint8_t> copied = readWindow(c.width, c.height);

            for (std::size_t i = 0; i < expected.size(); ++i)
                ASSERT_LE(std::abs(expected[i] - copied[i]), 1)
                    << "pixel (" << (i / 3) % static_cast<std::size_t>(c.width) << ", "
                    << (i / 3) / static_cast<std::size_t>(c.width) << ")";
            if (texture == coordinates) {
                // The copy mode really drew the square: along the window's longer side its
                // texels reach close to the square's edge, and never beyond it.
                int largestTexel = 0;
                for (std::size_t i = 0; i < expected.size(); i += 3) {
                    const int texelX = expected[i] | ((expected[i + 2] & 15) << 8);
                    const int texelY = expected[i + 1] | ((expected[i + 2] >> 4) << 8);
                    largestTexel = std::max({largestTexel, texelX, texelY});
                }
                EXPECT_LT(largestTexel, c.side);
                EXPECT_GE(largestTexel, c.side * 9 / 10);
            }
        }
    }
    gl::glDeleteTextures(1, &coordinates);
    gl::glDeleteTextures(1, &scattered);
}

}  // namespace
}  // namespace veltarion
