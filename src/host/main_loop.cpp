#include "host/main_loop.h"

#include <GLFW/glfw3.h>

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
    for (const auto& other : app.otherWindows) setupMonitorWindowScene(*other, app.window);
}

void drawCurrentScene(float seconds) {
    setSceneTime(seconds);
    renderFrame();
}

// Their swaps do not wait: shown at once, right after the primary's last refresh. While a
// window measures its drawing cost, each one's work is finished before the next one draws.
void drawOtherWindows(const ScreensaverApp& app, float seconds) {
    if (app.otherWindows.empty()) return;
    for (const auto& other : app.otherWindows) {
        glfwMakeContextCurrent(other->window);
        makeSceneCurrent(other->scene);
        drawCurrentScene(seconds);
        glfwSwapBuffers(other->window);
        finishDrawingForMeasurements();
    }
    glfwMakeContextCurrent(app.window);
    makeSceneCurrent(firstScene());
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

// Draws every window, or waits when no one can see them: the primary's answer stands for
// all of them (full-screen windows share the display's power; a hosted copy has one window).
void drawOrWait(const ScreensaverApp& app) {
    if (!platform::windowCanBeSeen(app.window)) {
        interruptFrameMeasurements();
        glfwWaitEventsTimeout(UnseenWaitSeconds);
        return;
    }
    frameTick();
    glfwSwapBuffers(app.window);  // paced by the swap interval of 1
    finishDrawingForMeasurements();
    glfwPollEvents();  // key and button callbacks may end the process here
}

}  // namespace

void frameTick() {
    // Seconds since glfwInit, never reset; single precision as the shader takes it. Every
    // window shows the same moment.
    const float seconds = static_cast<float>(glfwGetTime());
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
