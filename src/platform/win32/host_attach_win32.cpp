// Preview: the host's window handle arrives as a number on the command line; GLFW adopts it.
#include "platform/platform.h"

#include "glfw_attach.h"

namespace veltarion::platform {

GLFWwindow* attachToHostWindow(HostWindowHandle host) {
    return glfwAttachWin32Window(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(host)),
                                 nullptr);
}

}  // namespace veltarion::platform
