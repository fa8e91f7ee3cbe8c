#include "host/screensaver_app.h"

#include <GLFW/glfw3.h>

#include "gl/context_hints.h"
#include "gl/entry_points.h"
#include "gl/gl_loader.h"
#include "host/monitor_changes.h"
#include "host/monitor_windows.h"
#include "host/window_callbacks.h"
#include "host/window_hints.h"
#include "host/window_setup.h"
#include "platform/platform.h"
#include "scene/scene.h"
#include "scene/window_size.h"

namespace veltarion {

ScreensaverApp* gScreensaverApp = nullptr;

namespace {

constexpr int FirstVersionWithVideoModeSize = 60;  // Windows Vista
constexpr int LegacyWidth = 800;
constexpr int LegacyHeight = 600;
// Its swaps wait for the display's refresh: this window paces the loop. On Wayland the
// compositor's frame callbacks pace every window (platform::windowCanBeSeen): a swap there
// that waited as well would wait for them inside Mesa, without a timeout and deaf to input.
int primarySwapInterval() {
    return platform::drawsThroughWaylandEgl() ? 0 : 1;
}

}  // namespace

ScreensaverApp::ScreensaverApp(const ScreensaverArgs* launchArgs) : args(launchArgs) {
    primary.size = &gWindowSize;
    primary.scene = firstScene();
    platform::setFailureSurface(drawsIntoHostWindow(args->mode)
                                    ? platform::FailureSurface::HostWindow
                                    : platform::FailureSurface::EveryMonitor,
                                args->hostWindow);
    glfwSetErrorCallback(onGlfwError);
    platform::chooseWindowSystem();
    platform::rememberSystemSettings();
    if (!glfwInit()) {
        platform::exitOnFailure(platform::DrawingFailure::WindowLibraryUnavailable,
                                "Failed to initialize GLFW");
        return;
    }
    if (!decideWindowSize()) return;
    openWindow();
    if (window == nullptr) return;
    // A daemon's window ignores input: the daemon decides when to stop.
    installWindowCallbacks(window, args->mode != LaunchMode::Hosted);
    glfwMakeContextCurrent(window);
    setWindowIcon(window);

    loadOpenGLEntryPoints();
    if (!prepareOpenGLCalls()) return;
    setFixedGLState(window, primarySwapInterval());
    // Full screen covers every monitor; a host's window is one window.
    if (!drawsIntoHostWindow(args->mode)) {
        otherWindows = openOtherMonitorWindows(window);
        watchMonitorChanges();
    }
}

bool ScreensaverApp::decideWindowSize() {
    if (drawsIntoHostWindow(args->mode)) {
        const auto clientSize = platform::hostWindowClientSize(args->hostWindow);
        if (!clientSize) {
            // The host's window is already gone (or never was): nothing to preview into.
            platform::exitOnFailure(platform::DrawingFailure::HostWindowGone);
            return false;
        }
        gWindowSize.set(clientSize->first, clientSize->second);
        return true;
    }
    if (platform::systemVersion() < FirstVersionWithVideoModeSize) {
        gWindowSize.set(LegacyWidth, LegacyHeight);
        return true;
    }
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (mode == nullptr) {
        platform::exitOnFailure(platform::DrawingFailure::NoWindow, "Failed to open window");
        return false;
    }
    gWindowSize.set(mode->width, mode->height);
    return true;
}

void ScreensaverApp::openWindow() {
    setOpenGLContextHints();
    glfwGetError(nullptr);  // an earlier error must not name this window's failure

    if (drawsIntoHostWindow(args->mode)) {
        window = platform::attachToHostWindow(args->hostWindow);
    } else {
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        setFullScreenWindowHints(monitor ? glfwGetVideoMode(monitor) : nullptr, glfwWindowHint);
        window = createWindowWithContext(gWindowSize.width, gWindowSize.height,
                                         glfwGetPrimaryMonitor(), nullptr);
    }
    if (window == nullptr) {
        platform::exitOnFailure(platform::windowFailureFromGlfwError(glfwGetError(nullptr)),
                                "Failed to open window");
    }
}

}  // namespace veltarion
