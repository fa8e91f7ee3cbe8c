#include "host/window_system_check.h"

#include <GLFW/glfw3.h>

#include "gl/context_hints.h"
#include "platform/glfw_errors_silenced.h"
#include "platform/platform.h"

namespace veltarion {

bool windowSystemCanDraw() {
    const platform::GlfwErrorsSilenced silenced;
    bool opened = false;
    platform::chooseWindowSystem();
    if (glfwInit()) {
        setOpenGLContextHints();
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        GLFWwindow* window = createWindowWithContext(1, 1, nullptr, nullptr);
        opened = window != nullptr;
        if (opened) glfwDestroyWindow(window);
        glfwDefaultWindowHints();
        glfwTerminate();
    }
    return opened;
}

}  // namespace veltarion
