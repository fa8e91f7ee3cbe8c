/*
 * Builds a texture from a bitmap resource in a fixed order: bind a new name, allocate its levels,
 * convert the pixels on the CPU, upload them, then set the sampling state. The constructor drives
 * the free functions and needs a current OpenGL context, because each step acts on the texture
 * bound to unit 0.
 */
#include "render/bitmap_texture.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "gl/texture_steps.h"
#include "platform/platform.h"

namespace veltarion {

int bitmapTextureLevels(int size) {
    int levels = 0;
    // Halving drops the remainder: 256 takes 8 steps to reach 1, and 100 goes 50, 25, 12, 6, 3, 1
    // for 6.
    for (int side = size; side > 1; side /= 2) ++levels;
    return std::max(levels, 1);
}

void bitmapToFloatRgba(float* destination, int bitmapId, int width, int height) {
    if (width <= 0 || height <= 0) return;
    const std::size_t texelCount =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const auto bitmap = platform::loadBitmapPixels(bitmapId);
    // Read pixels by their index in the stored array, as many as the bitmap really holds.
    const std::size_t available = bitmap ? std::min(bitmap->bgra.size() / 4, texelCount) : 0;

    // The index runs flat across rows, so the bitmap's own width plays no part: a 2 x 2 request on
    // a 4 x 2 bitmap gets its whole bottom row.
    for (std::size_t i = 0; i < texelCount; ++i) {
        float* texel = destination + 4 * i;
        if (i >= available) {
            std::fill(texel, texel + 4, 0.0f);
            continue;
        }
        const std::uint8_t* pixel = bitmap->bgra.data() + 4 * i;
        // Stored pixels are blue first, so bytes 2 and 0 trade places.
        texel[0] = static_cast<float>(pixel[2]) / 255.0f;
        texel[1] = static_cast<float>(pixel[1]) / 255.0f;
        texel[2] = static_cast<float>(pixel[0]) / 255.0f;
        texel[3] = static_cast<float>(pixel[3]) / 255.0f;
    }
}

BitmapTexture::BitmapTexture(int bitmapId, int size) {
    gl::glGenTextures(1, &texture_);
    gl::glActiveTexture(GL_TEXTURE0);
    gl::glBindTexture(GL_TEXTURE_2D, texture_);
    allocateTextureLevels(noiseTexelFormat(), size, bitmapTextureLevels(size));

    // A negative size would wrap to a huge element count when cast.
    const int side = std::max(size, 0);
    std::vector<float> texels(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4);
    bitmapToFloatRgba(texels.data(), bitmapId, side, side);
    uploadLevelZeroWithMipmaps(size, texels.data());

    gl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    // Sampling uses level 0 only, at every scale, although the lower levels exist.
    gl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    gl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

}  // namespace veltarion
