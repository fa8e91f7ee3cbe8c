#include "platform/x11/window_system/glfw_attach_x11.h"
#include "platform/platform.h"

namespace veltarion::platform {

GLFWwindow* attachToHostWindow(HostWindowHandle host) {
    return glfwAttachX11Window(host, nullptr);
}

}  // namespace veltarion::platform
