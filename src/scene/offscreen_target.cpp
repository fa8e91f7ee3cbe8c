#include "scene/offscreen_target.h"

#include "gl/framebuffer_steps.h"

namespace veltarion {

OffscreenTarget createOffscreenTarget(int side) {
    OffscreenTarget target;
    // Without framebuffer objects there is nothing to draw into: the window stays at full
    // resolution.
    if (!framebuffersAvailable()) return target;
    target.frameBuffer = createFramebuffer();

    gl::glGenTextures(1, &target.texture);
    gl::glBindTexture(GL_TEXTURE_2D, target.texture);
    gl::glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, side, side, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    // Nearest filtering keeps the stretched picture blocky and never samples a neighbour
    // outside the drawn square.
    gl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);

    attachColorTexture(target.texture);
    const GLenum drawBuffer = GL_COLOR_ATTACHMENT0;
    gl::glDrawBuffers(1, &drawBuffer);

    target.complete = boundFramebufferComplete();
    return target;
}

}  // namespace veltarion
