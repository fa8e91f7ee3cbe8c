// Recording fakes for the OpenGL entry points that build shader programs and textures, with
// the answers a test chooses (compile status, info log, locations). While a recorder lives,
// every other slot of the table is null, so an unexpected call crashes the test. The message
// box and exit seams are recorded into the same call log, so their order against the OpenGL
// calls can be checked.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "gl/entry_points.h"
#include "host/gl_loader.h"
#include "platform/platform.h"

namespace veltarion::fakes {

class GLResourceRecorder {
  public:
    // Names the fakes hand out: the program, the first shader (later ones count up), the
    // texture.
    static constexpr GLuint ProgramName = 3;
    static constexpr GLuint FirstShaderName = 10;
    static constexpr GLuint TextureName = 5;

    GLResourceRecorder();
    ~GLResourceRecorder();
    GLResourceRecorder(const GLResourceRecorder&) = delete;
    GLResourceRecorder& operator=(const GLResourceRecorder&) = delete;

    // Calls in order, written like "glCreateShader(35633)", enums as decimal numbers, names
    // as text; message boxes as "box(text, caption, icon)" and exits as "exit(code)".
    const std::vector<std::string>& calls() const { return calls_; }
    // Only the calls whose text starts with `prefix`.
    std::vector<std::string> callsStartingWith(const std::string& prefix) const;
    void clear() { calls_.clear(); }
    // Lets recorders that add more fakes log into the same ordered list.
    void recordCall(std::string call) { calls_.push_back(std::move(call)); }

    // GL_COMPILE_STATUS answered for shaders of that type (GL_VERTEX_SHADER or
    // GL_FRAGMENT_SHADER); GL_TRUE unless set.
    void setCompileStatus(GLenum shaderType, GLint status) { compileStatus_[shaderType] = status; }
    // The info log every shader reports.
    void setInfoLog(std::string log) { infoLog_ = std::move(log); }
    // Answers of glGetUniformLocation / glGetAttribLocation; -1 for names not set.
    void setUniformLocation(const std::string& name, GLint location) {
        uniformLocations_[name] = location;
    }
    void setAttributeLocation(const std::string& name, GLint location) {
        attributeLocations_[name] = location;
    }

    // The texts given to glShaderSource, in call order.
    const std::vector<std::string>& shaderSources() const { return shaderSources_; }
    // The floats of the last glTexSubImage2D upload (width * height * 4 of them).
    const std::vector<float>& uploadedTexels() const { return uploadedTexels_; }

  private:
    static GLResourceRecorder& active();
    template <typename... Args>
    static void record(const char* name, const Args&... args);

    static GLuint VELTARION_GL_APIENTRY createProgram();
    static GLuint VELTARION_GL_APIENTRY createShader(GLenum type);
    static void VELTARION_GL_APIENTRY shaderSource(GLuint shader, GLsizei count,
                                                   const GLchar* const* strings,
                                                   const GLint* lengths);
    static void VELTARION_GL_APIENTRY compileShader(GLuint shader);
    static void VELTARION_GL_APIENTRY getShaderiv(GLuint shader, GLenum parameter, GLint* value);
    static void VELTARION_GL_APIENTRY getShaderInfoLog(GLuint shader, GLsizei maxLength,
                                                       GLsizei* length, GLchar* log);
    static void VELTARION_GL_APIENTRY deleteShader(GLuint shader);
    static void VELTARION_GL_APIENTRY attachShader(GLuint program, GLuint shader);
    static void VELTARION_GL_APIENTRY linkProgram(GLuint program);
    static void VELTARION_GL_APIENTRY useProgram(GLuint program);
    static GLint VELTARION_GL_APIENTRY getUniformLocation(GLuint program, const GLchar* name);
    static GLint VELTARION_GL_APIENTRY getAttribLocation(GLuint program, const GLchar* name);
    static void VELTARION_GL_APIENTRY genTextures(GLsizei count, GLuint* textures);
    static void VELTARION_GL_APIENTRY activeTexture(GLenum unit);
    static void VELTARION_GL_APIENTRY bindTexture(GLenum target, GLuint texture);
    static void VELTARION_GL_APIENTRY texStorage2D(GLenum target, GLsizei levels,
                                                   GLenum internalFormat, GLsizei width,
                                                   GLsizei height);
    static void VELTARION_GL_APIENTRY texSubImage2D(GLenum target, GLint level, GLint x, GLint y,
                                                    GLsizei width, GLsizei height, GLenum format,
                                                    GLenum type, const void* pixels);
    static void VELTARION_GL_APIENTRY generateMipmap(GLenum target);
    static void VELTARION_GL_APIENTRY texParameteri(GLenum target, GLenum name, GLint value);
    static void messageBox(const char* text, const char* caption, platform::MessageIcon icon);
    static void exitRequest(int code);

    OpenGLEntryPointSnapshot savedTable_;
    platform::MessageBoxFunction savedMessageBox_;
    platform::ExitFunction savedExit_;
    std::vector<std::string> calls_;
    std::map<GLenum, GLint> compileStatus_;
    std::map<GLuint, GLenum> shaderTypes_;
    GLuint nextShaderName_ = FirstShaderName;
    std::string infoLog_;
    std::map<std::string, GLint> uniformLocations_;
    std::map<std::string, GLint> attributeLocations_;
    std::vector<std::string> shaderSources_;
    std::vector<float> uploadedTexels_;
};

}  // namespace veltarion::fakes
