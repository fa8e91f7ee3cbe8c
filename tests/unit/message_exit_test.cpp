// The message box, failure screen and exit seams: a replacement receives every call, and
// nullptr brings back the system's own function (compared by pointer, so nothing is shown or
// ended here); the fatal path shows no box.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace veltarion::platform {
namespace {

// Owns copies of both strings, so a record stays readable after the pointers handed to the
// recorder are gone.
struct RecordedBox {
    std::string text;
    std::string caption;
    MessageIcon icon;
};

std::vector<RecordedBox> gBoxes;
std::vector<FailureScreen> gScreens;
std::vector<int> gExitCodes;

void recordBox(const char* text, const char* caption, MessageIcon icon) {
    gBoxes.push_back({text, caption, icon});
}
void recordOtherBox(const char*, const char*, MessageIcon) {}
void recordExit(int exitCode) {
    gExitCodes.push_back(exitCode);
}
void recordOtherExit(int) {}
void recordScreen(const FailureScreen& screen) {
    gScreens.push_back(screen);
}
void recordOtherScreen(const FailureScreen&) {}

class MessageExitSeams : public ::testing::Test {
  protected:
    void SetUp() override {
        gBoxes.clear();
        gScreens.clear();
        gExitCodes.clear();
    }
    void TearDown() override {
        setMessageBoxFunction(nullptr);
        setFailureScreenFunction(nullptr);
        setExitFunction(nullptr);
        setFailureSurface(FailureSurface::Nothing, 0);
    }
};

TEST_F(MessageExitSeams, ReplacementReceivesTextCaptionAndIcon) {
    setMessageBoxFunction(&recordBox);
    showMessageBox("Failed to open window", "Debug", MessageIcon::Information);
    showMessageBox("Could not open the web site", "Error!", MessageIcon::Warning);

    ASSERT_EQ(gBoxes.size(), 2u);
    EXPECT_EQ(gBoxes[0].text, "Failed to open window");
    EXPECT_EQ(gBoxes[0].caption, "Debug");
    EXPECT_EQ(gBoxes[0].icon, MessageIcon::Information);
    EXPECT_EQ(gBoxes[1].text, "Could not open the web site");
    EXPECT_EQ(gBoxes[1].caption, "Error!");
    EXPECT_EQ(gBoxes[1].icon, MessageIcon::Warning);
}

TEST_F(MessageExitSeams, ReplacementExitReceivesCodeAndMayReturn) {
    setExitFunction(&recordExit);
    exitProcess(0);
    exitProcess(3);
    EXPECT_EQ(gExitCodes, (std::vector<int>{0, 3}));
}

// The surface the launch set decides the screen; the reason names the failure and carries
// the driver's words; never a box, always exit code 0 after the screen.
TEST_F(MessageExitSeams, ExitOnFailureShowsTheLaunchsFailureScreenNoBoxThenExitsWithZero) {
    setMessageBoxFunction(&recordBox);
    setFailureScreenFunction(&recordScreen);
    setExitFunction(&recordExit);

    exitOnFailure(DrawingFailure::MeshDoesNotLoad);  // before any surface was set
    setFailureSurface(FailureSurface::EveryMonitor, 0);
    exitOnFailure(DrawingFailure::OpenGLBelow2, "this driver's version is \"1.1\"");
    setFailureSurface(FailureSurface::HostWindow, 0x2a0004);
    exitOnFailure(DrawingFailure::ProgramDoesNotLink);
    exitOnFailure(DrawingFailure::HostWindowGone);

    EXPECT_TRUE(gBoxes.empty());
    ASSERT_EQ(gScreens.size(), 4u);
    EXPECT_EQ(gScreens[0].surface, FailureSurface::Nothing);
    EXPECT_EQ(gScreens[0].reason, "Scene does not load");
    EXPECT_EQ(gScreens[1].surface, FailureSurface::EveryMonitor);
    EXPECT_EQ(gScreens[1].reason, "Needs OpenGL 2.0: this driver's version is \"1.1\"");
    EXPECT_EQ(gScreens[2].surface, FailureSurface::HostWindow);
    EXPECT_EQ(gScreens[2].hostWindow, 0x2a0004u);
    EXPECT_EQ(gScreens[2].line, "Shader does not link");
    EXPECT_EQ(gScreens[3].surface, FailureSurface::Nothing);
    EXPECT_EQ(gExitCodes, (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(MessageExitSeams, SettersReturnThePreviousFunction) {
    const MessageBoxFunction systemBox = setMessageBoxFunction(&recordBox);
    EXPECT_EQ(setMessageBoxFunction(&recordOtherBox), &recordBox);
    EXPECT_EQ(setMessageBoxFunction(systemBox), &recordOtherBox);

    const ExitFunction systemExit = setExitFunction(&recordExit);
    EXPECT_EQ(setExitFunction(&recordOtherExit), &recordExit);
    EXPECT_EQ(setExitFunction(systemExit), &recordOtherExit);

    const FailureScreenFunction systemScreen = setFailureScreenFunction(&recordScreen);
    EXPECT_EQ(setFailureScreenFunction(&recordOtherScreen), &recordScreen);
    EXPECT_EQ(setFailureScreenFunction(systemScreen), &recordOtherScreen);
}

TEST_F(MessageExitSeams, NullRestoresTheSystemFunctions) {
    setMessageBoxFunction(nullptr);
    setFailureScreenFunction(nullptr);
    setExitFunction(nullptr);
    const MessageBoxFunction systemBox = setMessageBoxFunction(&recordBox);
    const FailureScreenFunction systemScreen = setFailureScreenFunction(&recordScreen);
    const ExitFunction systemExit = setExitFunction(&recordExit);
    ASSERT_NE(systemBox, nullptr);
    ASSERT_NE(systemScreen, nullptr);
    ASSERT_NE(systemExit, nullptr);
    EXPECT_NE(systemBox, &recordBox);
    EXPECT_NE(systemScreen, &recordScreen);
    EXPECT_NE(systemExit, &recordExit);

    EXPECT_EQ(setMessageBoxFunction(nullptr), &recordBox);
    EXPECT_EQ(setFailureScreenFunction(nullptr), &recordScreen);
    EXPECT_EQ(setExitFunction(nullptr), &recordExit);
    // What is installed now is the system's function again, not null and not the recorder.
    EXPECT_EQ(setMessageBoxFunction(&recordBox), systemBox);
    EXPECT_EQ(setFailureScreenFunction(&recordScreen), systemScreen);
    EXPECT_EQ(setExitFunction(&recordExit), systemExit);

    showMessageBox("after restore", "Debug", MessageIcon::Information);
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0].text, "after restore");
}

}  // namespace
}  // namespace veltarion::platform
