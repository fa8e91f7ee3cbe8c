#include "host/monitor_changes.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "host/monitor_layout.h"
#include "host/monitor_windows.h"
#include "host/screensaver_app.h"
#include "host/window_hints.h"
#include "platform/platform.h"
#include "scene/scene.h"

namespace veltarion {

namespace {

bool& monitorsChanged() {
    static bool changed = false;
    return changed;
}

MonitorLayoutWatch& layoutWatch() {
    static MonitorLayoutWatch watch(&currentMonitorLayout, &glfwGetTime);
    return watch;
}

// Only full screen follows the monitors: a preview or a hosted copy draws into its host's
// window wherever that is.
bool& watching() {
    static bool watched = false;
    return watched;
}

// Runs inside the event poll, where a disconnected monitor is about to be freed: only notes.
void onMonitorEvent(GLFWmonitor* /*monitor*/, int /*event*/) {
    monitorsChanged() = true;
}

using WindowList = std::vector<std::unique_ptr<MonitorWindow>>;

void closeWindow(ScreensaverApp& app, WindowList::iterator closing) {
    glfwMakeContextCurrent((*closing)->window);
    removeScene((*closing)->scene);
    glfwDestroyWindow((*closing)->window);
    app.otherWindows.erase(closing);
    glfwMakeContextCurrent(app.window);
    makeSceneCurrent(firstScene());
}

// GLFW takes a window out of full screen when its monitor goes away.
bool lostItsMonitor(GLFWwindow* window) {
    return glfwGetWindowMonitor(window) == nullptr;
}

void closeWindowsWithoutMonitor(ScreensaverApp& app) {
    for (auto other = app.otherWindows.begin(); other != app.otherWindows.end();) {
        if (lostItsMonitor((*other)->window)) {
            closeWindow(app, other);
            other = app.otherWindows.begin();
        } else {
            ++other;
        }
    }
}

void movePrimaryToRemainingMonitor(ScreensaverApp& app) {
    GLFWmonitor* target = glfwGetPrimaryMonitor();
    if (!app.otherWindows.empty()) {
        target = glfwGetWindowMonitor(app.otherWindows.front()->window);
        closeWindow(app, app.otherWindows.begin());
    }
    const GLFWvidmode* mode = target ? glfwGetVideoMode(target) : nullptr;
    if (!isUsableVideoMode(mode)) return;  // no monitor left to move to: wait for one
    // Its size callback gives the primary's scene the new size.
    glfwSetWindowMonitor(app.window, target, 0, 0, mode->width, mode->height, mode->refreshRate);
}

// A mirrored setup switched on: a window whose monitor now covers the same area as the
// primary's, or as an earlier window's, closes. The primary always stays.
void closeWindowsOnCoveredMonitors(ScreensaverApp& app) {
    std::vector<GLFWmonitor*> shown{glfwGetWindowMonitor(app.window)};
    for (std::size_t i = 0; i < app.otherWindows.size();) {
        GLFWmonitor* monitor = glfwGetWindowMonitor(app.otherWindows[i]->window);
        if (alreadyShown(monitor, shown)) {
            closeWindow(app, app.otherWindows.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            shown.push_back(monitor);
            ++i;
        }
    }
}

// GLFW places a full-screen window when it takes its monitor; one whose monitor has since
// moved or changed size is placed again over it (and its size callback resizes its scene).
void placeOverItsMonitor(GLFWwindow* window) {
    GLFWmonitor* monitor = glfwGetWindowMonitor(window);
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (!isUsableVideoMode(mode)) return;
    MonitorArea placed;
    glfwGetWindowPos(window, &placed.x, &placed.y);
    glfwGetWindowSize(window, &placed.width, &placed.height);
    if (monitorArea(monitor) == placed) return;
    glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
}

void placeWindowsOverTheirMonitors(ScreensaverApp& app) {
    placeOverItsMonitor(app.window);
    for (const auto& other : app.otherWindows) placeOverItsMonitor(other->window);
}

std::vector<GLFWmonitor*> shownMonitors(const ScreensaverApp& app) {
    std::vector<GLFWmonitor*> shown;
    if (GLFWmonitor* primary = glfwGetWindowMonitor(app.window)) shown.push_back(primary);
    for (const auto& other : app.otherWindows) shown.push_back(glfwGetWindowMonitor(other->window));
    return shown;
}

void openWindowsOnUnshownMonitors(ScreensaverApp& app) {
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    for (int i = 0; i < count; ++i) {
        if (alreadyShown(monitors[i], shownMonitors(app))) continue;
        auto opened = openWindowOnMonitor(monitors[i], app.window);
        if (opened == nullptr) continue;
        app.otherWindows.push_back(std::move(opened));
        // Counted before its scene is built: the scene decides from its own drawing's cost.
        setDrawnWindowCount(1 + static_cast<int>(app.otherWindows.size()));
        setupMonitorWindowScene(*app.otherWindows.back(), app.window);
    }
}

}  // namespace

void watchMonitorChanges() {
    glfwSetMonitorCallback(onMonitorEvent);
    layoutWatch().remember();
    watching() = true;
}

void followMonitorChanges(ScreensaverApp& app) {
    if (!watching()) return;
    const bool connectedOrDisconnected = std::exchange(monitorsChanged(), false);
    if (!layoutWatch().changed() && !connectedOrDisconnected) return;
    closeWindowsWithoutMonitor(app);
    if (lostItsMonitor(app.window)) movePrimaryToRemainingMonitor(app);
    // The primary window has no monitor only when none is left.
    if (!lostItsMonitor(app.window)) {
        closeWindowsOnCoveredMonitors(app);
        placeWindowsOverTheirMonitors(app);
        openWindowsOnUnshownMonitors(app);
    }
    // What the windows themselves changed (a video mode taken) is no change to follow.
    layoutWatch().remember();
    setDrawnWindowCount(1 + static_cast<int>(app.otherWindows.size()));
    // A window that has just taken a monitor may have asked to keep the display lit.
    platform::followPowerSettings();
}

void setupMonitorWindowScene(MonitorWindow& window, GLFWwindow* primary) {
    window.scene = addScene(&window.size);
    glfwMakeContextCurrent(window.window);
    makeSceneCurrent(window.scene);
    setupScene();
    glfwMakeContextCurrent(primary);
    makeSceneCurrent(firstScene());
}

}  // namespace veltarion
