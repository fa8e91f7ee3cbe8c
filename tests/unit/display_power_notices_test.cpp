// Which of Windows' display power notifications the screensaver registers for, and which one
// says whether its display is off: the console's or the session's display state from Windows
// 8 on, the monitor's power on Windows 7.
#include <gtest/gtest.h>

#include <vector>

#include "platform/display_power_notices.h"

namespace veltarion::platform {
namespace {

constexpr int Windows7 = 61;
constexpr int Windows8 = 62;
constexpr int Windows10 = 100;

using Notices = std::vector<DisplayNotice>;

TEST(DisplayPowerNotices, Windows8AndLaterGiveTheConsolesAndTheSessionsDisplayState) {
    EXPECT_EQ(displayNoticesFor(Windows7), Notices{DisplayNotice::MonitorPowerOn});
    EXPECT_EQ(displayNoticesFor(60), Notices{DisplayNotice::MonitorPowerOn});  // Vista
    for (const int version : {Windows8, 63, Windows10}) {
        EXPECT_EQ(displayNoticesFor(version), (Notices{DisplayNotice::ConsoleDisplayState,
                                                       DisplayNotice::SessionDisplayStatus}))
            << version;
    }
}

TEST(DisplayPowerNotices, TheConsolesStateSpeaksOnTheConsoleAndTheSessionsElsewhere) {
    DisplayPowerState state;
    // Nothing heard yet: lit.
    EXPECT_FALSE(state.displayOff(Windows10, true));
    EXPECT_FALSE(state.displayOff(Windows10, false));

    // The console's display goes off: a session on the console stops drawing; one beside it
    // (a remote desktop, a user switched away) follows its own display.
    state.note(DisplayNotice::ConsoleDisplayState, 0);
    EXPECT_TRUE(state.displayOff(Windows10, true));
    EXPECT_FALSE(state.displayOff(Windows10, false));
    state.note(DisplayNotice::SessionDisplayStatus, 0);
    EXPECT_TRUE(state.displayOff(Windows10, false));
    state.note(DisplayNotice::SessionDisplayStatus, 2);  // dimmed: still seen
    EXPECT_FALSE(state.displayOff(Windows10, false));
    state.note(DisplayNotice::ConsoleDisplayState, 1);
    EXPECT_FALSE(state.displayOff(Windows10, true));
}

TEST(DisplayPowerNotices, BeforeWindows8TheMonitorsPowerSpeaksForEverySession) {
    DisplayPowerState state;
    state.note(DisplayNotice::MonitorPowerOn, 0);
    EXPECT_TRUE(state.displayOff(Windows7, true));
    EXPECT_TRUE(state.displayOff(Windows7, false));
    // What a later Windows would report does not count there.
    state.note(DisplayNotice::MonitorPowerOn, 1);
    state.note(DisplayNotice::ConsoleDisplayState, 0);
    EXPECT_FALSE(state.displayOff(Windows7, true));
}

}  // namespace
}  // namespace veltarion::platform
