// The resources built into the executable (from resources/resources.rc), read through the
// platform layer exactly as the program reads them.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>

#include "platform/bmp_reader.h"
#include "platform/platform.h"
#include "resources/resource_ids.h"

namespace veltarion::platform {
namespace {

TEST(EmbeddedResources, NoiseBitmapFollowsItsChannelRulesOnEveryTexel) {
    auto pixels = loadBitmapPixels(IDB_NOISE);
    ASSERT_TRUE(pixels);
    ASSERT_EQ(pixels->width, 256);
    ASSERT_EQ(pixels->height, 256);
    ASSERT_EQ(pixels->bgra.size(), 256u * 256u * 4u);
    auto at = [&](int x, int y, int channel) {
        return pixels->bgra[(static_cast<std::size_t>(y & 255) * 256 + (x & 255)) * 4 +
                            static_cast<std::size_t>(channel)];
    };
    constexpr int blue = 0, green = 1, red = 2, fourth = 3;
    std::set<int> redValues;
    int blueEqualsRed = 0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            ASSERT_EQ(at(x, y, green), at(x - 37, y - 17, red)) << x << ", " << y;
            ASSERT_EQ(at(x, y, fourth), 0) << x << ", " << y;
            redValues.insert(at(x, y, red));
            if (at(x, y, blue) == at(x, y, red)) ++blueEqualsRed;
        }
    }
    // White noise over 65,536 texels shows every byte value; blue is its own noise, so it
    // matches red only by chance (about 1 in 256).
    EXPECT_EQ(redValues.size(), 256u);
    EXPECT_LT(blueEqualsRed, 65536 / 64);
}

TEST(EmbeddedResources, LogoIs110By83At24BitsUncompressed) {
    auto bytes = findResource("BITMAP", IDB_LOGO);
    ASSERT_TRUE(bytes);
    auto format = readBmpFormat(bytes->data, bytes->size);
    ASSERT_TRUE(format);
    EXPECT_EQ(format->width, 110);
    EXPECT_EQ(format->height, 83);
    EXPECT_EQ(format->bitsPerPixel, 24);
    EXPECT_TRUE(format->uncompressed);

    auto pixels = loadBitmapPixels(IDB_LOGO);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 110);
    EXPECT_EQ(pixels->height, 83);
    // A picture, not a flat fill: the sky's top row (stored last) is bluer than its bottom.
    auto blueMinusRed = [&](int storedRow) {
        int sum = 0;
        for (int x = 0; x < 110; ++x) {
            const std::uint8_t* p =
                &pixels->bgra[(static_cast<std::size_t>(storedRow) * 110 + x) * 4];
            sum += p[0] - p[2];
        }
        return sum;
    };
    EXPECT_GT(blueMinusRed(82), blueMinusRed(0) + 110 * 40);
}

// An icon group starts like an .ico file (reserved 0, type 1, count); its entries are
// 14 bytes in an RT_GROUP_ICON directory and 16 in an .ico file, and both begin with
// width, height, colour count, reserved, planes and bit count.
TEST(EmbeddedResources, BothIconGroupsHoldSixImagesAtTheStandardSizesAndDepths) {
    const std::set<std::tuple<int, int, int>> expected = {{32, 32, 4}, {32, 32, 8}, {32, 32, 32},
                                                          {16, 16, 4}, {16, 16, 8}, {16, 16, 32}};
    for (int id : {IDI_MONITOR, IDI_MONITOR_SMALL}) {
        SCOPED_TRACE(id);
        auto group = findResource("ICON", id);
        ASSERT_TRUE(group);
        ASSERT_GE(group->size, 6u);
        const unsigned char* d = group->data;
        EXPECT_EQ(d[0] | (d[1] << 8), 0);
        EXPECT_EQ(d[2] | (d[3] << 8), 1);
        const int count = d[4] | (d[5] << 8);
        ASSERT_EQ(count, 6);
        const std::size_t entrySize = group->size == 6u + 14u * 6u ? 14 : 16;
        ASSERT_GE(group->size, 6 + entrySize * 6);
        std::set<std::tuple<int, int, int>> images;
        for (int i = 0; i < count; ++i) {
            const unsigned char* entry = d + 6 + entrySize * static_cast<std::size_t>(i);
            images.insert({entry[0], entry[1], entry[6] | (entry[7] << 8)});
        }
        EXPECT_EQ(images, expected);
    }
}

TEST(EmbeddedResources, ManifestAsksToRunAsInvokerWithoutUiAccess) {
    auto manifest = findResource("MANIFEST", 1);
    ASSERT_TRUE(manifest);
    const std::string text(reinterpret_cast<const char*>(manifest->data), manifest->size);
    EXPECT_NE(text.find("level=\"asInvoker\""), std::string::npos);
    EXPECT_NE(text.find("uiAccess=\"false\""), std::string::npos);
}

TEST(EmbeddedResources, UnknownTypesAndIdsAreNotFound) {
    EXPECT_FALSE(findResource("TEXTFILE", IDB_NOISE));
    EXPECT_FALSE(findResource("BITMAP", IDR_RECTANGLE_OBJ));
    EXPECT_FALSE(findResource("TEXTFILE", 9999));
    EXPECT_FALSE(findResource("TEXTFILE", 0));
    EXPECT_FALSE(findResource("TEXTFILE", -IDR_RECTANGLE_OBJ));
    EXPECT_FALSE(loadBitmapPixels(9999));
    EXPECT_TRUE(findResource("textfile", IDR_RECTANGLE_OBJ))
        << "type names ignore case, as on Windows";
}

}  // namespace
}  // namespace veltarion::platform
