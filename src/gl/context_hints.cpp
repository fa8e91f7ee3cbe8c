#include "gl/context_hints.h"

#include <GLFW/glfw3.h>

#include "platform/glfw_errors_silenced.h"

namespace veltarion {

void setOpenGLContextHints() {
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_CONTEXT_ROBUSTNESS, GLFW_LOSE_CONTEXT_ON_RESET);
    glfwWindowHint(GLFW_SAMPLES, 0);
    glfwWindowHint(GLFW_STEREO, GLFW_FALSE);
}

GLFWwindow* createWindowWithContext(int width, int height, GLFWmonitor* monitor,
                                    GLFWwindow* share) {
    GLFWwindow* window = nullptr;
    {
        const platform::GlfwErrorsSilenced silenced;
        window = glfwCreateWindow(width, height, "Veltarion", monitor, share);
    }
    if (window != nullptr) return window;
    glfwWindowHint(GLFW_CONTEXT_ROBUSTNESS, GLFW_NO_ROBUSTNESS);
    window = glfwCreateWindow(width, height, "Veltarion", monitor, share);
    glfwWindowHint(GLFW_CONTEXT_ROBUSTNESS, GLFW_LOSE_CONTEXT_ON_RESET);
    return window;
}

}  // namespace veltarion
