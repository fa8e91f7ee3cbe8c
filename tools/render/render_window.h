// A plain window with the screensaver's OpenGL context, for the developer tools: same
// context hints as the program, but windowed, at a chosen size, without vsync.
#pragma once

struct GLFWwindow;

namespace veltarion::tools {

// Opens a width x height window, makes its context current, loads and checks the entry
// points, and records the drawable size in gWindowSize. Returns null (after printing why to
// standard error) when any of that fails.
GLFWwindow* openRenderWindow(int width, int height, const char* title);
void closeRenderWindow(GLFWwindow* window);

}  // namespace veltarion::tools
