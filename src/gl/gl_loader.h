// Fills the OpenGL entry-point table (gl/entry_points.h) once the window's context is current,
// and makes sure the entry points the program calls are really there.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "gl/entry_points.h"
#include "platform/platform.h"

namespace veltarion {

// The OpenGL 2.0 functions the running program calls on every path; prepareOpenGLCalls()
// refuses to go on without them. The steps with older equivalents list theirs in
// gl/call_forms.h. (glDeleteBuffers is only called when a drawable is destroyed: when a
// window closes while others go on, or in tests and tools.)
inline constexpr std::array<std::string_view, 42> RequiredOpenGLEntryPoints = {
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
    "glDeleteProgram",
    "glEnableVertexAttribArray",
    "glGetAttribLocation",
    "glGetShaderiv",
    "glGetShaderInfoLog",
    "glGetProgramiv",
    "glGetProgramInfoLog",
    "glGetUniformLocation",
    "glLinkProgram",
    "glShaderSource",
    "glUseProgram",
    "glUniform1f",
    "glUniform1i",
    "glUniformMatrix4fv",
    "glVertexAttribPointer",
    "glDrawArrays",
    "glFinish",
    "glDeleteTextures",
    "glGetString",
    "glScissor",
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
// the library. Reports nothing; prepareOpenGLCalls() does.
void loadOpenGLEntryPoints(const OpenGLLibrary& library = systemOpenGLLibrary());

// The required names whose slot is null, in RequiredOpenGLEntryPoints order.
std::vector<std::string_view> missingRequiredOpenGLEntryPoints();

// Right after loading: checks that the current context can draw the picture (OpenGL 2.0 with
// GLSL, every required entry point set), then chooses the form of each step that has older
// equivalents (gl/call_forms.h) and says once, through platform::reportNotice, what an older
// form changes. Otherwise ends through platform::exitOnFailure, naming what is missing (a
// replaced exit may return; then this returns false).
bool prepareOpenGLCalls();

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
