// A square bitmap resource turned into an OpenGL 2D texture of RGBA texels: 32-bit floats,
// or 16-bit normalised integers where the context has no float textures (gl/texture_steps.h).
#pragma once

#include "gl/entry_points.h"

namespace veltarion {

// Storage levels for a texture of side `size`: log2(size), at least 1 (256 gives 8, so
// the smallest level is 2 x 2). Sides that are not a power of two round the logarithm down,
// which always fits the texture: glTexStorage2D refuses more levels than floor(log2) + 1.
int bitmapTextureLevels(int size);

// Fills `destination` (width * height * 4 floats) from bitmap resource `bitmapId`: texel i
// is the bitmap's pixel i in stored row order (bottom row first, no flip) as red, green,
// blue, fourth byte, each divided by 255. Pixels the bitmap does not have (a missing
// resource, or one smaller than width * height) become zeros.
void bitmapToFloatRgba(float* destination, int bitmapId, int width, int height);

class BitmapTexture {
  public:
    // Creates the texture on unit 0 with its levels allocated (immutable storage where the
    // context offers it, else level by level), uploads the bitmap into level 0,
    // generates the lower levels and sets repeat wrapping, linear filtering and a maximum
    // level of 0. The texture stays bound to unit 0.
    BitmapTexture(int bitmapId, int size);

    GLuint textureId() const { return texture_; }

  private:
    GLuint texture_ = 0;
};

}  // namespace veltarion
