// The one-time resolution choice from the mean frame period and the window's size: thresholds
// and their edges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "scene/resolution_mode.h"

namespace veltarion {
namespace {

struct DecisionCase {
    float averageMs;
    int windowWidth;
    int windowHeight;
    ResolutionMode mode;
    int size;
};

float justAbove(float value) {
    return std::nextafter(value, 1000.0f);
}

TEST(ResolutionDecisionTest, StrictThresholdsPickModeAndSquare) {
    const DecisionCase cases[] = {
        // A large window: the speed alone decides.
        {0.0f, 1920, 1080, ResolutionMode::Full, 777},
        {16.7f, 1920, 1080, ResolutionMode::Full, 777},
        {25.0f, 1920, 1080, ResolutionMode::Full, 777},
        {justAbove(25.0f), 1920, 1080, ResolutionMode::Small, 1024},
        {50.0f, 1920, 1080, ResolutionMode::Small, 1024},
        {justAbove(50.0f), 1920, 1080, ResolutionMode::Small, 512},
        {100.0f, 1920, 1080, ResolutionMode::Small, 512},
        {justAbove(100.0f), 1920, 1080, ResolutionMode::Small, 256},
        {5000.0f, 1920, 1080, ResolutionMode::Small, 256},
        // A square with at least as many pixels as the window keeps full resolution.
        {200.0f, 152, 112, ResolutionMode::Full, 777},
        {200.0f, 256, 256, ResolutionMode::Full, 777},
        {200.0f, 128, 512, ResolutionMode::Full, 777},
        {200.0f, 257, 256, ResolutionMode::Small, 256},
        {80.0f, 512, 512, ResolutionMode::Full, 777},
        {80.0f, 640, 480, ResolutionMode::Small, 512},
        {40.0f, 1280, 720, ResolutionMode::Full, 777},
        {40.0f, 1024, 1024, ResolutionMode::Full, 777},
        {40.0f, 1024, 1025, ResolutionMode::Small, 1024},
    };
    for (const DecisionCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.averageMs << " ms in " << c.windowWidth << "x" << c.windowHeight);
        // 777 stands for whatever size the scene had: full resolution keeps it.
        const std::int64_t pixels = static_cast<std::int64_t>(c.windowWidth) * c.windowHeight;
        const ResolutionChoice choice = chooseResolution(c.averageMs, 777, true, pixels);
        EXPECT_EQ(choice.mode, c.mode);
        EXPECT_EQ(choice.cloudsTextureSize, c.size);
    }
}

TEST(ResolutionDecisionTest, WithoutAUsableTargetEverySpeedStaysFull) {
    for (const float average : {10.0f, 40.0f, 80.0f, 500.0f}) {
        const ResolutionChoice choice = chooseResolution(average, 1024, false, 1920 * 1080);
        EXPECT_EQ(choice.mode, ResolutionMode::Full) << average;
        EXPECT_EQ(choice.cloudsTextureSize, 1024) << average;
    }
}

}  // namespace
}  // namespace veltarion
