// The float RGBA texture made from a bitmap resource: what it leaves in OpenGL, level counts,
// and the conversion of stored pixels to texels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "render/bitmap_texture.h"
#include "support/fake_gl.h"

namespace veltarion {
namespace {

using fakes::FakeGL;
using platform::ResourceOverlay;

constexpr int TestBitmapId = 951;

void putLittleEndian(std::string& bytes, std::uint32_t value, int byteCount) {
    for (int i = 0; i < byteCount; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A bottom-up 32-bit BMP file; `bgra` holds the pixels in stored order, 4 bytes each.
std::string bmpFile(int width, int height, const std::vector<std::uint8_t>& bgra) {
    std::string bytes = "BM";
    putLittleEndian(bytes, static_cast<std::uint32_t>(54 + bgra.size()), 4);
    putLittleEndian(bytes, 0, 4);
    putLittleEndian(bytes, 54, 4);
    putLittleEndian(bytes, 40, 4);
    putLittleEndian(bytes, static_cast<std::uint32_t>(width), 4);
    putLittleEndian(bytes, static_cast<std::uint32_t>(height), 4);
    putLittleEndian(bytes, 1, 2);
    putLittleEndian(bytes, 32, 2);
    putLittleEndian(bytes, 0, 4);  // uncompressed
    putLittleEndian(bytes, static_cast<std::uint32_t>(bgra.size()), 4);
    for (int i = 0; i < 4; ++i) putLittleEndian(bytes, 0, 4);
    bytes.append(bgra.begin(), bgra.end());
    return bytes;
}

// Pixel i gets the bytes (i, i + 1, i + 2, i + 3) modulo 256, so every texel differs.
std::vector<std::uint8_t> countingPixels(int count) {
    std::vector<std::uint8_t> bgra;
    for (int i = 0; i < count * 4; ++i) bgra.push_back(static_cast<std::uint8_t>(i));
    return bgra;
}

std::vector<float> expectedTexels(const std::vector<std::uint8_t>& bgra) {
    std::vector<float> texels;
    for (std::size_t i = 0; i < bgra.size(); i += 4)
        for (std::size_t channel : {2u, 1u, 0u, 3u})
            texels.push_back(static_cast<float>(bgra[i + channel]) / 255.0f);
    return texels;
}

class BitmapTextureTest : public ::testing::Test {
  protected:
    void TearDown() override { ResourceOverlay::clear(); }
};

TEST(BitmapTextureLevels, AreLog2OfTheSideAtLeastOne) {
    const std::vector<std::pair<int, int>> table = {
        {2048, 11},
        {1024, 10},
        {512, 9},
        {256, 8},
        {128, 7},
        {64, 6},
        {32, 5},
        {16, 4},
        {8, 3},
        {4, 2},
        {2, 1},
        {1, 1},
        // Not powers of two: the logarithm rounded down; nonsense sides still get one level.
        {300, 8},
        {255, 7},
        {3, 1},
        {0, 1},
        {-4, 1}};
    for (const auto& [size, levels] : table) EXPECT_EQ(bitmapTextureLevels(size), levels) << size;
}

TEST_F(BitmapTextureTest, ConvertsStoredPixelsToRgbaTexelsWithoutFlippingRows) {
    // Stored row 0 (the bottom row) first: (b10 g20 r30 a0), (b1 g2 r3 a4); then row 1.
    const std::vector<std::uint8_t> bgra = {10,  20, 30, 0,   1, 2, 3,   4,
                                            255, 0,  0,  255, 0, 0, 128, 7};
    ResourceOverlay::set("BITMAP", TestBitmapId, bmpFile(2, 2, bgra));

    std::vector<float> texels(16, -1.0f);
    bitmapToFloatRgba(texels.data(), TestBitmapId, 2, 2);
    const std::vector<float> expected = {30 / 255.0f,  20 / 255.0f, 10 / 255.0f, 0.0f,
                                         3 / 255.0f,   2 / 255.0f,  1 / 255.0f,  4 / 255.0f,
                                         0.0f,         0.0f,        1.0f,        1.0f,
                                         128 / 255.0f, 0.0f,        0.0f,        7 / 255.0f};
    EXPECT_EQ(texels, expected);
}

TEST_F(BitmapTextureTest, PixelsTheBitmapLacksBecomeZeros) {
    const std::vector<std::uint8_t> small = countingPixels(2 * 2);
    ResourceOverlay::set("BITMAP", TestBitmapId, bmpFile(2, 2, small));

    struct Case {
        int bitmapId;
        std::size_t convertedTexels;
    };
    // A 2 x 2 bitmap read as 3 x 3 gives its four pixels in stored order, then zeros; a
    // missing resource gives zeros only.
    for (const Case& c : {Case{TestBitmapId, 4}, Case{952, 0}}) {
        SCOPED_TRACE(c.bitmapId);
        std::vector<float> texels(3 * 3 * 4, NAN);
        bitmapToFloatRgba(texels.data(), c.bitmapId, 3, 3);
        std::vector<float> expected = expectedTexels(small);
        expected.resize(c.convertedTexels * 4);
        expected.resize(texels.size(), 0.0f);
        EXPECT_EQ(texels, expected);
    }
}

// What the calls of a log left a 2D texture with, replayed: its storage, the order of
// storage, upload and mipmap generation, its parameters, and where it ended up bound.
struct TextureOutcome {
    std::vector<std::int64_t> storage;   // levels, internal format, width, height
    std::vector<std::string> dataSteps;  // "storage", "upload level N", "mipmaps", in order
    std::map<std::int64_t, std::int64_t> parameters;
    std::int64_t activeUnit = 0;
    std::map<std::int64_t, std::int64_t> boundOnUnit;
};

TextureOutcome textureOutcome(const std::vector<gl::RecordedCall>& calls, GLuint texture) {
    TextureOutcome outcome;
    std::int64_t bound = 0;
    for (const gl::RecordedCall& call : calls) {
        if (call.name == "glActiveTexture") {
            outcome.activeUnit = call.integer(0) - GL_TEXTURE0;
        } else if (call.name == "glBindTexture" && call.integer(0) == GL_TEXTURE_2D) {
            outcome.boundOnUnit[outcome.activeUnit] = bound = call.integer(1);
        } else if (bound != texture || call.integer(0) != GL_TEXTURE_2D) {
            continue;  // calls that do not reach this texture
        } else if (call.name == "glTexStorage2D") {
            outcome.storage = {call.integer(1), call.integer(2), call.integer(3), call.integer(4)};
            outcome.dataSteps.push_back("storage");
        } else if (call.name == "glTexSubImage2D") {
            outcome.dataSteps.push_back("upload level " + std::to_string(call.integer(1)));
        } else if (call.name == "glGenerateMipmap") {
            outcome.dataSteps.push_back("mipmaps");
        } else if (call.name == "glTexParameteri") {
            outcome.parameters[call.integer(1)] = call.integer(2);
        }
    }
    return outcome;
}

TEST_F(BitmapTextureTest, BuildsImmutableFloatStorageAndUploadsLevelZero) {
    const int size = 256;
    const std::vector<std::uint8_t> bgra = countingPixels(size * size);
    ResourceOverlay::set("BITMAP", TestBitmapId, bmpFile(size, size, bgra));
    FakeGL recorder;

    BitmapTexture texture(TestBitmapId, size);

    ASSERT_EQ(texture.textureId(), FakeGL::FirstTextureName);
    const TextureOutcome outcome = textureOutcome(recorder.calls(), texture.textureId());
    EXPECT_EQ(outcome.storage, (std::vector<std::int64_t>{8, GL_RGBA32F, size, size}));
    // The mipmaps are made from the uploaded picture.
    EXPECT_EQ(outcome.dataSteps,
              (std::vector<std::string>{"storage", "upload level 0", "mipmaps"}));
    EXPECT_EQ(recorder.uploadedTexels(), expectedTexels(bgra));
    const std::map<std::int64_t, std::int64_t> parameters = {
        {GL_TEXTURE_WRAP_S, GL_REPEAT},     {GL_TEXTURE_WRAP_T, GL_REPEAT},
        {GL_TEXTURE_MAG_FILTER, GL_LINEAR}, {GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR},
        {GL_TEXTURE_BASE_LEVEL, 0},         {GL_TEXTURE_MAX_LEVEL, 0},
    };
    EXPECT_EQ(outcome.parameters, parameters);
    // The scene's setup relies on unit 0 being active with the new texture bound there.
    EXPECT_EQ(outcome.activeUnit, 0);
    EXPECT_EQ(outcome.boundOnUnit.at(0), texture.textureId());
}

TEST_F(BitmapTextureTest, StorageLevelsFollowTheSide) {
    for (const auto& [size, levels] : std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {64, 6}}) {
        FakeGL recorder;
        BitmapTexture texture(952, size);
        EXPECT_EQ(textureOutcome(recorder.calls(), texture.textureId()).storage,
                  (std::vector<std::int64_t>{levels, GL_RGBA32F, size, size}));
        // A missing bitmap still uploads a full level 0, all zeros.
        EXPECT_EQ(recorder.uploadedTexels(),
                  std::vector<float>(static_cast<std::size_t>(size * size * 4), 0.0f));
    }
}

}  // namespace
}  // namespace veltarion
