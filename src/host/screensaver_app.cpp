#include "host/screensaver_app.h"

#include <GLFW/glfw3.h>

#include "gl/entry_points.h"
#include "host/gl_loader.h"
#include "host/window_callbacks.h"
#include "host/window_hints.h"
#include "host/window_icon.h"
#include "host/window_size.h"
#include "platform/platform.h"

namespace veltarion {

ScreensaverApp* gScreensaverApp = nullptr;
WindowSize gWindowSize;

namespace {

constexpr int kFirstVersionWithVideoModeSize = 60;  // Windows Vista
constexpr int kLegacyWidth = 800;
constexpr int kLegacyHeight = 600;
constexpr int kIconSide = 64;

void debugBox(const char* text) {
    platform::showMessageBox(text, "Debug", platform::MessageIcon::Information);
}

}  // namespace

ScreensaverApp::ScreensaverApp(const ScreensaverArgs* launchArgs) : args(launchArgs) {
    glfwSetErrorCallback(onGlfwError);
    if (!glfwInit()) {
        debugBox("Failed to initialize GLFW");
        platform::exitProcess(0);
        return;
    }
    if (!decideWindowSize()) return;
    openWindow();
    if (window == nullptr) return;
    installCallbacks();
    glfwMakeContextCurrent(window);

    const std::vector<unsigned char> iconPixels = buildWindowIconPixels();
    GLFWimage icon{kIconSide, kIconSide, const_cast<unsigned char*>(iconPixels.data())};
    glfwSetWindowIcon(window, 1, &icon);

    loadOpenGLEntryPoints();
    if (!checkRequiredEntryPoints()) return;
    setFixedGLState(window);
}

bool ScreensaverApp::decideWindowSize() {
    if (drawsIntoHostWindow(args->mode)) {
        const auto clientSize = platform::hostWindowClientSize(args->hostWindow);
        if (!clientSize) {
            // The host's window is already gone (or never was): nothing to preview into.
            glfwTerminate();
            platform::exitProcess(0);
            return false;
        }
        gWindowSize.set(clientSize->first, clientSize->second);
        return true;
    }
    if (platform::systemVersion() < kFirstVersionWithVideoModeSize) {
        gWindowSize.set(kLegacyWidth, kLegacyHeight);
        return true;
    }
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (mode == nullptr) {
        debugBox("Failed to open window");
        glfwTerminate();
        platform::exitProcess(0);
        return false;
    }
    gWindowSize.set(mode->width, mode->height);
    return true;
}

void ScreensaverApp::openWindow() {
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_CONTEXT_ROBUSTNESS, GLFW_LOSE_CONTEXT_ON_RESET);
    glfwWindowHint(GLFW_SAMPLES, 0);
    glfwWindowHint(GLFW_STEREO, GLFW_FALSE);

    if (drawsIntoHostWindow(args->mode)) {
        window = platform::attachToHostWindow(args->hostWindow);
    } else {
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        setFullScreenWindowHints(monitor ? glfwGetVideoMode(monitor) : nullptr, glfwWindowHint);
        window = glfwCreateWindow(gWindowSize.width, gWindowSize.height, "Veltarion",
                                  glfwGetPrimaryMonitor(), nullptr);
    }
    if (window == nullptr) {
        debugBox("Failed to open window");
        glfwTerminate();
        platform::exitProcess(0);
    }
}

void ScreensaverApp::installCallbacks() {
    glfwSetWindowSizeCallback(window, onWindowSize);
    if (args->mode == LaunchMode::Hosted) return;  // the daemon decides when to stop
    glfwSetKeyCallback(window, onKey);
    glfwSetMouseButtonCallback(window, onMouseButton);
}

void ScreensaverApp::setFixedGLState(GLFWwindow* appWindow) {
    gl::glCullFace(GL_BACK);
    gl::glFrontFace(GL_CW);
    gl::glDisable(GL_MULTISAMPLE);
    gl::glDisable(GL_LINE_SMOOTH);
    gl::glDisable(GL_POLYGON_SMOOTH);
    glfwSwapInterval(1);
    glfwSetInputMode(appWindow, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);
}

}  // namespace veltarion
