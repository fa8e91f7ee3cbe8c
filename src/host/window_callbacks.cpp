#include "host/window_callbacks.h"

#include <GLFW/glfw3.h>

#include <string>

#include "platform/platform.h"
#include "scene/window_size.h"

namespace veltarion {

// Never a box: over a full-screen window nobody could answer it. What stops the drawing
// ends through platform::exitOnFailure where GLFW's call fails.
void onGlfwError(int /*errorCode*/, const char* description) {
    platform::reportNotice((std::string("Error: ") + (description ? description : "")).c_str());
}

// Sizes in pixels: on a scaled output (Wayland) the window's own size is in the compositor's
// units, a fraction of the pixels its framebuffer holds.
void onFramebufferSize(GLFWwindow* window, int width, int height) {
    // The windows on other monitors carry their own size; the primary one's is gWindowSize.
    auto* size = static_cast<WindowSize*>(glfwGetWindowUserPointer(window));
    (size != nullptr ? *size : gWindowSize).set(width, height);
}

// Any key or button event ends the screensaver at once: press, repeat or release alike.
void onKey(GLFWwindow* /*window*/, int /*key*/, int /*scancode*/, int /*action*/,
           int /*modifiers*/) {
    platform::exitProcess(0);
}

void onMouseButton(GLFWwindow* /*window*/, int /*button*/, int /*action*/, int /*modifiers*/) {
    platform::exitProcess(0);
}

}  // namespace veltarion
