#include "host/main_loop.h"

#include <GLFW/glfw3.h>

#include "host/frame_cap.h"
#include "host/monitor_changes.h"
#include "host/screensaver_app.h"
#include "host/screensaver_args.h"
#include "platform/platform.h"
#include "scene/scene.h"

namespace veltarion {

namespace {

// Every window has its own scene, built with that window's context current. The primary's
// context is current again afterwards.
void setupScenes(const ScreensaverApp& app) {
    setDrawnWindowCount(1 + static_cast<int>(app.otherWindows.size()));
    setupScene();
    for (const auto& other : app.otherWindows) setupMonitorWindowScene(*other, app.primary);
}

void drawCurrentScene(float seconds) {
    setSceneTime(seconds);
    renderFrame();
}

// Their swaps do not wait: shown at once, right after the primary's last refresh. While a
// window measures its drawing cost, each one's work is finished before the next one draws.
// Each is drawn only while it can be seen: on Wayland every output shows or hides its own
// window. Whether any was drawn.
bool drawOtherWindows(const ScreensaverApp& app, float seconds) {
    if (app.otherWindows.empty()) return false;
    bool drawn = false;
    for (const auto& other : app.otherWindows) {
        if (!platform::windowCanBeSeen(other->window)) continue;
        makeWindowCurrent(*other);
        drawCurrentScene(seconds);
        glfwSwapBuffers(other->window);
        finishDrawingForMeasurements();
        drawn = true;
    }
    makeWindowCurrent(app.primary);
    return drawn;
}

// Seconds since glfwInit, never reset; single precision as the shader takes it. Every window
// shows the same moment.
float sceneSeconds() {
    return static_cast<float>(glfwGetTime());
}

bool anyCloseRequested(const ScreensaverApp& app) {
    bool requested = glfwWindowShouldClose(app.window) != 0;
    for (const auto& other : app.otherWindows)
        requested = glfwWindowShouldClose(other->window) != 0 || requested;
    return requested;
}

// While nothing can be seen, the loop looks again this often (the display's power, a host
// showing its window again) and still ends at once on input or a close request.
constexpr double UnseenWaitSeconds = 0.1;

// Draws every window that can be seen, or waits when no one can see any of them.
void drawOrWait(const ScreensaverApp& app) {
    if (!waitForNextFrame(app, &anyCloseRequested)) return;
    if (platform::windowCanBeSeen(app.window)) {
        frameTick();
        glfwSwapBuffers(app.window);  // paced by its interval; on Wayland, above
        finishDrawingForMeasurements();
        glfwPollEvents();  // key and button callbacks may end the process here
        return;
    }
    if (drawOtherWindows(app, sceneSeconds())) {
        glfwPollEvents();
        return;
    }
    interruptFrameMeasurements();
    glfwWaitEventsTimeout(UnseenWaitSeconds);
}

}  // namespace

void frameTick() {
    const float seconds = sceneSeconds();
    drawOtherWindows(*gScreensaverApp, seconds);
    drawCurrentScene(seconds);
}

void runMainLoop() {
    const ScreensaverApp& app = *gScreensaverApp;
    const ScreensaverArgs& args = *gScreensaverArgs;
    setupScenes(app);
    platform::followPowerSettings();
    for (;;) {
        drawOrWait(app);
        followMonitorChanges(*gScreensaverApp);
        if (platform::takeResumeNotice()) interruptFrameMeasurements();
        const bool closeRequested = anyCloseRequested(app);
        if (drawsIntoHostWindow(args.mode) && !platform::hostWindowUsable(args.hostWindow)) {
            return;
        }
        if (closeRequested) return;
    }
}

}  // namespace veltarion
