// What every window the screensaver draws into is given, the primary one and those on the
// other monitors alike.
#pragma once

struct GLFWwindow;

namespace veltarion {

// The framebuffer-size callback, with the framebuffer's size now taken as the window's
// drawing size (gWindowSize, or the WindowSize its user pointer names), and with
// `endOnInput` the key and mouse-button callbacks.
void installWindowCallbacks(GLFWwindow* window, bool endOnInput);
// The program's monitor picture as the window's icon.
void setWindowIcon(GLFWwindow* window);
// With the window's context current: the OpenGL state held for the whole run, the swap
// interval of its buffer swaps, and the cursor hidden over the window.
void setFixedGLState(GLFWwindow* window, int swapInterval);

}  // namespace veltarion
