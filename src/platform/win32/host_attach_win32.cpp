// Preview: the host's window handle arrives as a number on the command line; GLFW adopts it.
#include "platform/platform.h"

#include "glfw_attach.h"
#include "platform/win32/host_window_win32.h"

namespace veltarion::platform {

GLFWwindow* attachToHostWindow(HostWindowHandle host) {
    return glfwAttachWin32Window(hostWindowFromNumber(host), nullptr);
}

}  // namespace veltarion::platform
