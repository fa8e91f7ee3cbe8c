// Extends the resource recorder with fakes for drawing: buffers, vertex attributes, uniforms,
// framebuffers, clears and viewports. All calls land in the one ordered log of the resource
// recorder, so the order of setup, uniform and draw calls can be checked together.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "gl_resource_recorder.h"

namespace veltarion::fakes {

// Keep one alive at a time: the static fakes find their recorder through a single pointer, which a
// second recorder would take over and then set to null when destroyed.
class GLDrawRecorder : public GLResourceRecorder {
  public:
    // Buffer names count up from FirstBufferName, texture names from TextureName.
    static constexpr GLuint FirstBufferName = 1;
    // The first name that each glGenFramebuffers call hands out.
    static constexpr GLuint FramebufferName = 7;

    // Holds the 16 floats in the order they were passed. The transpose flag is not applied to
    // them; it appears only in the call log.
    struct MatrixUpload {
        GLint location;
        std::array<float, 16> values;
    };
    // One glUniform1f call, with the value unrounded.
    struct FloatUpload {
        GLint location;
        float value;
    };

    GLDrawRecorder();
    ~GLDrawRecorder();

    // What glCheckFramebufferStatus answers; GL_FRAMEBUFFER_COMPLETE unless set.
    void setFramebufferStatus(GLenum status) { framebufferStatus_ = status; }

    // Returns a reference to the live list, so later uploads and clearUploads change what the
    // caller sees. Copy it to compare two moments.
    const std::vector<MatrixUpload>& matrixUploads() const { return matrixUploads_; }
    const std::vector<FloatUpload>& floatUploads() const { return floatUploads_; }
    // The values of glUniform1f calls at `location`, in call order.
    std::vector<float> floatsAt(GLint location) const;
    // Forgets the kept values only. The logged calls, the name counters and the framebuffer status
    // stay, so buffers made afterwards still get new names.
    void clearUploads() {
        matrixUploads_.clear();
        floatUploads_.clear();
    }

  private:
    // The way from a static fake to the members of the living recorder.
    static GLDrawRecorder& drawing();
    // Defined in the .cpp file, so it can be used only there; a call from another source file
    // would not link.
    template <typename... Args>
    static void log(const char* name, const Args&... args);

    // The constructor stores the addresses of these fakes without a cast, so each signature and
    // calling convention must match its OpenGL pointer type exactly. They are static because such
    // a pointer carries no object.
    static void VELTARION_GL_APIENTRY genBuffers(GLsizei count, GLuint* buffers);
    static void VELTARION_GL_APIENTRY deleteBuffers(GLsizei count, const GLuint* buffers);
    static void VELTARION_GL_APIENTRY bindBuffer(GLenum target, GLuint buffer);
    static void VELTARION_GL_APIENTRY bufferData(GLenum target, GLsizeiptr size, const void* data,
                                                 GLenum usage);
    static void VELTARION_GL_APIENTRY enableVertexAttribArray(GLuint index);
    static void VELTARION_GL_APIENTRY vertexAttribPointer(GLuint index, GLint size, GLenum type,
                                                          GLboolean normalized, GLsizei stride,
                                                          const void* pointer);
    static void VELTARION_GL_APIENTRY uniformMatrix4fv(GLint location, GLsizei count,
                                                       GLboolean transpose, const GLfloat* value);
    static void VELTARION_GL_APIENTRY uniform1f(GLint location, GLfloat value);
    static void VELTARION_GL_APIENTRY uniform1i(GLint location, GLint value);
    static void VELTARION_GL_APIENTRY drawElements(GLenum mode, GLsizei count, GLenum type,
                                                   const void* indices);
    static void VELTARION_GL_APIENTRY drawArrays(GLenum mode, GLint first, GLsizei count);
    static void VELTARION_GL_APIENTRY genTextures(GLsizei count, GLuint* textures);
    static void VELTARION_GL_APIENTRY texImage2D(GLenum target, GLint level, GLint internalFormat,
                                                 GLsizei width, GLsizei height, GLint border,
                                                 GLenum format, GLenum type, const void* pixels);
    static void VELTARION_GL_APIENTRY genFramebuffers(GLsizei count, GLuint* framebuffers);
    static void VELTARION_GL_APIENTRY bindFramebuffer(GLenum target, GLuint framebuffer);
    static void VELTARION_GL_APIENTRY framebufferTexture(GLenum target, GLenum attachment,
                                                         GLuint texture, GLint level);
    static void VELTARION_GL_APIENTRY drawBuffers(GLsizei count, const GLenum* buffers);
    // Answers with framebufferStatus_, so a test can play a driver that refuses the framebuffer.
    static GLenum VELTARION_GL_APIENTRY checkFramebufferStatus(GLenum target);
    static void VELTARION_GL_APIENTRY clearBuffers(GLbitfield mask);
    static void VELTARION_GL_APIENTRY viewport(GLint x, GLint y, GLsizei width, GLsizei height);
    static void VELTARION_GL_APIENTRY enable(GLenum capability);

    // Only ever goes up: deleting a buffer does not give its name back, so a name in the log
    // stands for one buffer.
    GLuint nextBufferName_ = FirstBufferName;
    // Counts separately from buffers, over all glGenTextures calls.
    GLuint nextTextureName_ = TextureName;
    GLenum framebufferStatus_ = GL_FRAMEBUFFER_COMPLETE;
    // One entry per call in call order, with all locations mixed; an entry's location tells them
    // apart.
    std::vector<MatrixUpload> matrixUploads_;
    std::vector<FloatUpload> floatUploads_;
};

}  // namespace veltarion::fakes
