#include "scene/offscreen_target.h"

namespace veltarion {

OffscreenTarget createOffscreenTarget(int side) {
    OffscreenTarget target;
    gl::glGenFramebuffers(1, &target.frameBuffer);
    gl::glBindFramebuffer(GL_FRAMEBUFFER, target.frameBuffer);

    gl::glGenTextures(1, &target.texture);
    gl::glBindTexture(GL_TEXTURE_2D, target.texture);
    gl::glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, side, side, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    // Nearest filtering keeps the stretched picture blocky and never samples a neighbour
    // outside the drawn square.
    gl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);

    gl::glFramebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target.texture, 0);
    const GLenum drawBuffer = GL_COLOR_ATTACHMENT0;
    gl::glDrawBuffers(1, &drawBuffer);

    target.complete = gl::glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    return target;
}

}  // namespace veltarion
