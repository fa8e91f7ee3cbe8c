#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host/command_line.h"
#include "host/screensaver_args.h"

namespace veltarion {
namespace {

struct ParseCase {
    const char* commandLine;
    LaunchMode mode;
    std::uint32_t hostWindow;
};

class ParseTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, GivesModeAndHandle) {
    const ParseCase& c = GetParam();
    const ScreensaverArgs args(c.commandLine);
    EXPECT_EQ(args.mode, c.mode) << '"' << c.commandLine << '"';
    EXPECT_EQ(args.hostWindow, c.hostWindow) << '"' << c.commandLine << '"';
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, ParseTable,
    ::testing::Values(
        ParseCase{"", LaunchMode::None, 0}, ParseCase{"/s", LaunchMode::Screensaver, 0},
        ParseCase{"/p 123", LaunchMode::Preview, 123},
        ParseCase{"/p:123", LaunchMode::Preview, 123},
        ParseCase{"/c:456", LaunchMode::Configure, 456}, ParseCase{"/c", LaunchMode::Configure, 0},
        ParseCase{"/S", LaunchMode::None, 0}, ParseCase{"-s", LaunchMode::None, 0},
        ParseCase{"/s /p 77", LaunchMode::Preview, 77},
        ParseCase{"/p 77 /x 88", LaunchMode::Preview, 88}, ParseCase{"/p", LaunchMode::Preview, 0},
        ParseCase{"x /p", LaunchMode::Preview, 0}, ParseCase{"/p ", LaunchMode::Preview, 0},
        // An unknown switch before any known one reads nothing.
        ParseCase{"/x 5", LaunchMode::None, 0},
        // Leading white space and a sign are taken; digits stop at the first non-digit.
        ParseCase{"/p   \t42abc", LaunchMode::Preview, 42},
        ParseCase{"/p +9", LaunchMode::Preview, 9},
        ParseCase{"/p -1", LaunchMode::Preview, 0xFFFFFFFFu},
        ParseCase{"/p abc", LaunchMode::Preview, 0},
        // The separator is skipped whatever it is, even a digit.
        ParseCase{"/p1234", LaunchMode::Preview, 234},
        // Capital P is not a switch but, with a mode already set, its number is read.
        ParseCase{"/s /P 5", LaunchMode::Screensaver, 5},
        // A trailing slash after a switch resets the handle.
        ParseCase{"/p 7 /", LaunchMode::Preview, 0},
        // Numbers that do not fit 32 bits saturate like a 32-bit strtol.
        ParseCase{"/p 4294967296", LaunchMode::Preview, 2147483647u},
        ParseCase{"/p 99999999999999999999999999", LaunchMode::Preview, 2147483647u},
        ParseCase{"/p -99999999999999999999", LaunchMode::Preview, 0x80000000u},
        ParseCase{"/p 2147483647", LaunchMode::Preview, 2147483647u}));

TEST(ParseBoundedText, ReadsNothingPastTheEnd) {
    // The text ends right after "/p 1"; the digits behind it must not be read.
    const std::string backing = "/p 1234";
    const ScreensaverArgs args = ScreensaverArgs::parse(std::string_view(backing).substr(0, 4));
    EXPECT_EQ(args.mode, LaunchMode::Preview);
    EXPECT_EQ(args.hostWindow, 1u);

    const ScreensaverArgs cut = ScreensaverArgs::parse(std::string_view(backing).substr(0, 2));
    EXPECT_EQ(cut.hostWindow, 0u);
}

TEST(ParseNull, CountsAsEmpty) {
    const ScreensaverArgs args(nullptr);
    EXPECT_EQ(args.mode, LaunchMode::None);
    EXPECT_EQ(args.hostWindow, 0u);
}

TEST(JoinCommandLine, JoinsLikeTheWindowsShell) {
    const char* plain[] = {"veltarion", "/p", "123"};
    EXPECT_EQ(joinCommandLine(3, plain), "/p 123");
    const char* none[] = {"veltarion"};
    EXPECT_EQ(joinCommandLine(1, none), "");
    const char* spaced[] = {"veltarion", "/c", "a b", ""};
    EXPECT_EQ(joinCommandLine(4, spaced), "/c \"a b\" \"\"");
    // The joined text parses as the Windows command line would.
    EXPECT_EQ(ScreensaverArgs(joinCommandLine(3, plain).c_str()).hostWindow, 123u);
}

}  // namespace
}  // namespace veltarion
