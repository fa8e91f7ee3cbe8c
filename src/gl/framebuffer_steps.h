// The framebuffer-object steps of the off-screen square, each in the form the context offers
// (gl/call_forms.h). Without framebuffer objects only the window exists: nothing is created,
// binding the window does nothing, and no framebuffer is ever complete.
#pragma once

#include "gl/entry_points.h"

namespace veltarion {

// Whether this context can draw into a texture at all.
bool framebuffersAvailable();
// A new framebuffer, bound; 0 without framebuffer objects.
GLuint createFramebuffer();
// Binds `framebuffer` for drawing; 0 is the window.
void bindFramebuffer(GLuint framebuffer);
// Attaches level 0 of the 2D texture `texture` as colour 0 of the bound framebuffer.
void attachColorTexture(GLuint texture);
bool boundFramebufferComplete();
void deleteFramebuffer(GLuint framebuffer);

}  // namespace veltarion
