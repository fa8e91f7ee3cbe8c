// The application object of every launch that draws: window, context, callbacks.
#pragma once

#include <memory>
#include <vector>

#include "host/screensaver_args.h"
#include "host/screensaver_window.h"

struct GLFWwindow;

namespace veltarion {

class ScreensaverApp {
  public:
    // Initialises GLFW, decides the window size, opens the full-screen window or adopts the
    // host's preview window, installs the callbacks, loads the OpenGL entry points and sets
    // the fixed OpenGL state. On failure it shows why and ends the process with code 0.
    explicit ScreensaverApp(const ScreensaverArgs* launchArgs);

    // The full-screen window on the primary monitor, or the one in the host's window: drawn
    // at gWindowSize, with the first scene.
    ScreensaverWindow primary;
    // The primary window's handle; never null once the constructor has returned (unless a
    // test replaced process exit).
    GLFWwindow*& window = primary.window;
    const ScreensaverArgs* args = nullptr;
    // Full screen: one window on every other monitor that could be opened.
    std::vector<std::unique_ptr<ScreensaverWindow>> otherWindows;

  private:
    bool decideWindowSize();
    void openWindow();
};

extern ScreensaverApp* gScreensaverApp;

}  // namespace veltarion
