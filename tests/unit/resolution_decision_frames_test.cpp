// A window's resolution decision fed frame by frame through its own interface, with a clock
// the test moves: which measure it reads, when it settles, and how a new size (a window that
// moved onto another monitor, a monitor that changed its mode) opens it again.
#include <gtest/gtest.h>

#include <vector>

#include "gl/recording_gl.h"
#include "scene/resolution_decision.h"

namespace veltarion {
namespace {

double& clockSeconds() {
    static double seconds = 0.0;
    return seconds;
}
double readClock() {
    return clockSeconds();
}

WindowSize sized(int width, int height) {
    WindowSize size;
    size.set(width, height);
    return size;
}

// One frame as the loop draws it: `periodMs` after the previous one's start, of which the
// window's own drawing takes `drawingMs`.
void frame(ResolutionDecision& decision, const WindowSize& window, double periodMs,
           double drawingMs, bool sharesTheLoop = false) {
    clockSeconds() += (periodMs - drawingMs) / 1000.0;
    decision.frameStarts(window, sharesTheLoop);
    decision.drawingStarts();
    clockSeconds() += drawingMs / 1000.0;
    decision.drawingEnds();
    decision.frameEnds(window);
}

class ResolutionDecisionFramesTest : public ::testing::Test {
  protected:
    void SetUp() override { clockSeconds() = 0.0; }
    // Finishes the contexts the drawing-cost meter waits for.
    gl::RecordingGL recorder;
};

TEST_F(ResolutionDecisionFramesTest, ReadsThePeriodAloneAndItsOwnDrawingWhenSharingTheLoop) {
    struct Case {
        const char* what;
        bool sharesTheLoop;
        double periodMs;
        double drawingMs;
        int decidingFrame;  // counted from the first frame, which starts the clock
        ResolutionMode mode;
        int size;
    };
    const Case cases[] = {
        {"alone, fast", false, 16.7, 5.0, 12, ResolutionMode::Full, 1024},
        {"alone, slow periods of fast drawing", false, 80.0, 5.0, 12, ResolutionMode::Small, 512},
        {"alone, 400 ms", false, 400.0, 400.0, 5, ResolutionMode::Small, 256},
        // Sharing, the period holds every window's drawing: only its own counts.
        {"sharing, slow periods of fast drawing", true, 80.0, 5.0, 12, ResolutionMode::Full, 1024},
        {"sharing, 60 ms of its own in 130 ms", true, 130.0, 60.0, 12, ResolutionMode::Small, 512},
        {"sharing, 400 ms of its own", true, 400.0, 400.0, 5, ResolutionMode::Small, 256},
    };
    const WindowSize window = sized(1920, 1080);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResolutionDecision decision(1, &readClock, true, window, c.sharesTheLoop);
        EXPECT_EQ(decision.decidesFromDrawingCost(), c.sharesTheLoop);
        int decidingFrame = 0;
        for (int drawn = 1; drawn <= 30 && decidingFrame == 0; ++drawn) {
            EXPECT_EQ(decision.resolutionMode(), ResolutionMode::Full) << drawn;
            frame(decision, window, c.periodMs, c.drawingMs, c.sharesTheLoop);
            if (decision.resolutionDecided()) decidingFrame = drawn;
        }
        EXPECT_EQ(decidingFrame, c.decidingFrame);
        EXPECT_EQ(decision.resolutionMode(), c.mode);
        EXPECT_EQ(decision.cloudsTextureSize(), c.size);
        // Decided, nothing is measured any more, and later frames change nothing.
        EXPECT_FALSE(decision.measuresDrawingCost());
        for (int drawn = 0; drawn < 20; ++drawn) frame(decision, window, 2000.0, 2000.0);
        EXPECT_EQ(decision.resolutionMode(), c.mode);
        EXPECT_EQ(decision.cloudsTextureSize(), c.size);
    }
}

TEST_F(ResolutionDecisionFramesTest, AnotherSizeOpensTheDecisionAgainAsForANewWindow) {
    const WindowSize small = sized(640, 480);
    const WindowSize large = sized(1920, 1080);
    ResolutionDecision decision(2, &readClock, true, small, false);
    for (int drawn = 1; drawn <= 12; ++drawn) frame(decision, small, 80.0, 80.0);
    ASSERT_TRUE(decision.resolutionDecided());
    ASSERT_EQ(decision.cloudsTextureSize(), 512);

    // The same size, however several windows are drawn now, keeps the choice.
    frame(decision, small, 80.0, 80.0, true);
    EXPECT_TRUE(decision.resolutionDecided());
    EXPECT_FALSE(decision.decidesFromDrawingCost());

    // Moved onto a larger monitor, where other windows are drawn too: full resolution and no
    // measurement yet, then its own drawing decides, ten costs after the warm-up.
    clockSeconds() += 0.080;
    decision.frameStarts(large, true);
    EXPECT_FALSE(decision.resolutionDecided());
    EXPECT_EQ(decision.resolutionMode(), ResolutionMode::Full);
    EXPECT_EQ(decision.cloudsTextureSize(), MaxCloudsTextureSize);
    EXPECT_TRUE(decision.decidesFromDrawingCost());
    EXPECT_EQ(decision.frameStatistics().count(), 0);
    EXPECT_EQ(decision.drawingCost().count(), 0);
    decision.drawingStarts();
    clockSeconds() += 0.030;
    decision.drawingEnds();
    decision.frameEnds(large);
    int frames = 1;
    while (!decision.resolutionDecided() && frames < 30) {
        frame(decision, large, 120.0, 30.0, true);
        ++frames;
    }
    EXPECT_EQ(frames, 1 + WarmUpPeriodCount + DecisionPeriodCount);
    EXPECT_EQ(decision.resolutionMode(), ResolutionMode::Small);
    EXPECT_EQ(decision.cloudsTextureSize(), 1024);

    // An explicit restart, as setup makes one: open again at that size.
    decision.restart(large, false);
    EXPECT_FALSE(decision.resolutionDecided());
    EXPECT_FALSE(decision.decidesFromDrawingCost());
    EXPECT_EQ(decision.resolutionMode(), ResolutionMode::Full);
}

TEST_F(ResolutionDecisionFramesTest, APauseStartsTheRunOverAndAForcedChoiceHoldsForItsSize) {
    const WindowSize window = sized(1920, 1080);
    ResolutionDecision decision(1, &readClock, true, window, false);
    // Nine fast periods, the warm-up among them, then a pause that counted in would settle the
    // 256 square: after it the clock starts again, and ten periods back to back decide.
    for (int drawn = 1; drawn <= 10; ++drawn) frame(decision, window, 16.7, 5.0);
    decision.interrupt();
    clockSeconds() += 5.0;
    for (int drawn = 1; drawn <= 10; ++drawn) {
        frame(decision, window, 16.7, 5.0);
        EXPECT_FALSE(decision.resolutionDecided()) << drawn;
    }
    frame(decision, window, 16.7, 5.0);
    ASSERT_TRUE(decision.resolutionDecided());
    EXPECT_EQ(decision.resolutionMode(), ResolutionMode::Full);

    // Without a usable square, the slowest frames keep full resolution.
    ResolutionDecision bare(1, &readClock, false, window, false);
    for (int drawn = 1; drawn <= 12; ++drawn) frame(bare, window, 500.0, 500.0);
    EXPECT_TRUE(bare.resolutionDecided());
    EXPECT_EQ(bare.resolutionMode(), ResolutionMode::Full);

    const WindowSize other = sized(1280, 720);
    ResolutionDecision forced(1, &readClock, true, window, false);
    forced.force(ResolutionMode::Small, 300, other);
    frame(forced, other, 5.0, 5.0);
    EXPECT_TRUE(forced.resolutionDecided());
    EXPECT_EQ(forced.cloudsTextureSize(), 300);
    frame(forced, window, 5.0, 5.0);
    EXPECT_FALSE(forced.resolutionDecided());
    EXPECT_EQ(forced.resolutionMode(), ResolutionMode::Full);
}

}  // namespace
}  // namespace veltarion
