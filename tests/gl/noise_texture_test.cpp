// The noise texture made in a real context (Mesa) and read back: its texels are the noise
// bitmap's bytes divided by 255, in stored row order.
#include <gtest/gtest.h>

#include "gl/gl_context_test.h"

#ifndef GLFW_INCLUDE_NONE
#define GLFW_INCLUDE_NONE
#endif
#include <GLFW/glfw3.h>

#include <cstddef>
#include <vector>

#include "gl/entry_points.h"
#include "gl/gl_loader.h"
#include "platform/platform.h"
#include "render/bitmap_texture.h"
#include "resources/resource_ids.h"

namespace veltarion {
namespace {

// Each test builds a BitmapTexture in a newly opened context and examines what the driver then
// holds. The constructor must leave the texture bound, because the read-backs and queries address
// GL_TEXTURE_2D and not an id. The texels are checked twice: against the platform's own bitmap,
// and by a rule between two channels that also reveals the row order. The last test queries the
// storage itself.
constexpr int NoiseSize = 256;

class NoiseTextureInContext : public GLContextTest {
  protected:
    void SetUp() override {
        // A fatal assertion inside openContext only returns from that helper, so the wrapper is
        // what stops SetUp here.
        ASSERT_NO_FATAL_FAILURE(openContext(32, 32, "noise texture test"));
        ASSERT_NE(gl::glGetTexImage, nullptr);
        ASSERT_NE(gl::glTexStorage2D, nullptr);
    }
    void TearDown() override { closeContext(); }

    // Level `level` of the texture bound to unit 0, as RGBA floats.
    static std::vector<float> readLevel(int level, int side) {
        // glGetTexImage writes the whole level without knowing the buffer's size, so side must
        // match the level: 256 gives 262144 floats.
        std::vector<float> texels(static_cast<std::size_t>(side * side * 4));
        gl::glPixelStorei(GL_PACK_ALIGNMENT, 4);
        gl::glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_FLOAT, texels.data());
        return texels;
    }

  private:
};

TEST_F(NoiseTextureInContext, LevelZeroHoldsTheBitmapBytesOverTwoHundredFiftyFive) {
    const BitmapTexture texture(IDB_NOISE, NoiseSize);
    GLint bound = 0;
    // Proves the binding that readLevel depends on.
    gl::glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), texture.textureId());

    const auto bitmap = platform::loadBitmapPixels(IDB_NOISE);
    ASSERT_TRUE(bitmap.has_value());
    ASSERT_EQ(bitmap->width, NoiseSize);
    ASSERT_EQ(bitmap->height, NoiseSize);

    const std::vector<float> texels = readLevel(0, NoiseSize);
    std::size_t mismatches = 0;
    for (std::size_t i = 0; i < texels.size() / 4; ++i) {
        const std::uint8_t* pixel = bitmap->bgra.data() + 4 * i;
        // The bitmap stores blue first, so bytes 2, 1, 0 become red, green, blue. Exact comparison
        // works because 32-bit float texels keep the quotient unchanged.
        const float expected[4] = {pixel[2] / 255.0f, pixel[1] / 255.0f, pixel[0] / 255.0f,
                                   pixel[3] / 255.0f};
        for (std::size_t channel = 0; channel < 4; ++channel)
            if (texels[4 * i + channel] != expected[channel]) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0u);
}

TEST_F(NoiseTextureInContext, GreenIsRedShiftedByThirtySevenAndSeventeenInTextureSpace) {
    const BitmapTexture texture(IDB_NOISE, NoiseSize);
    const std::vector<float> texels = readLevel(0, NoiseSize);
    auto channel = [&](int x, int y, int c) {
        // In C++ the remainder of a negative number is not positive, so one size is added first: x
        // = 0 asks for -37, which wraps to 219.
        const int wrappedX = (x + NoiseSize) % NoiseSize;
        const int wrappedY = (y + NoiseSize) % NoiseSize;
        return texels[static_cast<std::size_t>((wrappedY * NoiseSize + wrappedX) * 4 + c)];
    };
    std::size_t mismatches = 0;
    for (int y = 0; y < NoiseSize; ++y)
        for (int x = 0; x < NoiseSize; ++x)
            if (channel(x, y, 1) != channel(x - 37, y - 17, 0)) ++mismatches;
    EXPECT_EQ(mismatches, 0u);
    // A flipped upload would break the rule; make sure the rule is not trivially true.
    std::size_t flippedMismatches = 0;
    // Mirroring the rows turns the step of 17 rows back into 17 rows forward; y = 0 compares row
    // 255 with row 272, wrapped to 16.
    for (int y = 0; y < NoiseSize; ++y)
        for (int x = 0; x < NoiseSize; ++x)
            if (channel(x, NoiseSize - 1 - y, 1) != channel(x - 37, NoiseSize - 1 - (y - 17), 0))
                ++flippedMismatches;
    EXPECT_GT(flippedMismatches, 0u);
}

TEST_F(NoiseTextureInContext, StorageIsImmutableFloatWithEightLevelsSampledFromLevelZero) {
    const BitmapTexture texture(IDB_NOISE, NoiseSize);
    // maxLevel starts at -1 so that a query that writes nothing cannot pass as the expected 0.
    GLint immutableLevels = 0, maxLevel = -1, internalFormat = 0, smallestSide = 0;
    gl::glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_IMMUTABLE_LEVELS, &immutableLevels);
    gl::glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
    gl::glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internalFormat);
    // Level 7 is the last of eight: 256 halved seven times is 2, so the chain stops short of 1x1.
    gl::glGetTexLevelParameteriv(GL_TEXTURE_2D, 7, GL_TEXTURE_WIDTH, &smallestSide);
    EXPECT_EQ(immutableLevels, 8);
    EXPECT_EQ(maxLevel, 0);
    EXPECT_EQ(internalFormat, GL_RGBA32F);
    EXPECT_EQ(smallestSide, 2);
}

}  // namespace
}  // namespace veltarion
