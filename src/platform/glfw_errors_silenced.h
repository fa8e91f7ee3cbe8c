// GLFW's error callback unhooked for a span: for calls whose failure the caller handles from
// their results, and whose error text would only be noise (asking an uninitialised GLFW, a
// context tried first with robustness, a monitor that cannot be used). Whatever callback was
// hooked before comes back when the guard ends, also when spans nest.
#pragma once

#include <GLFW/glfw3.h>

namespace veltarion::platform {

class GlfwErrorsSilenced {
  public:
    GlfwErrorsSilenced() : hooked_(glfwSetErrorCallback(nullptr)) {}
    ~GlfwErrorsSilenced() { glfwSetErrorCallback(hooked_); }
    GlfwErrorsSilenced(const GlfwErrorsSilenced&) = delete;
    GlfwErrorsSilenced& operator=(const GlfwErrorsSilenced&) = delete;

  private:
    GLFWerrorfun hooked_;
};

}  // namespace veltarion::platform
