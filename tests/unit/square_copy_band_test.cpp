// The texels the square copy reads, worked out on the processor: the box the small path
// ray-marches holds every texel the copy's formula picks for every pixel of the window,
// computed as the fragment stage does it (single precision, nearest texel), and at most one
// texel more on each side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "scene/square_copy_pass.h"

namespace veltarion {
namespace {

constexpr float TextureSide = 1024.0f;

// resources/square_copy.frag, term for term, for the pixel whose centre is (x + 0.5, y + 0.5):
// the texel it reads with nearest filtering.
struct Texel {
    int x;
    int y;
};
Texel texelOfPixel(int x, int y, int width, int height, int side) {
    const float viewportWidth = static_cast<float>(width);
    const float viewportHeight = static_cast<float>(height);
    const float aspect = viewportWidth / viewportHeight;
    const float u = (static_cast<float>(x) + 0.5f) / viewportWidth;
    const float v = (static_cast<float>(y) + 0.5f) / viewportHeight;
    const float r = static_cast<float>(side) / 1024.0f;
    float s = u * r;
    float t = v * r;
    if (aspect > 1.0f) t = t / aspect + (1.0f - 1.0f / aspect) * 0.5f * r;
    if (aspect < 1.0f) s = s * aspect + (1.0f - aspect) * 0.5f * r;
    return {static_cast<int>(std::floor(s * TextureSide)),
            static_cast<int>(std::floor(t * TextureSide))};
}

struct Range {
    int first = 1 << 30;
    int last = -1;
    void add(int texel) {
        first = std::min(first, texel);
        last = std::max(last, texel);
    }
};

void expectBoxHoldsEveryTexelRead(int width, int height, int side) {
    SCOPED_TRACE(testing::Message() << width << "x" << height << ", square " << side);
    Range columns;
    Range rows;
    // The lookup is monotonic in each axis: a pixel row and a pixel column see every texel.
    for (int x = 0; x < width; ++x) columns.add(texelOfPixel(x, 0, width, height, side).x);
    for (int y = 0; y < height; ++y) rows.add(texelOfPixel(0, y, width, height, side).y);

    const TexelBox box = texelsTheCopyReads(width, height, side);
    ASSERT_GE(columns.first, box.x);
    ASSERT_LE(columns.last, box.x + box.width - 1);
    ASSERT_GE(rows.first, box.y);
    ASSERT_LE(rows.last, box.y + box.height - 1);
    // Not more than the rounding margin's one texel beyond what is read, and inside the square.
    EXPECT_LE(columns.first - box.x, 1);
    EXPECT_LE(box.x + box.width - 1 - columns.last, 1);
    EXPECT_LE(rows.first - box.y, 1);
    EXPECT_LE(box.y + box.height - 1 - rows.last, 1);
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.x + box.width, side);
    EXPECT_LE(box.y + box.height, side);
}

TEST(SquareCopyBand, HoldsEveryTexelTheCopyReadsOnCommonScreens) {
    const struct {
        int width;
        int height;
    } screens[] = {
        {640, 480},   {800, 600},   {1024, 768},  {1280, 720},  {1280, 1024}, {1366, 768},
        {1440, 900},  {1600, 900},  {1920, 1080}, {1920, 1200}, {2560, 1080}, {2560, 1440},
        {3440, 1440}, {3840, 2160}, {5120, 2160}, {7680, 4320}, {1080, 1920}, {768, 1366},
        {1200, 1920}, {1024, 1024}, {1000, 1000}, {1367, 769},  {853, 480},   {1023, 767},
    };
    for (const auto& screen : screens)
        for (const int side : {256, 512, 1024})
            expectBoxHoldsEveryTexelRead(screen.width, screen.height, side);
}

TEST(SquareCopyBand, HoldsEveryTexelTheCopyReadsOnEverySmallWindow) {
    // Sizes where a pixel covers several texels, a texel several pixels, or the crop's edges
    // fall right on a texel's edge.
    for (int width = 1; width <= 80; ++width)
        for (int height = 1; height <= 80; ++height)
            for (const int side : {8, 256, 300, 1024})
                expectBoxHoldsEveryTexelRead(width, height, side);
}

TEST(SquareCopyBand, IsTheMiddleBandAlongTheShorterSideAndTheWholeSquareAlongTheLonger) {
    // 16:9 and 21:9 leave out 44 % and 57 % of the rows; 9:16 the same share of the columns.
    EXPECT_EQ(texelsTheCopyReads(1920, 1080, 256), (TexelBox{0, 56, 256, 144}));
    // 21:9 at 256: rows 74.05 to 181.95, both within the margin of a texel's edge.
    EXPECT_EQ(texelsTheCopyReads(2560, 1080, 256), (TexelBox{0, 73, 256, 110}));
    EXPECT_EQ(texelsTheCopyReads(1080, 1920, 1024), (TexelBox{224, 0, 576, 1024}));
    EXPECT_EQ(texelsTheCopyReads(1024, 1024, 512), (TexelBox{0, 0, 512, 512}));
    // 1366 x 768 at 512: rows 112.26 to 399.74, too far from an edge for rounding to matter.
    EXPECT_EQ(texelsTheCopyReads(1366, 768, 512), (TexelBox{0, 112, 512, 288}));
    // A window without a size keeps the whole square.
    EXPECT_EQ(texelsTheCopyReads(0, 0, 512), (TexelBox{0, 0, 512, 512}));
}

}  // namespace
}  // namespace veltarion
