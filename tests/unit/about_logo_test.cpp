#include "about/about_logo.h"

#include <gtest/gtest.h>

#include <cstdint>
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

}  // namespace
}  // namespace veltarion::about
