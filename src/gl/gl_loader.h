// Fills the OpenGL entry-point table (gl/entry_points.h) once the window's context is current,
// and makes sure the entry points the program calls are really there.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "gl/entry_points.h"
#include "platform/platform.h"

namespace veltarion {

// Every OpenGL function the running program calls; checkRequiredEntryPoints() refuses to go
// on without them. (glDeleteBuffers is only called when a drawable is destroyed, which never
// happens while the screensaver runs.)
inline constexpr std::array<std::string_view, 44> RequiredOpenGLEntryPoints = {
    "glCullFace",
    "glFrontFace",
    "glTexParameteri",
    "glTexImage2D",
    "glClear",
    "glDisable",
    "glEnable",
    "glViewport",
    "glDrawElements",
    "glTexSubImage2D",
    "glBindTexture",
    "glGenTextures",
    "glActiveTexture",
    "glBindBuffer",
    "glGenBuffers",
    "glBufferData",
    "glDrawBuffers",
    "glAttachShader",
    "glCompileShader",
    "glCreateProgram",
    "glCreateShader",
    "glDeleteShader",
    "glEnableVertexAttribArray",
    "glGetAttribLocation",
    "glGetShaderiv",
    "glGetShaderInfoLog",
    "glGetUniformLocation",
    "glLinkProgram",
    "glShaderSource",
    "glUseProgram",
    "glUniform1f",
    "glUniform1i",
    "glUniformMatrix4fv",
    "glVertexAttribPointer",
    "glBindFramebuffer",
    "glGenFramebuffers",
    "glCheckFramebufferStatus",
    "glGenerateMipmap",
    "glFramebufferTexture",
    "glTexStorage2D",
    "glDrawArrays",
    "glFinish",
    "glDeleteFramebuffers",
    "glDeleteTextures",
};

// Where the loader gets its addresses from. The default is the platform's lookup; tests hand
// in fakes.
struct OpenGLLibrary {
    void (*open)();
    platform::GLProc (*lookup)(const char* name);
    void (*close)();
};
OpenGLLibrary systemOpenGLLibrary();

// Called once, right after the window's context is made current: opens the library, looks
// every name up in table order, stores each answer (null included) in its slot, and closes
// the library. Reports nothing; checkRequiredEntryPoints() does.
void loadOpenGLEntryPoints(const OpenGLLibrary& library = systemOpenGLLibrary());

// The required names whose slot is null, in RequiredOpenGLEntryPoints order.
std::vector<std::string_view> missingRequiredOpenGLEntryPoints();

// True when every required entry point is set. Otherwise shows one "Debug" box naming the
// missing ones and asks the process to exit with code 0 (a replaced exit may return; then
// this returns false).
bool checkRequiredEntryPoints();

// ---- Direct table access, for the checks above and for tests that install fakes ----

// The row of `name`, or nullptr when the table has no such entry point.
const gl::EntryPoint* findOpenGLEntryPoint(std::string_view name);
platform::GLProc readOpenGLEntryPoint(const gl::EntryPoint& entry);
void writeOpenGLEntryPoint(const gl::EntryPoint& entry, platform::GLProc address);

// Every slot's value in table order, to put back with restoreOpenGLEntryPoints.
using OpenGLEntryPointSnapshot = std::array<platform::GLProc, gl::EntryPointCount>;
OpenGLEntryPointSnapshot saveOpenGLEntryPoints();
void restoreOpenGLEntryPoints(const OpenGLEntryPointSnapshot& snapshot);
void clearOpenGLEntryPoints();

}  // namespace veltarion
