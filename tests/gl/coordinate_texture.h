// Textures whose every texel has its own colour, for checking which texel a pixel shows.
#pragma once

#include <cstdint>
#include <vector>

#include "gl/entry_points.h"

namespace veltarion {

// A 1024 x 1024 RGB texture with the colour `colour(x, y, rgb)` writes for each texel, left
// bound to unit 0 with nearest filtering.
template <typename Colour>
GLuint makeTexelTexture(Colour colour) {
    constexpr int Side = 1024;
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(Side * Side * 3));
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            colour(x, y, &texels[static_cast<std::size_t>((y * Side + x) * 3)]);
    GLuint texture = 0;
    gl::glGenTextures(1, &texture);
    gl::glActiveTexture(GL_TEXTURE0);
    gl::glBindTexture(GL_TEXTURE_2D, texture);
    gl::glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, Side, Side, 0, GL_RGB, GL_UNSIGNED_BYTE,
                     texels.data());
    gl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return texture;
}

// Red and green are the low bytes of x and y, blue their high bits.
inline GLuint makeCoordinateTexture() {
    return makeTexelTexture([](int x, int y, std::uint8_t* rgb) {
        rgb[0] = static_cast<std::uint8_t>(x & 255);
        rgb[1] = static_cast<std::uint8_t>(y & 255);
        rgb[2] = static_cast<std::uint8_t>((x >> 8) | ((y >> 8) << 4));
    });
}

// Scattered colours: neighbouring texels all but always differ by far more than one step, so
// a pixel that shows the texel next to the right one cannot pass as a rounding difference.
inline GLuint makeScatteredTexture() {
    return makeTexelTexture([](int x, int y, std::uint8_t* rgb) {
        std::uint32_t h =
            static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        rgb[0] = static_cast<std::uint8_t>(h);
        rgb[1] = static_cast<std::uint8_t>(h >> 8);
        rgb[2] = static_cast<std::uint8_t>(h >> 16);
    });
}

}  // namespace veltarion
