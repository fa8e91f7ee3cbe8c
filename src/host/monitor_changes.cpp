#include "host/monitor_changes.h"

#include <GLFW/glfw3.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "host/monitor_follow.h"
#include "host/monitor_layout.h"
#include "host/monitor_windows.h"
#include "host/screensaver_app.h"
#include "host/window_hints.h"
#include "platform/platform.h"
#include "scene/scene.h"

namespace veltarion {

namespace {

// What following the monitors keeps from one pass of the loop to the next.
struct MonitorFollowing {
    // Only full screen follows the monitors: a preview or a hosted copy draws into its host's
    // window wherever that is.
    bool watching = false;
    // Noted by GLFW's monitor callback, acted on after the event poll.
    bool connectedOrDisconnected = false;
    MonitorLayoutWatch layout{&currentMonitorLayout, &glfwGetTime};
};

MonitorFollowing& following() {
    static MonitorFollowing state;
    return state;
}

// Runs inside the event poll, where a disconnected monitor is about to be freed: only notes.
void onMonitorEvent(GLFWmonitor* /*monitor*/, int /*event*/) {
    following().connectedOrDisconnected = true;
}

using WindowList = std::vector<std::unique_ptr<ScreensaverWindow>>;

void closeOtherWindow(ScreensaverApp& app, WindowList::iterator closing) {
    makeWindowCurrent(**closing);
    removeScene((*closing)->scene);
    platform::forgetWindow((*closing)->window);
    glfwDestroyWindow((*closing)->window);
    app.otherWindows.erase(closing);
    makeWindowCurrent(app.primary);
}

// The monitors and windows as GLFW has them. GLFW takes a window out of full screen when its
// monitor goes away: such a window has no monitor.
class GlfwDesk final : public MonitorDesk {
  public:
    explicit GlfwDesk(ScreensaverApp& app) : app_(app) {}

    std::vector<GLFWmonitor*> monitors() override {
        int count = 0;
        GLFWmonitor** listed = glfwGetMonitors(&count);
        return listed != nullptr ? std::vector<GLFWmonitor*>(listed, listed + count)
                                 : std::vector<GLFWmonitor*>{};
    }
    GLFWmonitor* systemPrimaryMonitor() override { return glfwGetPrimaryMonitor(); }
    std::optional<MonitorArea> area(GLFWmonitor* monitor) override { return monitorArea(monitor); }
    bool usable(GLFWmonitor* monitor) override {
        return isUsableVideoMode(glfwGetVideoMode(monitor));
    }

    std::size_t windowCount() override { return 1 + app_.otherWindows.size(); }
    GLFWmonitor* windowMonitor(std::size_t window) override {
        return glfwGetWindowMonitor(handle(window));
    }
    MonitorArea windowArea(std::size_t window) override {
        MonitorArea placed;
        glfwGetWindowPos(handle(window), &placed.x, &placed.y);
        // In pixels, as the monitor's mode is: on a scaled output the window's own size is not.
        glfwGetFramebufferSize(handle(window), &placed.width, &placed.height);
        return placed;
    }
    // A window that takes a monitor is shown (GLFW maps it); its framebuffer-size callback gives
    // its scene the new size, which then measures again if the size is another one.
    void placeWindow(std::size_t window, GLFWmonitor* monitor) override {
        const GLFWvidmode* mode = glfwGetVideoMode(monitor);
        if (!isUsableVideoMode(mode)) return;
        glfwSetWindowMonitor(handle(window), monitor, 0, 0, mode->width, mode->height,
                             mode->refreshRate);
    }
    void closeWindow(std::size_t window) override {
        closeOtherWindow(app_, app_.otherWindows.begin() + static_cast<std::ptrdiff_t>(window - 1));
    }
    void openWindow(GLFWmonitor* monitor) override {
        auto opened = openWindowOnMonitor(monitor, app_.window);
        if (opened == nullptr) return;
        app_.otherWindows.push_back(std::move(opened));
        // Counted before its scene is built: the scene decides from its own drawing's cost.
        setDrawnWindowCount(1 + static_cast<int>(app_.otherWindows.size()));
        setupMonitorWindowScene(*app_.otherWindows.back(), app_.primary);
    }
    void hidePrimary() override { glfwHideWindow(app_.window); }
    // X11 and Win32 show a hidden window when it takes a monitor. A hidden Wayland window
    // has no toplevel left to place: GLFW makes a new one when it is shown, which it does
    // only while the window has no monitor. The frames it asked for while hidden are
    // forgotten, and it does not ask for the focus, which Wayland refuses a client.
    void showPrimary() override {
        if (!platform::drawsThroughWaylandEgl()) return;
        if (glfwGetWindowAttrib(app_.window, GLFW_VISIBLE) != 0) return;
        platform::forgetWindow(app_.window);
        glfwSetWindowAttrib(app_.window, GLFW_FOCUS_ON_SHOW, GLFW_FALSE);
        glfwShowWindow(app_.window);
    }

  private:
    GLFWwindow* handle(std::size_t window) const {
        return window == 0 ? app_.window : app_.otherWindows[window - 1]->window;
    }

    ScreensaverApp& app_;
};

}  // namespace

void watchMonitorChanges() {
    glfwSetMonitorCallback(onMonitorEvent);
    following().layout.remember();
    following().watching = true;
}

void followMonitorChanges(ScreensaverApp& app) {
    MonitorFollowing& state = following();
    if (!state.watching) return;
    const bool connectedOrDisconnected = std::exchange(state.connectedOrDisconnected, false);
    if (!state.layout.changed() && !connectedOrDisconnected) return;
    GlfwDesk desk(app);
    followMonitors(desk);
    // What the windows themselves changed (a video mode taken) is no change to follow. A
    // primary window left without a monitor tries again at the next change.
    state.layout.remember();
    setDrawnWindowCount(1 + static_cast<int>(app.otherWindows.size()));
    // A window that has just taken a monitor may have asked to keep the display lit.
    platform::followPowerSettings();
}

void setupMonitorWindowScene(ScreensaverWindow& window, const ScreensaverWindow& primary) {
    window.scene = addScene(window.size);
    makeWindowCurrent(window);
    setupScene();
    makeWindowCurrent(primary);
}

}  // namespace veltarion
