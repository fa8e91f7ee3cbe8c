#include "gl/texture_steps.h"

#include "gl/call_forms.h"

namespace veltarion {

namespace {

// OpenGL 1.4's automatic mipmaps (a compatibility context's texture parameter; the core
// header no longer names it).
constexpr GLenum GenerateMipmapParameter = 0x8191;

}  // namespace

GLenum noiseTexelFormat() {
    return openGLForms().noiseTexels == NoiseTexels::Float32 ? GL_RGBA32F : GL_RGBA16;
}

void allocateTextureLevels(GLenum internalFormat, int side, int levels) {
    if (openGLForms().textureAllocation == TextureAllocation::Immutable) {
        gl::glTexStorage2D(GL_TEXTURE_2D, levels, internalFormat, side, side);
        return;
    }
    for (int level = 0; level < levels; ++level) {
        const int levelSide = side >> level > 0 ? side >> level : 1;
        gl::glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(internalFormat), levelSide,
                         levelSide, 0, GL_RGBA, GL_FLOAT, nullptr);
    }
}

void uploadLevelZeroWithMipmaps(int side, const float* rgba) {
    const FramebufferCalls calls = openGLForms().framebuffer;
    // The old way regenerates the levels whenever level 0 changes, so it goes first.
    if (calls == FramebufferCalls::Unavailable) {
        gl::glTexParameteri(GL_TEXTURE_2D, GenerateMipmapParameter, GL_TRUE);
    }
    gl::glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, side, side, GL_RGBA, GL_FLOAT, rgba);
    if (calls == FramebufferCalls::Core) {
        gl::glGenerateMipmap(GL_TEXTURE_2D);
    } else if (calls == FramebufferCalls::Extension) {
        gl::glGenerateMipmapEXT(GL_TEXTURE_2D);
    }
}

}  // namespace veltarion
