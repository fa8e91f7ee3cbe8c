// The one-time resolution choice from the mean frame period: thresholds and their edges.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/resolution_mode.h"

namespace veltarion {
namespace {

struct DecisionCase {
    float averageMs;
    ResolutionMode mode;
    int size;
};

float justAbove(float value) {
    return std::nextafter(value, 1000.0f);
}

TEST(ResolutionDecisionTest, StrictThresholdsPickModeAndSquare) {
    const DecisionCase cases[] = {
        {0.0f, ResolutionMode::Full, 777},     {16.7f, ResolutionMode::Full, 777},
        {25.0f, ResolutionMode::Full, 777},    {justAbove(25.0f), ResolutionMode::Small, 1024},
        {50.0f, ResolutionMode::Small, 1024},  {justAbove(50.0f), ResolutionMode::Small, 512},
        {100.0f, ResolutionMode::Small, 512},  {justAbove(100.0f), ResolutionMode::Small, 256},
        {5000.0f, ResolutionMode::Small, 256},
    };
    for (const DecisionCase& c : cases) {
        // 777 stands for whatever size the scene had: full resolution keeps it.
        const ResolutionChoice choice = chooseResolution(c.averageMs, 777, true);
        EXPECT_EQ(choice.mode, c.mode) << c.averageMs;
        EXPECT_EQ(choice.cloudsTextureSize, c.size) << c.averageMs;
    }
}

TEST(ResolutionDecisionTest, WithoutAUsableTargetEverySpeedStaysFull) {
    for (const float average : {10.0f, 40.0f, 80.0f, 500.0f}) {
        const ResolutionChoice choice = chooseResolution(average, 1024, false);
        EXPECT_EQ(choice.mode, ResolutionMode::Full) << average;
        EXPECT_EQ(choice.cloudsTextureSize, 1024) << average;
    }
}

}  // namespace
}  // namespace veltarion
