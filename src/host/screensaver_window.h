// One window the flight is drawn into, the primary one or one on another monitor, with what is
// its own: its handle, the size its frames are drawn at, and its scene.
#pragma once

#include "scene/window_size.h"

struct GLFWwindow;

namespace veltarion {

struct SceneVariables;

class ScreensaverWindow {
  public:
    ScreensaverWindow() = default;
    // The size points into the record itself.
    ScreensaverWindow(const ScreensaverWindow&) = delete;
    ScreensaverWindow& operator=(const ScreensaverWindow&) = delete;

    GLFWwindow* window = nullptr;
    // What its frames are drawn at, in pixels, written by its framebuffer-size callback (named
    // by the window's user pointer): a size of its own, or for the primary window gWindowSize.
    WindowSize* size = &ownSize;
    // Its scene, once the main loop has built it; the primary window's is the first scene.
    SceneVariables* scene = nullptr;

  private:
    WindowSize ownSize;
};

// Makes the window's context current together with its scene: the next frame is drawn there.
void makeWindowCurrent(const ScreensaverWindow& window);

}  // namespace veltarion
