// The small path ray-marches only the band of the square that the copy reads, under the real
// driver: the copy's nearest lookups never leave the band, for every window size tried, and
// a frame drawn with the band shows the window exactly the pixels of the same frame drawn
// with the whole square.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gl/coordinate_texture.h"
#include "gl/entry_points.h"
#include "gl/scene_context_test.h"
#include "scene/scene.h"
#include "scene/scene_variables.h"
#include "scene/square_copy_pass.h"
#include "scene/window_size.h"

namespace veltarion {
namespace {

// Large enough for every window below, drawn into its lower left corner.
constexpr int WindowWidth = 1366;
constexpr int WindowHeight = 768;

class SquareBandInContext : public SceneContextTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(openSceneContext(WindowWidth, WindowHeight, "square band test"));
        setupScene();
    }
    void TearDown() override {
        marchWholeSquare(false);
        closeSceneContext();
    }

    // The lower left width x height of the back buffer as RGB, bottom row first.
    static std::vector<std::uint8_t> readWindow(int width, int height) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
        gl::glFinish();
        gl::glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gl::glReadBuffer(GL_BACK);
        gl::glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gl::glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // Every texel of the off-screen texture magenta, and magenta the colour the frame's own
    // clear leaves: a window pixel that shows a texel the band left out cannot pass unseen.
    static void poisonSquare() {
        gl::glBindFramebuffer(GL_FRAMEBUFFER, sceneVariables().frameBuffer);
        gl::glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        gl::glClear(GL_COLOR_BUFFER_BIT);
    }

    static std::vector<std::uint8_t> frameAt(float seconds, bool wholeSquare) {
        marchWholeSquare(wholeSquare);
        if (!wholeSquare) poisonSquare();
        setSceneTime(seconds);
        renderFrame();
        return readWindow(gWindowSize.width, gWindowSize.height);
    }
};

struct WindowCase {
    const char* name;
    int width;
    int height;
};

// The shapes of common screens, at sizes that fit the test window.
constexpr WindowCase Shapes[] = {
    {"16:9", 1280, 720}, {"21:9", 1260, 540}, {"4:3", 1024, 768},
    {"1:1", 768, 768},   {"9:16", 432, 768},  {"1366x768", 1366, 768},
};

TEST_F(SquareBandInContext, TheBandGivesEveryWindowPixelOfTheWholeSquareToTheBit) {
    for (const WindowCase& shape : Shapes) {
        gWindowSize.set(shape.width, shape.height);
        for (const int side : {256, 512, 1024}) {
            SCOPED_TRACE(testing::Message() << shape.name << " (" << shape.width << "x"
                                            << shape.height << "), square " << side);
            const TexelBox band = texelsTheCopyReads(shape.width, shape.height, side);
            if (shape.width != shape.height) {
                EXPECT_LT(std::min(band.width, band.height), side) << "a band, not the square";
            }
            forceResolution(ResolutionMode::Small, side);
            // The frame that finds the noise texture on unit 1, as every small frame of a run.
            renderFrame();
            for (const float seconds : {10.0f, 37.25f, 95.5f}) {
                SCOPED_TRACE(testing::Message() << "at " << seconds << " s");
                const std::vector<std::uint8_t> whole = frameAt(seconds, true);
                const std::vector<std::uint8_t> banded = frameAt(seconds, false);
                ASSERT_EQ(whole.size(), banded.size());
                std::size_t differing = 0;
                std::size_t first = whole.size();
                for (std::size_t i = 0; i < whole.size(); ++i) {
                    if (whole[i] == banded[i]) continue;
                    ++differing;
                    first = std::min(first, i);
                }
                EXPECT_EQ(differing, 0u)
                    << "first at pixel (" << (first / 3) % static_cast<std::size_t>(shape.width)
                    << ", " << (first / 3) / static_cast<std::size_t>(shape.width) << ")";
            }
        }
    }
}

struct Range {
    int first = 1 << 30;
    int last = -1;
};

// Draws the copy of the coordinate texture over width x height and returns the texels its
// pixels show, per axis.
void texelsShown(int width, int height, int side, Range& columns, Range& rows) {
    gl::glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::glViewport(0, 0, width, height);
    sceneVariables().squareCopy->draw(width, height, side);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
    gl::glReadBuffer(GL_BACK);
    gl::glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    for (std::size_t i = 0; i < pixels.size(); i += 3) {
        const int texelX = pixels[i] | ((pixels[i + 2] & 15) << 8);
        const int texelY = pixels[i + 1] | ((pixels[i + 2] >> 4) << 8);
        columns.first = std::min(columns.first, texelX);
        columns.last = std::max(columns.last, texelX);
        rows.first = std::min(rows.first, texelY);
        rows.last = std::max(rows.last, texelY);
    }
}

void expectBandHoldsWhatTheDriverReads(int width, int height, int side) {
    SCOPED_TRACE(testing::Message() << width << "x" << height << ", square " << side);
    Range columns;
    Range rows;
    texelsShown(width, height, side, columns, rows);
    const TexelBox band = texelsTheCopyReads(width, height, side);
    // Every texel read lies in the band; the band is at most one texel wider on each side.
    EXPECT_LE(band.x, columns.first);
    EXPECT_GE(band.x + band.width - 1, columns.last);
    EXPECT_LE(band.y, rows.first);
    EXPECT_GE(band.y + band.height - 1, rows.last);
    EXPECT_LE(columns.first - band.x, 1);
    EXPECT_LE(band.x + band.width - 1 - columns.last, 1);
    EXPECT_LE(rows.first - band.y, 1);
    EXPECT_LE(band.y + band.height - 1 - rows.last, 1);
}

TEST_F(SquareBandInContext, TheDriversLookupsStayInTheBandForEveryWindowSizeTried) {
    const GLuint coordinates = makeCoordinateTexture();
    for (const WindowCase& shape : Shapes)
        for (const int side : {256, 512, 1024})
            expectBandHoldsWhatTheDriverReads(shape.width, shape.height, side);
    // Odd and even sizes, wider and taller, where a window pixel covers several texels or a
    // texel several pixels, and the crop's edges fall between texels or on their edges.
    for (int width = 1; width <= 48; ++width)
        for (int height = 1; height <= 48; ++height)
            for (const int side : {256, 300, 1024})
                expectBandHoldsWhatTheDriverReads(width, height, side);
    for (const int width : {853, 1023, 1365, 1366})
        for (const int height : {479, 480, 767, 768})
            for (const int side : {256, 512, 1024})
                expectBandHoldsWhatTheDriverReads(width, height, side);
    gl::glDeleteTextures(1, &coordinates);
}

}  // namespace
}  // namespace veltarion
