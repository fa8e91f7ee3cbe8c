// The display's power as the main loop sees it on X11: asleep in standby, suspend or off,
// lit where the server has no DPMS, and read at most once a second. Xvfb and the dummy X.Org
// driver have no DPMS, so the readings here are scripted. Also the note of a SIGCONT.
#include <csignal>
#include <optional>

#include <gtest/gtest.h>

#include "platform/posix/continue_signal.h"
#include "platform/x11/window_system/display_power_watch.h"

namespace veltarion::platform {
namespace {

using x11::DisplayPower;
using x11::DisplayPowerWatch;

struct ScriptedDisplay {
    static inline std::optional<DisplayPower> power;
    static inline int reads = 0;
    static inline double seconds = 0.0;
    static std::optional<DisplayPower> read() {
        ++reads;
        return power;
    }
    static double clock() { return seconds; }
    static void reset(std::optional<DisplayPower> start) {
        power = start;
        reads = 0;
        seconds = 100.0;
    }
};

TEST(DisplayPowerWatch, OnlyALitOrUnknownDisplayCountsAsLit) {
    const struct {
        std::optional<DisplayPower> power;
        bool lit;
    } cases[] =
        {
            {DisplayPower::On, true},       {DisplayPower::Standby, false},
            {DisplayPower::Suspend, false}, {DisplayPower::Off, false},
            {std::nullopt, true},  // no DPMS on the server, or switched off there
        };
    for (const auto& c : cases) {
        ScriptedDisplay::reset(c.power);
        DisplayPowerWatch watch(&ScriptedDisplay::read, &ScriptedDisplay::clock);
        EXPECT_EQ(watch.displayLit(), c.lit) << static_cast<int>(c.power.value_or(DisplayPower::On))
                                             << (c.power ? "" : " (no DPMS)");
    }
}

TEST(DisplayPowerWatch, ReadsAtMostOnceASecondAndFollowsTheDisplayBack) {
    ScriptedDisplay::reset(DisplayPower::On);
    DisplayPowerWatch watch(&ScriptedDisplay::read, &ScriptedDisplay::clock);
    EXPECT_TRUE(watch.displayLit());
    EXPECT_EQ(ScriptedDisplay::reads, 1);

    ScriptedDisplay::power = DisplayPower::Off;
    ScriptedDisplay::seconds += 0.5;
    EXPECT_TRUE(watch.displayLit());  // the last reading stands for up to a second
    EXPECT_EQ(ScriptedDisplay::reads, 1);
    ScriptedDisplay::seconds += 0.5;
    EXPECT_FALSE(watch.displayLit());
    EXPECT_EQ(ScriptedDisplay::reads, 2);
    ScriptedDisplay::seconds += 0.1;
    EXPECT_FALSE(watch.displayLit());
    EXPECT_EQ(ScriptedDisplay::reads, 2);

    ScriptedDisplay::power = DisplayPower::On;
    ScriptedDisplay::seconds += 1.0;
    EXPECT_TRUE(watch.displayLit());
    EXPECT_EQ(ScriptedDisplay::reads, 3);
}

TEST(ContinueSignal, EachContinueIsNotedOnce) {
    posix::noteContinueSignals();
    posix::takeContinueNotice();  // whatever came before
    EXPECT_FALSE(posix::takeContinueNotice());
    ASSERT_EQ(std::raise(SIGCONT), 0);
    ASSERT_EQ(std::raise(SIGCONT), 0);
    EXPECT_TRUE(posix::takeContinueNotice());
    EXPECT_FALSE(posix::takeContinueNotice());
}

}  // namespace
}  // namespace veltarion::platform
