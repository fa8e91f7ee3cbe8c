#include "about/about_logo.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <vector>

namespace veltarion::about {
namespace {

TEST(LogoPixels, FlipsStoredRowsAndReordersChannels) {
    // 2 x 2, stored bottom row first; every byte differs so any mix-up shows.
    platform::BitmapPixels bitmap{2,
                                  2,
                                  {
                                      1, 2, 3, 90, 4, 5, 6, 91,    // bottom row
                                      7, 8, 9, 92, 10, 11, 12, 93  // top row
                                  }};
    const std::vector<std::uint8_t> expected{
        9, 8, 7, 12, 11, 10,  // top row, red green blue
        3, 2, 1, 6,  5,  4,   // bottom row
    };
    EXPECT_EQ(topDownRgb(bitmap), expected);
}

TEST(LogoPixels, KeepsAnOddWidthUnpadded) {
    platform::BitmapPixels bitmap{3, 1, {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0}};
    EXPECT_EQ(topDownRgb(bitmap), (std::vector<std::uint8_t>{3, 2, 1, 6, 5, 4, 9, 8, 7}));
}

TEST(LogoPixels, RejectsBitmapsWhoseBytesDoNotMatchTheirSize) {
    const platform::BitmapPixels cases[] = {
        {0, 0, {}},
        {2, 2, std::vector<std::uint8_t>(15)},
        {1, 1, std::vector<std::uint8_t>(8)},
        {-1, 1, std::vector<std::uint8_t>(4)},
    };
    for (const platform::BitmapPixels& bitmap : cases)
        EXPECT_TRUE(topDownRgb(bitmap).empty()) << bitmap.width << " x " << bitmap.height;
}

platform::BitmapPixels greyRow(std::vector<std::uint8_t> levels) {
    platform::BitmapPixels bitmap{static_cast<int>(levels.size()), 1, {}};
    for (std::uint8_t level : levels)
        bitmap.bgra.insert(bitmap.bgra.end(), {level, level, level, 0});
    return bitmap;
}

std::vector<int> bluesOf(const platform::BitmapPixels& bitmap) {
    std::vector<int> blues;
    for (std::size_t i = 0; i < bitmap.bgra.size(); i += 4) blues.push_back(bitmap.bgra[i]);
    return blues;
}

TEST(ResampledLogo, TheSameSizeGivesTheSamePixels) {
    platform::BitmapPixels bitmap{3, 2, {}};
    for (int i = 0; i < 24; ++i) bitmap.bgra.push_back(static_cast<std::uint8_t>(i * 10 + 3));
    const platform::BitmapPixels same = resampledBitmap(bitmap, 3, 2);
    EXPECT_EQ(same.width, 3);
    EXPECT_EQ(same.height, 2);
    EXPECT_EQ(same.bgra, bitmap.bgra);
}

TEST(ResampledLogo, DoublingBlendsNeighboursAndHoldsTheEdges) {
    // Centres of the 4 new pixels fall at -0.25, 0.25, 0.75 and 1.25 old pixels.
    const platform::BitmapPixels doubled = resampledBitmap(greyRow({0, 200}), 4, 1);
    EXPECT_EQ(bluesOf(doubled), (std::vector<int>{0, 50, 150, 200}));
    // Not a stretch by repetition: the in-between levels are new.
    const platform::BitmapPixels tripled = resampledBitmap(greyRow({0, 90, 30}), 9, 1);
    EXPECT_EQ(bluesOf(tripled), (std::vector<int>{0, 0, 30, 60, 90, 70, 50, 30, 30}));
}

TEST(ResampledLogo, FiltersRowsAndEveryChannelAlike) {
    // 1 x 2, rows (blue, green, red, fourth) differing in every byte, doubled upward.
    const platform::BitmapPixels bitmap{1, 2, {0, 100, 200, 40, 200, 100, 0, 80}};
    const platform::BitmapPixels doubled = resampledBitmap(bitmap, 2, 4);
    const std::vector<std::uint8_t> column{0,   100, 200, 40, 0,   100, 200, 40,  //
                                           50,  100, 150, 50, 50,  100, 150, 50,  //
                                           150, 100, 50,  70, 150, 100, 50,  70,  //
                                           200, 100, 0,   80, 200, 100, 0,   80};
    EXPECT_EQ(doubled.bgra, column);
}

TEST(ResampledLogo, ShrinkingAveragesNeighbours) {
    EXPECT_EQ(bluesOf(resampledBitmap(greyRow({0, 100, 200, 40}), 2, 1)),
              (std::vector<int>{50, 120}));
}

TEST(ResampledLogo, RejectsBadBitmapsAndSizes) {
    const platform::BitmapPixels good = greyRow({1, 2});
    const platform::BitmapPixels bad{2, 2, std::vector<std::uint8_t>(15)};
    for (const auto& [bitmap, width, height] :
         {std::tuple{good, 0, 1}, std::tuple{good, 4, -1}, std::tuple{bad, 4, 4}}) {
        const platform::BitmapPixels result = resampledBitmap(bitmap, width, height);
        EXPECT_EQ(result.width, 0);
        EXPECT_TRUE(result.bgra.empty()) << width << " x " << height;
    }
}

}  // namespace
}  // namespace veltarion::about
