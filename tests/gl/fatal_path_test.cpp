// The fatal path and the window library: the system's failure screen shuts GLFW down before
// it shows anything (which gives a changed display mode back); a replaced screen, as tests
// use, leaves it running. No box either way.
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

TEST(FatalPath, TheSystemsFailureScreenShutsTheWindowLibraryDown) {
    ASSERT_EQ(glfwInit(), GLFW_TRUE) << "needs an X display";
    fakes::SeamRecorder seams;

    platform::exitOnFailure(platform::DrawingFailure::NoWindow, "Failed to open window");
    EXPECT_TRUE(windowLibraryRunning());

    // Nowhere to show it: the system's screen shows nothing and returns at once.
    platform::setFailureSurface(platform::FailureSurface::Nothing, 0);
    platform::setFailureScreenFunction(nullptr);
    platform::exitOnFailure(platform::DrawingFailure::NoOpenGL2Context, "Failed to open window");
    EXPECT_FALSE(windowLibraryRunning());

    EXPECT_TRUE(seams.boxes().empty());
    EXPECT_EQ(seams.screenReasons(),
              std::vector<std::string>{"Cannot open a window: Failed to open window"});
    EXPECT_EQ(seams.exitCodes(), (std::vector<int>{0, 0}));
}

}  // namespace
}  // namespace veltarion
