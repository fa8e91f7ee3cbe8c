#include "host/frame_cap.h"

#include <GLFW/glfw3.h>

#include <cstdio>
#include <string>

#include "host/frame_pacing.h"
#include "host/screensaver_app.h"
#include "platform/platform.h"
#include "scene/scene.h"

namespace veltarion {

namespace {

bool& capped() {
    static bool on = true;
    return on;
}

double windowLibrarySeconds() {
    return glfwGetTime();
}

FrameTimer& frameTimer() {
    static FrameTimer timer(&windowLibrarySeconds);
    return timer;
}

// The refresh rate of the monitor the primary window fills (a preview's: the primary
// monitor's), read again only when that monitor changes: the question is a round trip.
int refreshRateOf(GLFWwindow* window) {
    static GLFWmonitor* readFor = nullptr;
    static int refreshHz = 0;
    GLFWmonitor* monitor = glfwGetWindowMonitor(window);
    if (monitor == nullptr) monitor = glfwGetPrimaryMonitor();
    if (monitor != readFor) {
        readFor = monitor;
        const GLFWvidmode* mode = monitor != nullptr ? glfwGetVideoMode(monitor) : nullptr;
        refreshHz = mode != nullptr ? mode->refreshRate : 0;
    }
    return refreshHz;
}

// While a window decides its resolution the frames keep the mains rate: the decision sees the
// periods it always saw, so a machine that keeps full resolution at 60 frames a second keeps
// it on battery.
int wantedFramesPerSecond() {
    if (anySceneMeasuring()) return MainsFramesPerSecond;
    return platform::powerSource() == platform::PowerSource::Battery ? BatteryFramesPerSecond
                                                                     : MainsFramesPerSecond;
}

void reportPace(int refreshHz, int framesPerSecond, const FramePace& pace) {
    static int reportedRefresh = -1;
    static int reportedRate = -1;
    if (refreshHz == reportedRefresh && framesPerSecond == reportedRate) return;
    reportedRefresh = refreshHz;
    reportedRate = framesPerSecond;
    char line[160];
    std::snprintf(line, sizeof line,
                  "pace: %d frames a second wanted, refresh %d Hz, swap interval %d, at most "
                  "%.1f frames a second",
                  framesPerSecond, refreshHz, pace.swapInterval, 1.0 / pace.shortestPeriodSeconds);
    platform::writeDiagnostic(line);
}

// On Wayland the compositor's frame callbacks pace and every swap keeps interval 0
// (platform::windowCanBeSeen); elsewhere the primary's swap waits for the display.
void setPrimarySwapInterval(GLFWwindow* primary, int interval) {
    static int applied = 1;  // as the window was set up
    if (platform::drawsThroughWaylandEgl() || interval == applied) return;
    if (glfwGetCurrentContext() != primary) glfwMakeContextCurrent(primary);
    glfwSwapInterval(interval);
    applied = interval;
}

}  // namespace

bool waitForNextFrame(const ScreensaverApp& app, bool (*endRequested)(const ScreensaverApp&)) {
    if (!capped()) {
        setPrimarySwapInterval(app.window, 1);
        return true;
    }
    const int refreshHz = refreshRateOf(app.window);
    const int framesPerSecond = wantedFramesPerSecond();
    const FramePace pace = framePace(refreshHz, framesPerSecond);
    reportPace(refreshHz, framesPerSecond, pace);
    setPrimarySwapInterval(app.window, pace.swapInterval);
    FrameTimer& timer = frameTimer();
    for (double wait = timer.secondsToWait(); wait > 0.0; wait = timer.secondsToWait()) {
        glfwWaitEventsTimeout(wait);
        if (endRequested(app)) return false;
    }
    timer.frameStarted(pace.shortestPeriodSeconds);
    return true;
}

void capFrameRate(bool on) {
    capped() = on;
}

}  // namespace veltarion
