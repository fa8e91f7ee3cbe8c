#include "host/monitor_windows.h"

#include <GLFW/glfw3.h>

#include "gl/context_hints.h"
#include "host/monitor_follow.h"
#include "host/monitor_layout.h"
#include "host/window_callbacks.h"
#include "host/window_hints.h"
#include "host/window_setup.h"
#include "platform/glfw_errors_silenced.h"

namespace veltarion {

namespace {

// Interval 1 stays with the primary window: if every window waited for the display's
// refresh, N monitors would show N times fewer frames.
constexpr int OtherWindowSwapInterval = 0;

std::unique_ptr<ScreensaverWindow> openMonitorWindow(GLFWmonitor* monitor, GLFWwindow* primary) {
    // A monitor that cannot be used is left as it is; the flight goes on on the others.
    GLFWwindow* window = nullptr;
    {
        const platform::GlfwErrorsSilenced silenced;
        const GLFWvidmode* mode = glfwGetVideoMode(monitor);
        if (isUsableVideoMode(mode)) {
            setOpenGLContextHints();
            setFullScreenWindowHints(mode, glfwWindowHint);
            window = createWindowWithContext(mode->width, mode->height, monitor, primary);
        }
    }
    if (window == nullptr) return nullptr;

    auto opened = std::make_unique<ScreensaverWindow>();
    opened->window = window;
    glfwSetWindowUserPointer(window, opened->size);
    installWindowCallbacks(window, true);
    glfwMakeContextCurrent(window);
    setWindowIcon(window);
    setFixedGLState(window, OtherWindowSwapInterval);
    return opened;
}

}  // namespace

std::unique_ptr<ScreensaverWindow> openWindowOnMonitor(GLFWmonitor* monitor, GLFWwindow* primary) {
    auto opened = openMonitorWindow(monitor, primary);
    glfwMakeContextCurrent(primary);
    return opened;
}

std::vector<std::unique_ptr<ScreensaverWindow>> openOtherMonitorWindows(GLFWwindow* primary) {
    std::vector<std::unique_ptr<ScreensaverWindow>> opened;
    std::vector<GLFWmonitor*> shown{glfwGetPrimaryMonitor()};
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    for (int i = 0; i < count; ++i) {
        if (alreadyHasWindow(monitors[i], shown, monitorArea)) continue;
        if (auto window = openMonitorWindow(monitors[i], primary)) {
            opened.push_back(std::move(window));
            shown.push_back(monitors[i]);
        }
    }
    glfwMakeContextCurrent(primary);
    return opened;
}

}  // namespace veltarion
