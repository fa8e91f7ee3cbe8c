// What a failure that stops the flight shows: never a box; the screen follows where the
// launch draws, and the preview's line names the failure in a few words.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <string>

#include "platform/drawing_failure.h"

namespace veltarion::platform {
namespace {

TEST(DrawingFailure, GlfwsErrorNamesAMissingOpenGL2ContextApartFromOtherWindowFailures) {
    EXPECT_EQ(windowFailureFromGlfwError(GLFW_VERSION_UNAVAILABLE),
              DrawingFailure::NoOpenGL2Context);
    EXPECT_EQ(windowFailureFromGlfwError(GLFW_API_UNAVAILABLE), DrawingFailure::NoOpenGL2Context);
    EXPECT_EQ(windowFailureFromGlfwError(GLFW_FORMAT_UNAVAILABLE),
              DrawingFailure::NoOpenGL2Context);
    EXPECT_EQ(windowFailureFromGlfwError(GLFW_PLATFORM_ERROR), DrawingFailure::NoWindow);
    EXPECT_EQ(windowFailureFromGlfwError(GLFW_OUT_OF_MEMORY), DrawingFailure::NoWindow);
    EXPECT_EQ(windowFailureFromGlfwError(GLFW_NO_ERROR), DrawingFailure::NoWindow);
}

struct LineCase {
    DrawingFailure failure;
    const char* line;
};

class PreviewLine : public ::testing::TestWithParam<LineCase> {};

// Short enough for a 152-pixel preview, each saying why in words a user can act on.
TEST_P(PreviewLine, NamesTheFailureShortly) {
    const LineCase& c = GetParam();
    EXPECT_STREQ(previewLineFor(c.failure), c.line);
    EXPECT_LE(std::string(c.line).size(), 24u);
    const FailureScreen screen = failureScreenFor(c.failure, FailureSurface::HostWindow, 77);
    EXPECT_EQ(screen.surface, FailureSurface::HostWindow);
    EXPECT_EQ(screen.hostWindow, 77u);
    EXPECT_EQ(screen.line, c.line);
}

INSTANTIATE_TEST_SUITE_P(
    EveryFailureThatStopsDrawing, PreviewLine,
    ::testing::Values(LineCase{DrawingFailure::WindowLibraryUnavailable, "Cannot open a window"},
                      LineCase{DrawingFailure::NoWindow, "Cannot open a window"},
                      LineCase{DrawingFailure::NoOpenGL2Context, "Needs OpenGL 2.0"},
                      LineCase{DrawingFailure::OpenGLBelow2, "Needs OpenGL 2.0"},
                      LineCase{DrawingFailure::MissingEntryPoint, "OpenGL driver incomplete"},
                      LineCase{DrawingFailure::ShaderDoesNotCompile, "Shader does not compile"},
                      LineCase{DrawingFailure::ProgramDoesNotLink, "Shader does not link"},
                      LineCase{DrawingFailure::MeshDoesNotLoad, "Scene does not load"}));

TEST(DrawingFailure, FullScreenFailuresCoverTheMonitorsWithoutALine) {
    for (const DrawingFailure failure :
         {DrawingFailure::WindowLibraryUnavailable, DrawingFailure::NoOpenGL2Context,
          DrawingFailure::ShaderDoesNotCompile, DrawingFailure::MeshDoesNotLoad}) {
        const FailureScreen screen = failureScreenFor(failure, FailureSurface::EveryMonitor, 77);
        EXPECT_EQ(screen.surface, FailureSurface::EveryMonitor);
        EXPECT_TRUE(screen.line.empty());
    }
}

TEST(DrawingFailure, NothingIsShownWhereNothingWasAskedForOrTheHostWindowIsGone) {
    EXPECT_EQ(failureScreenFor(DrawingFailure::OpenGLBelow2, FailureSurface::Nothing, 0).surface,
              FailureSurface::Nothing);
    for (const FailureSurface surface :
         {FailureSurface::EveryMonitor, FailureSurface::HostWindow}) {
        const FailureScreen screen = failureScreenFor(DrawingFailure::HostWindowGone, surface, 77);
        EXPECT_EQ(screen.surface, FailureSurface::Nothing);
        EXPECT_TRUE(screen.line.empty());
    }
}

TEST(DrawingFailure, TheNoticeIsTheLineWithTheDriversWordsAfterIt) {
    EXPECT_EQ(failureNoticeFor(DrawingFailure::OpenGLBelow2, "this driver's version is \"1.1\""),
              "Needs OpenGL 2.0: this driver's version is \"1.1\"");
    EXPECT_EQ(failureNoticeFor(DrawingFailure::MeshDoesNotLoad, ""), "Scene does not load");
}

}  // namespace
}  // namespace veltarion::platform
