// The OpenGL context every Veltarion window asks for, the screensaver's and those of its tools
// and tests alike.
#pragma once

struct GLFWmonitor;
struct GLFWwindow;

namespace veltarion {

// Before a window is opened: an OpenGL 2.0 context, lost on reset, without multisampling or
// stereo. Every other hint keeps the library's default (the driver still hands out the
// compatibility context whose later entry points the scene calls).
void setOpenGLContextHints();

// glfwCreateWindow with the hints set, titled "Veltarion". A driver that cannot make a
// context lost on reset gets the window without: GLX and WGL leave that out on their own,
// EGL refuses the whole context (Mesa's softpipe on Wayland). Only the second attempt's
// errors reach the error callback.
GLFWwindow* createWindowWithContext(int width, int height, GLFWmonitor* monitor, GLFWwindow* share);

}  // namespace veltarion
