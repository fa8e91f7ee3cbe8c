// Points a few OpenGL entry points at fakes that record their calls, so code that draws can
// be tested without a context. While a GLRecorder lives, every other slot is null: a call
// that is not recorded yet crashes the test instead of passing unnoticed. Add a fake here
// when new code needs one.
#pragma once

#include <string>
#include <vector>

#include "gl/entry_points.h"
#include "host/gl_loader.h"

namespace veltarion::fakes {

class GLRecorder {
  public:
    GLRecorder() : saved_(saveOpenGLEntryPoints()) {
        clearOpenGLEntryPoints();
        active() = this;
        gl::glClear = &recordClear;
        gl::glViewport = &recordViewport;
        gl::glEnable = &recordEnable;
        gl::glDisable = &recordDisable;
        gl::glCullFace = &recordCullFace;
        gl::glFrontFace = &recordFrontFace;
        gl::glBindTexture = &recordBindTexture;
        gl::glActiveTexture = &recordActiveTexture;
        gl::glUseProgram = &recordUseProgram;
    }
    ~GLRecorder() {
        active() = nullptr;
        restoreOpenGLEntryPoints(saved_);
    }
    GLRecorder(const GLRecorder&) = delete;
    GLRecorder& operator=(const GLRecorder&) = delete;

    // Calls in order, written like "glViewport(0, 0, 640, 480)"; enums as decimal numbers.
    const std::vector<std::string>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

  private:
    static GLRecorder*& active() {
        static GLRecorder* recorder = nullptr;
        return recorder;
    }
    template <typename... Args>
    static void record(const char* name, Args... args) {
        std::string call = std::string(name) + "(";
        const char* separator = "";
        ((call += separator, call += std::to_string(args), separator = ", "), ...);
        active()->calls_.push_back(call + ")");
    }

    static void VELTARION_GL_APIENTRY recordClear(GLbitfield mask) { record("glClear", mask); }
    static void VELTARION_GL_APIENTRY recordViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
        record("glViewport", x, y, w, h);
    }
    static void VELTARION_GL_APIENTRY recordEnable(GLenum cap) { record("glEnable", cap); }
    static void VELTARION_GL_APIENTRY recordDisable(GLenum cap) { record("glDisable", cap); }
    static void VELTARION_GL_APIENTRY recordCullFace(GLenum mode) { record("glCullFace", mode); }
    static void VELTARION_GL_APIENTRY recordFrontFace(GLenum mode) { record("glFrontFace", mode); }
    static void VELTARION_GL_APIENTRY recordBindTexture(GLenum target, GLuint texture) {
        record("glBindTexture", target, texture);
    }
    static void VELTARION_GL_APIENTRY recordActiveTexture(GLenum unit) {
        record("glActiveTexture", unit);
    }
    static void VELTARION_GL_APIENTRY recordUseProgram(GLuint program) {
        record("glUseProgram", program);
    }

    OpenGLEntryPointSnapshot saved_;
    std::vector<std::string> calls_;
};

}  // namespace veltarion::fakes
