// The Linux message box and exit as the program gets them when nothing is replaced.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace veltarion::platform {
namespace {

// Unsets an environment variable for one test and puts it back afterwards.
class ScopedUnsetEnvironment {
  public:
    // The old value is copied before unsetenv, which may invalidate the pointer from getenv. The
    // name is kept as a bare pointer and must outlive the object.
    explicit ScopedUnsetEnvironment(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) {
            saved_ = value;
        }
        ::unsetenv(name);
    }
    ~ScopedUnsetEnvironment() {
        // A variable that was not set before stays unset, since there is nothing to put back.
        if (saved_) {
            ::setenv(name_, saved_->c_str(), 1);
        }
    }
    ScopedUnsetEnvironment(const ScopedUnsetEnvironment&) = delete;
    ScopedUnsetEnvironment& operator=(const ScopedUnsetEnvironment&) = delete;

  private:
    const char* name_;
    std::optional<std::string> saved_;
};

struct BoxCase {
    const char* text;
    const char* caption;
    MessageIcon icon;
    // The complete expected output, including the line end, in the order program name, caption,
    // text.
    const char* expectedLine;
};

class SystemMessageBoxWithoutDisplay : public ::testing::TestWithParam<BoxCase> {};

TEST_P(SystemMessageBoxWithoutDisplay, WritesOneLineToStandardError) {
    const ScopedUnsetEnvironment noDisplay("DISPLAY");
    // Null selects the built-in message box, so a replacement installed earlier cannot answer in
    // its place.
    setMessageBoxFunction(nullptr);
    const BoxCase& box = GetParam();

    ::testing::internal::CaptureStderr();
    showMessageBox(box.text, box.caption, box.icon);
    const std::string written = ::testing::internal::GetCapturedStderr();

    // Compared as a whole and not searched, so any additional output, such as a toolkit warning
    // about the absent display, fails the test.
    EXPECT_EQ(written, box.expectedLine);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, SystemMessageBoxWithoutDisplay,
    ::testing::Values(BoxCase{"Failed to open window", "Debug", MessageIcon::Information,
                              "Veltarion: Debug: Failed to open window\n"},
                      BoxCase{"Could not open the web site", "Error!", MessageIcon::Warning,
                              "Veltarion: Error!: Could not open the web site\n"},
                      // Library texts are shown as they are, never used as a format.
                      BoxCase{"100% %s %n done", "Error", MessageIcon::Information,
                              "Veltarion: Error: 100% %s %n done\n"}));

// Writes to stderr because that is the stream EXPECT_EXIT matches its pattern against.
void announceExitHandler() {
    std::fputs("exit handler ran\n", stderr);
}

// EXPECT_EXIT runs its statement in a child process, so the test program survives and the atexit
// registration stays in that child. The handler's text proves a normal exit: _exit would return
// the same code 7 without running it.
TEST(SystemExit, EndsWithTheCodeThroughTheNormalExitPath) {
    setExitFunction(nullptr);
    EXPECT_EXIT(
        {
            std::atexit(&announceExitHandler);
            exitProcess(7);
        },
        ::testing::ExitedWithCode(7), "exit handler ran");
    EXPECT_EXIT(exitProcess(0), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace veltarion::platform
