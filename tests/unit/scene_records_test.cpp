// Scene state and frame statistics, with a scripted clock instead of the window library's.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "drawables/scene_state.h"
#include "scene/frame_statistics.h"

namespace veltarion {
namespace {

// Hands out the readings in order; each tick reads the clock once or twice.
std::vector<double>& scriptedReadings() {
    static std::vector<double> readings;
    return readings;
}
std::size_t& nextReading() {
    static std::size_t next = 0;
    return next;
}
double scriptedClock() {
    return scriptedReadings().at(nextReading()++);
}

class FrameStatisticsTest : public ::testing::Test {
  protected:
    void script(std::vector<double> readings) {
        scriptedReadings() = std::move(readings);
        nextReading() = 0;
    }
};

TEST_F(FrameStatisticsTest, FirstTickOnlyStartsTheClock) {
    script({2.0, 2.25, 9.0});
    FrameStatistics statistics(&scriptedClock);
    EXPECT_EQ(statistics.count(), 0);
    EXPECT_EQ(statistics.average(), 0.0f);
    statistics.tick();
    EXPECT_EQ(statistics.count(), 0);
    EXPECT_EQ(statistics.average(), 0.0f);
    EXPECT_EQ(nextReading(), 1u);
    statistics.tick();
    EXPECT_EQ(statistics.count(), 1);
    EXPECT_EQ(statistics.average(), 250.0f);
    EXPECT_EQ(statistics.lastPeriod(), 250.0f);
    // The second reading of that tick starts the next period.
    EXPECT_EQ(nextReading(), 3u);
}

TEST_F(FrameStatisticsTest, AveragesPeriodsMeasuredFromTheEndOfEachTick) {
    // Each tick after the first reads the period's end, then a later start for the next one:
    // the periods are 10, 20 and 30 ms only when the fresh start readings are used.
    script({1.0, 1.010, 1.500, 1.520, 2.000, 2.030, 3.000});
    FrameStatistics statistics(&scriptedClock);
    for (int i = 0; i < 4; ++i) statistics.tick();
    EXPECT_EQ(statistics.count(), 3);
    EXPECT_NEAR(statistics.lastPeriod(), 30.0f, 1e-3f);
    EXPECT_NEAR(statistics.average(), 20.0f, 1e-3f);
}

TEST_F(FrameStatisticsTest, AnInterruptDropsThePeriodUnderWayAndStartsANewRun) {
    // Periods of 10 ms, a pause from 1.020 to 9.000, then 10 ms again.
    script({1.000, 1.010, 1.010, 1.020, 1.020, 9.000, 9.010, 9.010});
    FrameStatistics statistics(&scriptedClock);
    for (int i = 0; i < 3; ++i) statistics.tick();
    EXPECT_EQ(statistics.runLength(), 2);
    statistics.interrupt();
    EXPECT_EQ(statistics.runLength(), 0);
    statistics.tick();  // only starts the clock again
    EXPECT_EQ(statistics.count(), 2);
    statistics.tick();
    EXPECT_EQ(statistics.count(), 3);
    EXPECT_EQ(statistics.runLength(), 1);
    EXPECT_NEAR(statistics.lastPeriod(), 10.0f, 1e-3f);
    EXPECT_NEAR(statistics.average(), 10.0f, 1e-3f);
}

TEST(SceneState, ReturnsExactlyTheValuesLastStored) {
    SceneState state(0.0f);
    EXPECT_EQ(state.time(), 0.0f);
    state.setViewport(256.0f, 256.0f);  // the off-screen square's pass
    EXPECT_EQ(state.width(), 256.0f);
    EXPECT_EQ(state.height(), 256.0f);
    state.setViewport(640.0f, 480.0f);  // then the window's
    state.setTime(12.345678f);
    EXPECT_EQ(state.width(), 640.0f);
    EXPECT_EQ(state.height(), 480.0f);
    EXPECT_EQ(state.time(), 12.345678f);
}

}  // namespace
}  // namespace veltarion
