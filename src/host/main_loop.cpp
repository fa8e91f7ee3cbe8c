#include "host/main_loop.h"

#include <GLFW/glfw3.h>

#include "host/screensaver_app.h"
#include "host/screensaver_args.h"
#include "platform/platform.h"
#include "scene/scene.h"

namespace veltarion {

void frameTick() {
    // Seconds since glfwInit, never reset; single precision as the shader takes it.
    const float seconds = static_cast<float>(glfwGetTime());
    setSceneTime(seconds);
    renderFrame();
}

void runMainLoop() {
    GLFWwindow* window = gScreensaverApp->window;
    const ScreensaverArgs& args = *gScreensaverArgs;
    setupScene();
    for (;;) {
        frameTick();
        glfwSwapBuffers(window);  // paced by the swap interval of 1
        glfwPollEvents();         // key and button callbacks may end the process here
        const bool closeRequested = glfwWindowShouldClose(window) != 0;
        if (drawsIntoHostWindow(args.mode) && !platform::hostWindowUsable(args.hostWindow)) {
            return;
        }
        if (closeRequested || platform::endRequested()) return;
    }
}

}  // namespace veltarion
