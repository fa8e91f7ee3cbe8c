// The hints of the full-screen window that are not about its OpenGL context.
#pragma once

struct GLFWvidmode;

namespace veltarion {

using WindowHintSetter = void (*)(int hint, int value);

// Before the full-screen window is opened: its refresh rate is the current video mode's,
// so that opening it does not change the display mode (GLFW would otherwise pick the
// highest rate offered at that size), and it never minimises itself when it loses focus (a
// notification or another program's window would otherwise leave the screensaver running
// unseen). `currentMode` may be null when the monitor's mode cannot be read. `setHint` is
// glfwWindowHint in the program.
void setFullScreenWindowHints(const GLFWvidmode* currentMode, WindowHintSetter setHint);

// Whether a monitor's current video mode can size a full-screen window: a monitor whose mode
// cannot be read, or reads as zero wide or high (some display drivers report that for a
// second output), gets no window rather than a zero-sized one.
bool isUsableVideoMode(const GLFWvidmode* currentMode);

}  // namespace veltarion
