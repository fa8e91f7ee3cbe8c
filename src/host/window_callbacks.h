// The callbacks the application window gives GLFW.
#pragma once

struct GLFWwindow;

namespace veltarion {

void onGlfwError(int errorCode, const char* description);
void onWindowSize(GLFWwindow* window, int width, int height);
void onKey(GLFWwindow* window, int key, int scancode, int action, int modifiers);
void onMouseButton(GLFWwindow* window, int button, int action, int modifiers);

}  // namespace veltarion
