// The screensaver-hack switches: which window a launch draws into, and the one line a bad
// value gets. Command lines without them stay with the Windows-style parser.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/hosted_launch.h"

namespace veltarion {
namespace {

using Kind = HostedLaunch::Kind;

struct Case {
    std::vector<const char*> arguments;
    const char* variable;  // XSCREENSAVER_WINDOW, null when unset
    Kind kind;
    std::uint32_t window;
    const char* problem;  // a part of the line, for Invalid
};

TEST(HostedLaunch, SwitchesAndValues) {
    const Case cases[] = {
        {{}, nullptr, Kind::NotHosted, 0, ""},
        {{"/s"}, "0x400007", Kind::NotHosted, 0, ""},
        {{"/p", "77"}, nullptr, Kind::NotHosted, 0, ""},
        {{"-s"}, "0x400007", Kind::NotHosted, 0, ""},
        {{"---root"}, "0x400007", Kind::NotHosted, 0, ""},
        {{"-root"}, "0x400007", Kind::Window, 0x400007, ""},
        {{"--root"}, "0X4A0001", Kind::Window, 0x4A0001, ""},
        {{"--root"}, "4194311", Kind::Window, 4194311, ""},
        {{"--root"}, nullptr, Kind::FullScreen, 0, ""},
        {{"--root"}, "", Kind::Invalid, 0, "XSCREENSAVER_WINDOW \"\" is not a window id"},
        {{"--root"}, "garbage", Kind::Invalid, 0, "XSCREENSAVER_WINDOW \"garbage\""},
        {{"--root"}, "0x", Kind::Invalid, 0, "is not a window id"},
        {{"--root"}, "12ab", Kind::Invalid, 0, "is not a window id"},
        {{"--root"}, " 12", Kind::Invalid, 0, "is not a window id"},
        {{"--root"}, "-12", Kind::Invalid, 0, "is not a window id"},
        {{"--root"}, "0", Kind::Invalid, 0, "is not a window id"},
        {{"--root"}, "4294967296", Kind::Invalid, 0, "is not a window id"},
        {{"--root"}, "4294967295", Kind::Window, 4294967295u, ""},
        {{"-window-id", "0x1e00003"}, nullptr, Kind::Window, 0x1e00003, ""},
        {{"--window-id", "31457283"}, "0x400007", Kind::Window, 31457283, ""},
        {{"-fps", "--window-id", "5", "-install"}, nullptr, Kind::Window, 5, ""},
        {{"--window-id"}, nullptr, Kind::Invalid, 0, "--window-id needs a window id"},
        {{"-window-id", "abc"}, nullptr, Kind::Invalid, 0, "-window-id \"abc\" is not a window id"},
        {{"--window-id", "7", "--root"}, "0x9", Kind::Window, 9, ""},
        {{"--root", "--window-id", "7"}, "0x9", Kind::Window, 7, ""},
    };
    for (const Case& row : cases) {
        std::string described;
        for (const char* argument : row.arguments) described += std::string(argument) + " ";
        described += row.variable ? std::string("XSCREENSAVER_WINDOW=") + row.variable : "unset";

        const HostedLaunch launch = parseHostedLaunch(row.arguments, row.variable);
        EXPECT_EQ(launch.kind, row.kind) << described;
        EXPECT_EQ(launch.window, row.window) << described;
        if (row.kind == Kind::Invalid) {
            EXPECT_NE(launch.problem.find(row.problem), std::string::npos)
                << described << " -> " << launch.problem;
        } else {
            EXPECT_TRUE(launch.problem.empty()) << described;
        }
    }
}

}  // namespace
}  // namespace veltarion
