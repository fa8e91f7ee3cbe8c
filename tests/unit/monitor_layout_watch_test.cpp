// Noticing monitors that move or change their mode, which GLFW reports no event for: the
// layout is read at most once a second and a change is reported once.
#include <gtest/gtest.h>

#include <vector>

#include "host/monitor_layout.h"

namespace veltarion {
namespace {

double gNow = 0.0;
MonitorLayout gLayout;
int gReadings = 0;

double fakeClock() {
    return gNow;
}

MonitorLayout readFakeLayout() {
    ++gReadings;
    return gLayout;
}

GLFWmonitor* const Laptop = reinterpret_cast<GLFWmonitor*>(0x10);
GLFWmonitor* const Projector = reinterpret_cast<GLFWmonitor*>(0x20);

MonitorLayout sideBySide() {
    return {{Laptop, MonitorArea{0, 0, 1920, 1080}}, {Projector, MonitorArea{1920, 0, 1280, 720}}};
}

MonitorLayout mirrored() {
    return {{Laptop, MonitorArea{0, 0, 1280, 720}}, {Projector, MonitorArea{0, 0, 1280, 720}}};
}

class MonitorLayoutWatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gNow = 100.0;
        gLayout = sideBySide();
        gReadings = 0;
        watch.remember();
    }

    MonitorLayoutWatch watch{&readFakeLayout, &fakeClock};
};

TEST_F(MonitorLayoutWatchTest, ReportsEachChangeOnceAtTheNextReading) {
    struct Step {
        double secondsLater;
        MonitorLayout layout;
        bool changed;
        const char* what;
    };
    const std::vector<Step> steps = {
        {1.0, sideBySide(), false, "the same layout"},
        {0.5, mirrored(), false, "within the interval: not read yet"},
        {0.5, mirrored(), true, "read a second after the last reading"},
        {1.0, mirrored(), false, "reported once"},
        {1.0, {{Laptop, MonitorArea{0, 0, 1280, 720}}}, true, "a monitor gone"},
        {1.0, {{Laptop, std::nullopt}}, true, "its mode gone"},
        {1.0, {{Laptop, std::nullopt}}, false, "still without a mode"},
        {1.0, sideBySide(), true, "back to two monitors"},
    };
    for (const Step& step : steps) {
        gNow += step.secondsLater;
        gLayout = step.layout;
        EXPECT_EQ(watch.changed(), step.changed) << step.what;
    }
}

TEST_F(MonitorLayoutWatchTest, ReadsAtMostOnceAnInterval) {
    for (int i = 0; i < 20; ++i) {
        gNow += 0.25;
        watch.changed();
    }
    // Five seconds of questions four times a second: the reading at remember(), five more.
    EXPECT_EQ(gReadings, 6);
}

TEST_F(MonitorLayoutWatchTest, WhatIsRememberedIsNoChange) {
    gLayout = mirrored();
    watch.remember();  // the windows' own doing, say a mode they took
    gNow += 1.0;
    EXPECT_FALSE(watch.changed());
}

}  // namespace
}  // namespace veltarion
