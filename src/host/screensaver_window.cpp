#include "host/screensaver_window.h"

#include <GLFW/glfw3.h>

#include "scene/scene.h"

namespace veltarion {

void makeWindowCurrent(const ScreensaverWindow& window) {
    glfwMakeContextCurrent(window.window);
    makeSceneCurrent(window.scene);
}

}  // namespace veltarion
