// The message box and exit seams: a replacement receives every call, and nullptr brings
// back the system's own function (compared by pointer, so nothing is shown or ended here).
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

// The seams take plain function pointers, which carry no state, so the recorders write to these
// globals. SetUp empties them before each test, which lets the size checks count from zero.
std::vector<RecordedBox> gBoxes;
std::vector<int> gExitCodes;

// Builds std::string from both pointers, so neither may be null here.
void recordBox(const char* text, const char* caption, MessageIcon icon) {
    gBoxes.push_back({text, caption, icon});
}
// Records nothing. It exists for its address, which differs from recordBox and so shows which
// function a setter hands back.
void recordOtherBox(const char*, const char*, MessageIcon) {}
// Unlike a real exit this returns, so the test goes on after exitProcess and can look at the
// codes.
void recordExit(int exitCode) {
    gExitCodes.push_back(exitCode);
}
void recordOtherExit(int) {}

class MessageExitSeams : public ::testing::Test {
  protected:
    void SetUp() override {
        gBoxes.clear();
        gExitCodes.clear();
    }
    // Runs even when an ASSERT ends the test body early, so no recorder stays installed for the
    // next test.
    void TearDown() override {
        setMessageBoxFunction(nullptr);
        setExitFunction(nullptr);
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

TEST_F(MessageExitSeams, ExitOnFailureShowsItsTextAsADebugBoxThenExitsWithZero) {
    setMessageBoxFunction(&recordBox);
    setExitFunction(&recordExit);
    // The first call adds one box and one 0. The second, with null text, adds no box but still a
    // 0, hence one box against two exit codes.
    exitOnFailure("Failed to load mesh", WindowLibrary::LeaveRunning);
    exitOnFailure(nullptr, WindowLibrary::LeaveRunning);  // a failure that shows nothing

    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0].text, "Failed to load mesh");
    EXPECT_EQ(gBoxes[0].caption, "Debug");
    EXPECT_EQ(gBoxes[0].icon, MessageIcon::Information);
    EXPECT_EQ(gExitCodes, (std::vector<int>{0, 0}));
}

TEST_F(MessageExitSeams, SettersReturnThePreviousFunction) {
    // Each setter returns what it replaces: the first call yields the function found at the start,
    // the second recordBox, and the third recordOtherBox while putting the first one back.
    const MessageBoxFunction systemBox = setMessageBoxFunction(&recordBox);
    EXPECT_EQ(setMessageBoxFunction(&recordOtherBox), &recordBox);
    EXPECT_EQ(setMessageBoxFunction(systemBox), &recordOtherBox);

    const ExitFunction systemExit = setExitFunction(&recordExit);
    EXPECT_EQ(setExitFunction(&recordOtherExit), &recordExit);
    EXPECT_EQ(setExitFunction(systemExit), &recordOtherExit);
}

TEST_F(MessageExitSeams, NullRestoresTheSystemFunctions) {
    // Starts from null on purpose, so that the functions the next two calls return are the ones
    // null stands for.
    setMessageBoxFunction(nullptr);
    setExitFunction(nullptr);
    const MessageBoxFunction systemBox = setMessageBoxFunction(&recordBox);
    const ExitFunction systemExit = setExitFunction(&recordExit);
    ASSERT_NE(systemBox, nullptr);
    ASSERT_NE(systemExit, nullptr);
    EXPECT_NE(systemBox, &recordBox);
    EXPECT_NE(systemExit, &recordExit);

    EXPECT_EQ(setMessageBoxFunction(nullptr), &recordBox);
    EXPECT_EQ(setExitFunction(nullptr), &recordExit);
    // What is installed now is the system's function again, not null and not the recorder.
    EXPECT_EQ(setMessageBoxFunction(&recordBox), systemBox);
    EXPECT_EQ(setExitFunction(&recordExit), systemExit);

    // recordBox was installed again just above, so this box is recorded and not shown.
    showMessageBox("after restore", "Debug", MessageIcon::Information);
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0].text, "after restore");
}

}  // namespace
}  // namespace veltarion::platform
