// The application object of every launch that draws: window, context, callbacks.
#pragma once

#include <memory>
#include <vector>

#include "host/monitor_windows.h"
#include "host/screensaver_args.h"

struct GLFWwindow;

namespace veltarion {

class ScreensaverApp {
  public:
    // Initialises GLFW, decides the window size, opens the full-screen window or adopts the
    // host's preview window, installs the callbacks, loads the OpenGL entry points and sets
    // the fixed OpenGL state. On failure it shows why and ends the process with code 0.
    explicit ScreensaverApp(const ScreensaverArgs* launchArgs);

    // Never null once the constructor has returned (unless a test replaced process exit).
    GLFWwindow* window = nullptr;
    const ScreensaverArgs* args = nullptr;
    // Full screen: one window on every other monitor that could be opened.
    std::vector<std::unique_ptr<MonitorWindow>> otherWindows;

  private:
    bool decideWindowSize();
    void openWindow();
};

extern ScreensaverApp* gScreensaverApp;

}  // namespace veltarion
