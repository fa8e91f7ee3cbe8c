// The one-time resolution choice from the mean frame period and the window's size: thresholds
// and their edges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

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

struct SettledCase {
    std::vector<float> periodsMs;  // the measured periods so far, warm-up left out
    std::int64_t windowPixels;
    bool settled;
    int size;  // of the settled choice; 0 for full resolution
};

TEST(ResolutionDecisionTest, OnlyWhatNoLaterPeriodCanChangeIsSettled) {
    constexpr std::int64_t Wide = 1920 * 1080;
    const SettledCase cases[] = {
        {{}, Wide, false, 0},
        {{1000.0f}, Wide, false, 0},  // a mean of exactly 100 ms is still the 512 square
        {{std::nextafter(1000.0f, 2000.0f)}, Wide, true, 256},
        {{600.0f, 401.0f}, Wide, true, 256},
        {{100.0f, 100.0f, 100.0f, 100.0f, 100.0f, 100.0f, 100.0f, 100.0f, 100.0f}, Wide, false, 0},
        // All ten known: the full count's choice, whatever it is.
        {{10, 10, 10, 10, 10, 10, 10, 10, 10, 10}, Wide, true, 0},
        {{30, 30, 30, 30, 30, 30, 30, 30, 30, 30}, Wide, true, 1024},
        {{100, 100, 100, 100, 100, 100, 100, 100, 100, 100}, Wide, true, 512},
        // Past 50 ms on average already, yet one more slow period can still reach the 256.
        {{400.0f, 400.0f}, Wide, false, 0},
        // No square with fewer pixels than the window: full resolution at any speed.
        {{}, 152 * 112, true, 0},
        {{}, 256 * 256, true, 0},
        {{}, 257 * 256, false, 0},
        // Only the 256 square fits: until it is certain, full resolution may still come.
        {{500.0f}, 300 * 300, false, 0},
        {{1001.0f}, 300 * 300, true, 256},
    };
    for (const SettledCase& c : cases) {
        float total = 0.0f;
        for (const float period : c.periodsMs) total += period;
        SCOPED_TRACE(testing::Message() << c.periodsMs.size() << " periods, " << total << " ms, "
                                        << c.windowPixels << " pixels");
        const auto settled = settledResolution(total, static_cast<int>(c.periodsMs.size()), 777,
                                               true, c.windowPixels);
        ASSERT_EQ(settled.has_value(), c.settled);
        if (!settled) continue;
        EXPECT_EQ(settled->mode, c.size == 0 ? ResolutionMode::Full : ResolutionMode::Small);
        EXPECT_EQ(settled->cloudsTextureSize, c.size == 0 ? 777 : c.size);
    }
}

// Whatever the periods still to come, a settled choice is the one the full count makes.
TEST(ResolutionDecisionTest, ASettledChoiceIsTheFullCountsForEveryWayTheCountCanEnd) {
    const float periods[] = {0.0f,  2.5f,   10.0f,  24.9f,  25.0f,  33.3f,  50.0f,
                             75.0f, 100.0f, 100.1f, 180.0f, 333.4f, 999.0f, 4000.0f};
    const std::int64_t windows[] = {152 * 112, 300 * 300, 640 * 480, 1280 * 720, 1920 * 1080};
    const auto fullCount = [](float total, std::int64_t pixels) {
        return chooseResolution(total / static_cast<float>(DecisionPeriodCount), 777, true, pixels);
    };
    for (const std::int64_t pixels : windows) {
        for (const float early : periods) {
            for (const float late : periods) {
                // `early` for the first k periods, then `late` for the rest.
                for (int known = 0; known <= DecisionPeriodCount; ++known) {
                    float total = 0.0f;
                    for (int period = 0; period < known; ++period) total += early;
                    const auto settled = settledResolution(total, known, 777, true, pixels);
                    for (int period = known; period < DecisionPeriodCount; ++period) total += late;
                    if (!settled) {
                        EXPECT_LT(known, DecisionPeriodCount) << "the full count always decides";
                        continue;
                    }
                    const ResolutionChoice full = fullCount(total, pixels);
                    EXPECT_EQ(settled->mode, full.mode)
                        << early << " then " << late << " after " << known << " in " << pixels;
                    EXPECT_EQ(settled->cloudsTextureSize, full.cloudsTextureSize);
                }
            }
        }
    }
}

}  // namespace
}  // namespace veltarion
