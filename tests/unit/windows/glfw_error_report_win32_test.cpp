// GLFW's errors that do not stop the drawing (a refused video mode) go to the debugger's
// output and the flight goes on: no box behind the full-screen window, and no ending.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include "host/window_callbacks.h"
#include "support/seam_recorder.h"

namespace veltarion {
namespace {

TEST(GlfwErrorReport, ShowsNoBoxAndEndsNothing) {
    fakes::SeamRecorder seams;
    onGlfwError(GLFW_PLATFORM_ERROR, "Win32: Failed to set video mode");
    const GLFWerrorfun previous = glfwSetErrorCallback(onGlfwError);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);  // before glfwInit: an error of GLFW's own
    glfwSetErrorCallback(previous);
    EXPECT_TRUE(seams.quiet()) << "a box, a failure screen or an exit";
}

}  // namespace
}  // namespace veltarion
