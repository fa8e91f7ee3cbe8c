// The callbacks the application window gives GLFW.
#pragma once

struct GLFWwindow;

namespace veltarion {

void onGlfwError(int errorCode, const char* description);
// Stores the framebuffer's pixel size as the size the window's frames are drawn at.
void onFramebufferSize(GLFWwindow* window, int width, int height);
void onKey(GLFWwindow* window, int key, int scancode, int action, int modifiers);
void onMouseButton(GLFWwindow* window, int button, int action, int modifiers);

}  // namespace veltarion
