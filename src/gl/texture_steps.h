// The noise texture's steps, each in the form the context offers (gl/call_forms.h).
#pragma once

#include "gl/entry_points.h"

namespace veltarion {

// The internal format the noise texels are kept in: GL_RGBA32F, or GL_RGBA16 where the
// context has no float textures.
GLenum noiseTexelFormat();
// Gives the square 2D texture bound to GL_TEXTURE_2D `levels` levels of `internalFormat`,
// from `side` × `side` down, without contents.
void allocateTextureLevels(GLenum internalFormat, int side, int levels);
// Fills level 0 of the bound texture with `side` × `side` RGBA floats and makes every lower
// level from it.
void uploadLevelZeroWithMipmaps(int side, const float* rgba);

}  // namespace veltarion
