// The frame cap's rule: which refresh a frame waits for, and the program's own timer, run
// against a simulated clock.
#include <gtest/gtest.h>

#include <cmath>

#include "host/frame_pacing.h"

namespace veltarion {
namespace {

double gNow = 0.0;
double simulatedClock() {
    return gNow;
}

TEST(FramePacingTest, RefreshesPerFrameBringTheRateClosestWithoutPassingAQuarterMore) {
    struct Case {
        int refreshHz;
        int framesPerSecond;
        int refreshesPerFrame;
    };
    const Case cases[] = {
        {60, 60, 1},  {59, 60, 1},  {75, 60, 1},  {50, 60, 1},  {30, 60, 1},    {120, 60, 2},
        {144, 60, 2}, {165, 60, 3}, {240, 60, 4}, {360, 60, 6}, {1000, 60, 17}, {90, 60, 2},
        {60, 30, 2},  {120, 30, 4}, {144, 30, 5}, {240, 30, 8}, {0, 60, 0},     {-1, 30, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(refreshesPerFrame(c.refreshHz, c.framesPerSecond), c.refreshesPerFrame)
            << c.refreshHz << " Hz, " << c.framesPerSecond << " frames a second";
        if (c.refreshesPerFrame > 0) {
            EXPECT_LE(static_cast<double>(c.refreshHz) / c.refreshesPerFrame,
                      c.framesPerSecond * 1.25);
        }
    }
}

TEST(FramePacingTest, KnownRefreshSwapsEveryNthAndTheTimerStaysJustAboveIt) {
    struct Case {
        int refreshHz;
        int framesPerSecond;
        int swapInterval;
        double pacedRate;
    };
    const Case cases[] = {
        {60, 60, 1, 60.0},
        {144, 60, 2, 72.0},
        {240, 60, 4, 60.0},
        {60, 30, 2, 30.0},
        // Nothing known about the display: the timer alone holds the rate.
        {0, 60, 1, 60.0},
        {0, 30, 1, 30.0},
    };
    for (const Case& c : cases) {
        const FramePace pace = framePace(c.refreshHz, c.framesPerSecond);
        EXPECT_EQ(pace.swapInterval, c.swapInterval) << c.refreshHz;
        const double timerRate = 1.0 / pace.shortestPeriodSeconds;
        if (c.refreshHz == 0) {
            EXPECT_DOUBLE_EQ(timerRate, c.pacedRate);
        } else {
            EXPECT_GT(timerRate, c.pacedRate) << c.refreshHz;
            EXPECT_LE(timerRate, c.pacedRate * 1.03) << c.refreshHz;
        }
    }
}

// Runs frames for `seconds` of simulated time: each waits as the timer says, with every wait
// ending `oversleep` late, then draws for `drawing` seconds, then the display holds it until
// the next multiple of `refreshPeriod` (0: nothing waits for a display). Frames a second.
struct PacedRun {
    double drawing = 0.002;
    double oversleep = 0.0;
    double refreshPeriod = 0.0;
    double shortestPeriod = 1.0 / 60.0;
    int timerWaits = 0;
};

double framesPerSecond(PacedRun& run, double seconds) {
    FrameTimer timer(&simulatedClock);
    gNow = 100.0;
    const double end = gNow + seconds;
    int frames = 0;
    while (gNow < end) {
        const double wait = timer.secondsToWait();
        if (wait > 0.0) {
            ++run.timerWaits;
            gNow += wait + run.oversleep;
        }
        timer.frameStarted(run.shortestPeriod);
        ++frames;
        gNow += run.drawing;
        if (run.refreshPeriod > 0.0) {
            gNow = (std::floor(gNow / run.refreshPeriod) + 1.0) * run.refreshPeriod;
        }
    }
    return frames / seconds;
}

TEST(FramePacingTest, WithNothingElseWaitingTheTimerHoldsTheRate) {
    for (const int wanted : {MainsFramesPerSecond, BatteryFramesPerSecond}) {
        for (const double oversleep : {0.0, 0.001, 0.004}) {
            PacedRun run;
            run.oversleep = oversleep;
            run.shortestPeriod = framePace(0, wanted).shortestPeriodSeconds;
            const double rate = framesPerSecond(run, 10.0);
            // Late wake-ups are made up for by the next wait: the rate holds, never above.
            EXPECT_LE(rate, wanted + 0.2) << wanted << " oversleep " << oversleep;
            EXPECT_GE(rate, wanted - 0.5) << wanted << " oversleep " << oversleep;
        }
    }
}

TEST(FramePacingTest, WhereTheDisplayPacesTheTimerNeverHoldsAFrameBack) {
    // 60 Hz shown every refresh, and 144 Hz with interval 2 (the display then releases a
    // frame every second refresh: simulated as a display at 72 Hz).
    for (const int refreshHz : {60, 144}) {
        const FramePace pace = framePace(refreshHz, MainsFramesPerSecond);
        PacedRun run;
        run.refreshPeriod = pace.swapInterval / static_cast<double>(refreshHz);
        run.shortestPeriod = pace.shortestPeriodSeconds;
        const double rate = framesPerSecond(run, 10.0);
        EXPECT_EQ(run.timerWaits, 0) << refreshHz;
        EXPECT_NEAR(rate, refreshHz / static_cast<double>(pace.swapInterval), 0.2);
    }
}

TEST(FramePacingTest, SlowFramesAreNeverHeldAndAPauseBringsNoBurst) {
    PacedRun slow;
    slow.drawing = 0.030;
    EXPECT_NEAR(framesPerSecond(slow, 5.0), 1.0 / 0.030, 0.5);
    EXPECT_EQ(slow.timerWaits, 0);

    FrameTimer timer(&simulatedClock);
    gNow = 5.0;
    timer.frameStarted(1.0 / 60.0);
    EXPECT_NEAR(timer.secondsToWait(), 1.0 / 60.0, 1e-9);
    gNow += 2.0;  // the process was stopped, or nothing could be seen
    EXPECT_EQ(timer.secondsToWait(), 0.0);
    timer.frameStarted(1.0 / 60.0);
    // The next frame waits a whole period: no frames are made up for the pause.
    EXPECT_NEAR(timer.secondsToWait(), 1.0 / 60.0, 1e-9);
}

}  // namespace
}  // namespace veltarion
