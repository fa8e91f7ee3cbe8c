/*
 * Opens a full-screen window on each monitor that is not covered yet, sharing objects with the
 * primary window's context. Setting a window up makes its own context current, so both public
 * openers finish by making the primary's current again.
 */
#include "host/monitor_windows.h"

#include <GLFW/glfw3.h>

#include <algorithm>

#include "gl/context_hints.h"
#include "host/monitor_layout.h"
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
        window = createWindowWithContext(mode->width, mode->height, monitor, primary);
    }
    // Restored before the null check, so a failed opening also leaves later GLFW errors reported.
    glfwSetErrorCallback(onGlfwError);
    if (window == nullptr) return nullptr;

    auto opened = std::make_unique<MonitorWindow>();
    opened->window = window;
    // Must precede installWindowCallbacks, which stores the framebuffer size at once: without this
    // pointer it would overwrite gWindowSize. The address holds because the struct stays on the
    // heap while its unique_ptr moves.
    glfwSetWindowUserPointer(window, &opened->size);
    installWindowCallbacks(window, true);
    glfwMakeContextCurrent(window);
    setWindowIcon(window);
    setFixedGLState(window, OtherWindowSwapInterval);
    return opened;
}

}  // namespace

bool alreadyShown(GLFWmonitor* monitor, const std::vector<GLFWmonitor*>& shown) {
    const std::optional<MonitorArea> area = monitorArea(monitor);
    return std::any_of(shown.begin(), shown.end(), [&](GLFWmonitor* covered) {
        if (covered == monitor) return true;
        // Two monitors at 0,0 with 1920x1080 count as one. Without the check on `area`, two
        // monitors lacking a mode would compare equal.
        return covered != nullptr && area && monitorArea(covered) == area;
    });
}

std::unique_ptr<MonitorWindow> openWindowOnMonitor(GLFWmonitor* monitor, GLFWwindow* primary) {
    auto opened = openMonitorWindow(monitor, primary);
    glfwMakeContextCurrent(primary);
    return opened;
}

std::vector<std::unique_ptr<MonitorWindow>> openOtherMonitorWindows(GLFWwindow* primary) {
    std::vector<std::unique_ptr<MonitorWindow>> opened;
    std::vector<GLFWmonitor*> shown{glfwGetPrimaryMonitor()};
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    for (int i = 0; i < count; ++i) {
        if (alreadyShown(monitors[i], shown)) continue;
        if (auto window = openMonitorWindow(monitors[i], primary)) {
            opened.push_back(std::move(window));
            // Listed only after its window opened, so a mirrored twin of a failed monitor still
            // gets its try.
            shown.push_back(monitors[i]);
        }
    }
    glfwMakeContextCurrent(primary);
    return opened;
}

}  // namespace veltarion
