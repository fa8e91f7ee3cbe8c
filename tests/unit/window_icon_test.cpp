/*
 * Checks the generated window icon by sampling its pixels: size, colours at chosen points,
 * transparency and mirror symmetry. The fixture builds a fresh image for each test, and the tests
 * read pixels as red, green, blue and alpha through one accessor.
 */
#include "host/window_icon.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace veltarion {
namespace {

using Rgba = std::array<int, 4>;

class WindowIconTest : public ::testing::Test {
  protected:
    std::vector<unsigned char> pixels = buildWindowIconPixels();

    // Rows follow one another from the top, four bytes a pixel: (20, 18) starts at byte (18 * 64 +
    // 20) * 4 = 4688. Nothing checks the range, so x and y must lie in 0 to 63.
    Rgba at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * WindowIconSize + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
};

TEST_F(WindowIconTest, IsA64By64RgbaImage) {
    EXPECT_EQ(WindowIconSize, 64);
    EXPECT_EQ(pixels.size(), 64u * 64u * 4u);
}

TEST_F(WindowIconTest, ScreenQuadrantsHaveTheirColoursAtTheirCentres) {
    struct Case {
        const char* name;
        int x, y;
        Rgba colour;
    };
    const std::vector<Case> cases = {
        {"top left red", 20, 18, {255, 72, 72, 255}},
        {"top right green", 43, 18, {0, 217, 70, 255}},
        {"bottom left blue", 20, 33, {72, 72, 255, 255}},
        {"bottom right yellow", 43, 33, {240, 240, 0, 255}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(at(c.x, c.y), c.colour) << c.name;
    }
}

TEST_F(WindowIconTest, FrameAndFootAreLightBlue) {
    const Rgba frame{72, 194, 255, 255};
    EXPECT_EQ(at(6, 26), frame) << "left side of the frame";
    EXPECT_EQ(at(32, 8), frame) << "top of the frame";
    EXPECT_EQ(at(32, 43), frame) << "bottom of the frame";
    EXPECT_EQ(at(32, 49), frame) << "neck";
    EXPECT_EQ(at(32, 55), frame) << "base";
}

TEST_F(WindowIconTest, BackgroundIsTransparentAndFrameEdgesArePartlyTransparent) {
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}, {2, 50}, {60, 55}}) {
        EXPECT_EQ(at(x, y)[3], 0) << x << ", " << y;
    }
    // The frame's rounded outer corners are anti-aliased: partly covered pixels exist,
    // and each of them carries the frame colour (only the frame borders the background).
    int partial = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const Rgba p = at(x, y);
            if (p[3] > 0 && p[3] < 255) {
                ++partial;
                // Alpha is replaced by 255 before comparing: coverage shows in alpha alone, and
                // the colour is not darkened by it.
                EXPECT_EQ((Rgba{p[0], p[1], p[2], 255}), (Rgba{72, 194, 255, 255}))
                    << x << ", " << y;
            }
        }
    }
    // Without a minimum count, an icon with hard edges would pass the loop unchecked.
    EXPECT_GE(partial, 8);
}

// Column x pairs with 63 - x, so 32 columns cover the width. Only alpha is compared, because the
// quadrants differ in colour from left to right.
TEST_F(WindowIconTest, IsLeftRightSymmetricInShape) {
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 32; ++x) {
            ASSERT_EQ(at(x, y)[3], at(63 - x, y)[3]) << x << ", " << y;
        }
    }
}

}  // namespace
}  // namespace veltarion
