// The recording OpenGL backend (gl/recording_gl.h) answering like a healthy driver: names
// count up per kind, shaders compile, framebuffers are complete, and the locations, statuses
// and logs a test sets. Message boxes, failure screens and exits land in the same call log,
// as "box", "screen" and "exit" entries, so their order against the OpenGL calls can be
// checked.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "gl/recording_gl.h"
#include "support/seam_recorder.h"

namespace veltarion::fakes {

class FakeGL : public gl::RecordingGL {
  public:
    // The first name handed out of each kind; later ones count up.
    static constexpr GLuint ProgramName = 3;
    static constexpr GLuint FirstShaderName = 10;
    static constexpr GLuint FirstBufferName = 1;
    static constexpr GLuint FirstTextureName = 5;
    static constexpr GLuint FirstFramebufferName = 7;

    struct MatrixUpload {
        GLint location;
        std::array<float, 16> values;
    };

    FakeGL();

    // GL_COMPILE_STATUS of shaders of that type; GL_TRUE unless set.
    void setCompileStatus(GLenum shaderType, GLint status) { compileStatus_[shaderType] = status; }
    // GL_LINK_STATUS of every program; GL_TRUE unless set.
    void setLinkStatus(GLint status) { linkStatus_ = status; }
    // The info log every shader and program reports.
    void setInfoLog(std::string log) { infoLog_ = std::move(log); }
    // glGetUniformLocation / glGetAttribLocation answers; -1 for names not set.
    void setUniformLocation(const std::string& name, GLint location) {
        uniformLocations_[name] = location;
    }
    void setAttributeLocation(const std::string& name, GLint location) {
        attributeLocations_[name] = location;
    }
    // What glGetString answers for GL_VERSION, GL_SHADING_LANGUAGE_VERSION and GL_EXTENSIONS
    // (null for an empty text); a 4.6 compatibility context of Mesa unless set.
    void setContextStrings(std::string version, std::string shadingLanguage,
                           std::string extensions) {
        contextStrings_ = {std::move(version), std::move(shadingLanguage), std::move(extensions)};
    }
    // What glCheckFramebufferStatus (and its EXT form) answers; GL_FRAMEBUFFER_COMPLETE unless
    // set.
    void setFramebufferStatus(GLenum status) { framebufferStatus_ = status; }

    // The texts given to glShaderSource, in call order.
    const std::vector<std::string>& shaderSources() const { return shaderSources_; }
    // The floats of the last glTexSubImage2D upload of RGBA floats.
    const std::vector<float>& uploadedTexels() const { return uploadedTexels_; }
    // The names given to glDeleteBuffers and the lists given to glDrawBuffers, in call order.
    const std::vector<GLuint>& deletedBuffers() const { return deletedBuffers_; }
    const std::vector<std::vector<GLenum>>& drawBufferLists() const { return drawBufferLists_; }
    // Every glUniformMatrix4fv, in call order.
    const std::vector<MatrixUpload>& matrixUploads() const { return matrixUploads_; }
    // The values of the glUniform1f calls at `location` in the log, in call order.
    std::vector<float> floatsAt(GLint location) const;
    // Empties the log and what the answers kept.
    void clearAll();

    const SeamRecorder& seams() const { return seams_; }

  private:
    void answerObjects();
    void answerShaders();
    void answerUploads();

    SeamRecorder seams_;
    std::map<GLenum, GLint> compileStatus_;
    GLint linkStatus_ = GL_TRUE;
    std::map<GLuint, GLenum> shaderTypes_;
    GLuint nextShader_ = FirstShaderName;
    GLuint nextBuffer_ = FirstBufferName;
    GLuint nextTexture_ = FirstTextureName;
    GLuint nextFramebuffer_ = FirstFramebufferName;
    std::string infoLog_;
    std::map<std::string, GLint> uniformLocations_;
    std::map<std::string, GLint> attributeLocations_;
    GLenum framebufferStatus_ = GL_FRAMEBUFFER_COMPLETE;
    std::array<std::string, 3> contextStrings_ = {
        "4.6 (Compatibility Profile) Mesa 22.3.6", "4.60",
        "GL_ARB_framebuffer_object GL_ARB_texture_float GL_ARB_texture_storage"};
    std::vector<std::string> shaderSources_;
    std::vector<float> uploadedTexels_;
    std::vector<MatrixUpload> matrixUploads_;
    std::vector<GLuint> deletedBuffers_;
    std::vector<std::vector<GLenum>> drawBufferLists_;
};

}  // namespace veltarion::fakes
