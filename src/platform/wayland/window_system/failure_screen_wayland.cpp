// The Wayland program hands the launches it cannot open a window for back to the X11 program
// before it draws (wayland/x11_handback.h). What fails after that shows nothing on its own:
// the reason is on standard error, and the process ends with code 0 as every way of ending
// does; a box would sit over a full-screen launch.
#include <GLFW/glfw3.h>

#include "platform/platform_detail.h"

namespace veltarion::platform::detail {

void systemFailureScreen(const FailureScreen& /*screen*/) {
    glfwTerminate();
}

}  // namespace veltarion::platform::detail
