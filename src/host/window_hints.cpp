/*
 * Passes window hints through a given setter and checks that a video mode has a positive size.
 */
#include "host/window_hints.h"

#include <GLFW/glfw3.h>

namespace veltarion {

void setFullScreenWindowHints(const GLFWvidmode* currentMode, WindowHintSetter setHint) {
    // Without a mode, GLFW chooses the refresh rate.
    setHint(GLFW_REFRESH_RATE, currentMode != nullptr ? currentMode->refreshRate : GLFW_DONT_CARE);
    setHint(GLFW_AUTO_ICONIFY, GLFW_FALSE);
}

bool isUsableVideoMode(const GLFWvidmode* currentMode) {
    return currentMode != nullptr && currentMode->width > 0 && currentMode->height > 0;
}

}  // namespace veltarion
