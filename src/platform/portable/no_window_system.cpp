// The window-system services for a build that has no window system libraries: the 32-bit
// Linux build of the portable code and its unit tests (VELTARION_PORTABLE_ONLY), for which
// no GTK, X11 or GLFW libraries are installed. The portable code reaches the window system
// only through these, and each behaves as it does where no display is there.
#include <string>

#include "platform/platform_detail.h"
#include "platform/standard_error.h"

namespace veltarion::platform::detail {

// As the Linux box without a display: the text goes to standard error alone.
void systemMessageBox(const char* text, const char* caption, MessageIcon /*icon*/) {
    sayOnStandardError(std::string(caption != nullptr ? caption : "") + ": " +
                       (text != nullptr ? text : ""));
}

// No window system to show a failure on: standard error has said why.
void systemFailureScreen(const FailureScreen& /*screen*/) {}

}  // namespace veltarion::platform::detail

namespace veltarion::platform {

// No window system to choose, and none whose settings could change.
void chooseWindowSystem() {}
void rememberSystemSettings() {}

}  // namespace veltarion::platform

// GLFW as it answers before glfwInit: the timer reads 0 and terminating does nothing.
extern "C" double glfwGetTime() {
    return 0.0;
}

extern "C" void glfwTerminate() {}
