/*
 * Swaps OpenGL entry points for empty functions while an object lives, then puts the saved table
 * back. The pointers are shared, so every caller going through them is affected, and nested
 * objects must be destroyed in reverse order.
 */
#include "no_op_gl.h"

namespace veltarion::tools {

// The snapshot is taken before the body runs, so it holds the earlier pointers.
NoOpFrameGL::NoOpFrameGL() : saved_(saveOpenGLEntryPoints()) {
    gl::glUseProgram = [](GLuint) {};
    gl::glUniform1f = [](GLint, GLfloat) {};
    gl::glUniform1i = [](GLint, GLint) {};
    gl::glUniformMatrix4fv = [](GLint, GLsizei, GLboolean, const GLfloat*) {};
    gl::glBindFramebuffer = [](GLenum, GLuint) {};
    gl::glClear = [](GLbitfield) {};
    gl::glActiveTexture = [](GLenum) {};
    gl::glEnable = [](GLenum) {};
    gl::glBindTexture = [](GLenum, GLuint) {};
    gl::glViewport = [](GLint, GLint, GLsizei, GLsizei) {};
    gl::glBindBuffer = [](GLenum, GLuint) {};
    gl::glEnableVertexAttribArray = [](GLuint) {};
    gl::glVertexAttribPointer = [](GLuint, GLint, GLenum, GLboolean, GLsizei, const void*) {};
    gl::glDrawElements = [](GLenum, GLsizei, GLenum, const void*) {};
}

NoOpFrameGL::~NoOpFrameGL() {
    restoreOpenGLEntryPoints(saved_);
}

}  // namespace veltarion::tools
