/*
 * Sends each framebuffer operation to the core or the EXT function, following the forms chosen for
 * the context. The usual order is create, attach, then check completeness; the last two act on
 * whatever framebuffer is bound, not on a name passed in. The forms should be settled before the
 * first framebuffer is made, and kept until it is deleted.
 */
#include "gl/framebuffer_steps.h"

#include "gl/call_forms.h"

namespace veltarion {

namespace {

// Read again on each call, so a change of forms takes effect at once, even for framebuffers made
// through the other family.
FramebufferCalls calls() {
    return openGLForms().framebuffer;
}

}  // namespace

bool framebuffersAvailable() {
    return calls() != FramebufferCalls::Unavailable;
}

GLuint createFramebuffer() {
    GLuint framebuffer = 0;
    switch (calls()) {
        case FramebufferCalls::Core:
            gl::glGenFramebuffers(1, &framebuffer);
            break;
        case FramebufferCalls::Extension:
            gl::glGenFramebuffersEXT(1, &framebuffer);
            break;
        case FramebufferCalls::Unavailable:
            // Returns before the bind below; the 0 can be passed to bindFramebuffer and
            // deleteFramebuffer without effect.
            return 0;
    }
    // Generating a name does not bind it. The framebuffer stays bound on return so that
    // attachColorTexture can follow directly.
    bindFramebuffer(framebuffer);
    return framebuffer;
}

void bindFramebuffer(GLuint framebuffer) {
    switch (calls()) {
        case FramebufferCalls::Core:
            gl::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            break;
        case FramebufferCalls::Extension:
            gl::glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
            break;
        case FramebufferCalls::Unavailable:
            break;
    }
}

void attachColorTexture(GLuint texture) {
    switch (calls()) {
        case FramebufferCalls::Core:
            // glFramebufferTexture takes no texture target, while the 2D call must name one. The
            // choice exists only within the core family; the extension branch uses its own 2D
            // call.
            if (openGLForms().colorAttachment == ColorAttachment::AnyTarget) {
                gl::glFramebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, texture, 0);
            } else {
                gl::glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                           texture, 0);
            }
            break;
        case FramebufferCalls::Extension:
            gl::glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT,
                                          GL_TEXTURE_2D, texture, 0);
            break;
        case FramebufferCalls::Unavailable:
            break;
    }
}

bool boundFramebufferComplete() {
    switch (calls()) {
        case FramebufferCalls::Core:
            return gl::glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        case FramebufferCalls::Extension:
            return gl::glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) ==
                   GL_FRAMEBUFFER_COMPLETE_EXT;
        case FramebufferCalls::Unavailable:
            break;
    }
    // Reached when framebuffers are unavailable, so a caller that checks completeness needs no
    // separate test for that case.
    return false;
}

void deleteFramebuffer(GLuint framebuffer) {
    // Zero is what createFramebuffer returns when it made nothing, and it also names the window,
    // so there is nothing to delete.
    if (framebuffer == 0) return;
    switch (calls()) {
        case FramebufferCalls::Core:
            gl::glDeleteFramebuffers(1, &framebuffer);
            break;
        case FramebufferCalls::Extension:
            gl::glDeleteFramebuffersEXT(1, &framebuffer);
            break;
        case FramebufferCalls::Unavailable:
            break;
    }
}

}  // namespace veltarion
