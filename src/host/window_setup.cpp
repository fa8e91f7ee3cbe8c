/*
 * Gives a window its callbacks, icon and fixed drawing state.
 */
#include "host/window_setup.h"

#include <GLFW/glfw3.h>

#include <vector>

#include "gl/entry_points.h"
#include "host/window_callbacks.h"
#include "host/window_icon.h"

namespace veltarion {

void installWindowCallbacks(GLFWwindow* window, bool endOnInput) {
    glfwSetFramebufferSizeCallback(window, onFramebufferSize);
    // The size asked for is in window units: what the window really holds is read back.
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    // Called by hand because GLFW reports only later size changes; the drawing size is thus set
    // before the first frame.
    onFramebufferSize(window, width, height);
    if (!endOnInput) return;
    glfwSetKeyCallback(window, onKey);
    glfwSetMouseButtonCallback(window, onMouseButton);
}

void setWindowIcon(GLFWwindow* window) {
    const std::vector<unsigned char> iconPixels = buildWindowIconPixels();
    // GLFW copies the pixels during the call and does not modify them, so the cast is harmless and
    // the vector may end here.
    GLFWimage icon{WindowIconSize, WindowIconSize, const_cast<unsigned char*>(iconPixels.data())};
    glfwSetWindowIcon(window, 1, &icon);
}

void setFixedGLState(GLFWwindow* window, int swapInterval) {
    gl::glCullFace(GL_BACK);
    gl::glFrontFace(GL_CW);
    gl::glDisable(GL_MULTISAMPLE);
    gl::glDisable(GL_LINE_SMOOTH);
    gl::glDisable(GL_POLYGON_SMOOTH);
    // Acts on the current context, not on `window`, so the two must match.
    glfwSwapInterval(swapInterval);
    glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);
}

}  // namespace veltarion
