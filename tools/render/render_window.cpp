/*
 * Opens and closes the one GLFW window that the tool draws into. Opening runs in a fixed order:
 * library, hints, window, current context, entry points, size check. A failure after glfwInit
 * succeeds shuts GLFW down again before null is returned, so the caller closes only a window it
 * received.
 */
#include "render_window.h"

#include <GLFW/glfw3.h>

#include <cstdio>

#include "gl/context_hints.h"
#include "gl/gl_loader.h"
#include "scene/window_size.h"

namespace veltarion::tools {

namespace {
void printError(int code, const char* description) {
    std::fprintf(stderr, "GLFW error %d: %s\n", code, description);
}
}  // namespace

GLFWwindow* openRenderWindow(int width, int height, const char* title) {
    // GLFW allows this before glfwInit, so errors from the initialisation itself are printed too.
    glfwSetErrorCallback(printError);
    if (glfwInit() != GLFW_TRUE) {
        std::fprintf(stderr, "cannot initialise GLFW (is there an X display?)\n");
        return nullptr;
    }
    // Hints affect only windows created later, and glfwInit resets them, so they belong between
    // the two calls.
    setOpenGLContextHints();
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(width, height, title, nullptr, nullptr);
    if (window == nullptr) {
        std::fprintf(stderr, "cannot open a %d x %d window\n", width, height);
        glfwTerminate();
        return nullptr;
    }
    // The swap interval applies to the current context, so this must come first.
    glfwMakeContextCurrent(window);
    glfwSwapInterval(0);
    loadOpenGLEntryPoints();
    if (!prepareOpenGLCalls()) {
        closeRenderWindow(window);
        return nullptr;
    }
    // The pixels drawn are those of the drawable, which a screen smaller than the request
    // may have shrunk.
    int drawableWidth = 0;
    int drawableHeight = 0;
    glfwGetFramebufferSize(window, &drawableWidth, &drawableHeight);
    if (drawableWidth != width || drawableHeight != height) {
        std::fprintf(stderr, "asked for %d x %d, got %d x %d\n", width, height, drawableWidth,
                     drawableHeight);
        closeRenderWindow(window);
        return nullptr;
    }
    gWindowSize.set(drawableWidth, drawableHeight);
    return window;
}

// Terminating ends GLFW for the whole process, so another window needs openRenderWindow again.
void closeRenderWindow(GLFWwindow* window) {
    glfwDestroyWindow(window);
    glfwTerminate();
}

}  // namespace veltarion::tools
