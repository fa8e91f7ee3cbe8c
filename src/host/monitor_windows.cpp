#include "host/monitor_windows.h"

#include <GLFW/glfw3.h>

#include "gl/context_hints.h"
#include "host/window_callbacks.h"
#include "host/window_hints.h"
#include "host/window_setup.h"

namespace veltarion {

namespace {

// Interval 1 stays with the primary window: if every window waited for the display's
// refresh, N monitors would show N times fewer frames.
constexpr int OtherWindowSwapInterval = 0;

std::unique_ptr<MonitorWindow> openMonitorWindow(GLFWmonitor* monitor, GLFWwindow* primary) {
    // A monitor that cannot be used is left as it is; the flight goes on on the others.
    glfwSetErrorCallback(nullptr);
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    GLFWwindow* window = nullptr;
    if (isUsableVideoMode(mode)) {
        setOpenGLContextHints();
        setFullScreenWindowHints(mode, glfwWindowHint);
        window = glfwCreateWindow(mode->width, mode->height, "Veltarion", monitor, primary);
    }
    glfwSetErrorCallback(onGlfwError);
    if (window == nullptr) return nullptr;

    auto opened = std::make_unique<MonitorWindow>();
    opened->window = window;
    opened->size.set(mode->width, mode->height);
    glfwSetWindowUserPointer(window, &opened->size);
    installWindowCallbacks(window, true);
    glfwMakeContextCurrent(window);
    setWindowIcon(window);
    setFixedGLState(window, OtherWindowSwapInterval);
    return opened;
}

}  // namespace

std::vector<std::unique_ptr<MonitorWindow>> openOtherMonitorWindows(GLFWwindow* primary) {
    std::vector<std::unique_ptr<MonitorWindow>> opened;
    GLFWmonitor* primaryMonitor = glfwGetPrimaryMonitor();
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    for (int i = 0; i < count; ++i) {
        if (monitors[i] == primaryMonitor) continue;
        if (auto window = openMonitorWindow(monitors[i], primary))
            opened.push_back(std::move(window));
    }
    glfwMakeContextCurrent(primary);
    return opened;
}

}  // namespace veltarion
