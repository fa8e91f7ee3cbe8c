// The fatal path and the window library: a failure after a window was asked for shuts GLFW
// down (which gives a changed display mode back), an earlier one leaves it running.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include "platform/platform.h"
#include "support/seam_recorder.h"

namespace veltarion {
namespace {

bool windowLibraryRunning() {
    glfwGetError(nullptr);  // forget older errors
    glfwGetPrimaryMonitor();
    return glfwGetError(nullptr) != GLFW_NOT_INITIALIZED;
}

TEST(FatalPath, ShutsTheWindowLibraryDownOnlyWhenAsked) {
    ASSERT_EQ(glfwInit(), GLFW_TRUE) << "needs an X display";
    fakes::SeamRecorder seams;

    platform::exitOnFailure("Failed to initialize GLFW", platform::WindowLibrary::LeaveRunning);
    EXPECT_TRUE(windowLibraryRunning());

    platform::exitOnFailure("Failed to open window", platform::WindowLibrary::ShutDown);
    EXPECT_FALSE(windowLibraryRunning());

    EXPECT_EQ(seams.boxTexts(), (std::vector<std::string>{"Debug: Failed to initialize GLFW",
                                                          "Debug: Failed to open window"}));
    EXPECT_EQ(seams.exitCodes(), (std::vector<int>{0, 0}));
}

}  // namespace
}  // namespace veltarion
