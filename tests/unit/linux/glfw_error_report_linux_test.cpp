// GLFW's errors that do not stop the drawing (a refused video mode, an icon the platform
// lacks) are reported on standard error in the notice's form and the flight goes on: no box,
// which would hide behind the full-screen window or sit over a host's window, and no ending.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <string>

#include "host/window_callbacks.h"
#include "support/seam_recorder.h"

namespace veltarion {
namespace {

TEST(GlfwErrorReport, GoesToStandardErrorWithNoBoxAndEndsNothing) {
    fakes::SeamRecorder seams;
    ::testing::internal::CaptureStderr();
    onGlfwError(GLFW_PLATFORM_ERROR, "X11: Failed to set the video mode");
    // Through GLFW itself: asked before it started, it reports an error of its own.
    const GLFWerrorfun previous = glfwSetErrorCallback(onGlfwError);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    glfwSetErrorCallback(previous);
    const std::string written = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(written,
              "Veltarion: Error: X11: Failed to set the video mode\n"
              "Veltarion: Error: The GLFW library is not initialized\n");
    EXPECT_TRUE(seams.quiet()) << "a box, a failure screen or an exit";
}

}  // namespace
}  // namespace veltarion
