// The OpenGL context every Veltarion window asks for, the screensaver's and those of its tools
// and tests alike.
#pragma once

namespace veltarion {

// Before a window is opened: an OpenGL 2.0 context, lost on reset, without multisampling or
// stereo. Every other hint keeps the library's default (the driver still hands out the
// compatibility context whose later entry points the scene calls).
void setOpenGLContextHints();

}  // namespace veltarion
