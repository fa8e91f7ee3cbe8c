// What the full-screen window is opened with, besides its context: recorded through the
// hint setter that is glfwWindowHint in the program.
#include <gtest/gtest.h>

#include <map>

#include <GLFW/glfw3.h>

#include "host/window_hints.h"

namespace veltarion {
namespace {

std::map<int, int> gHints;

void recordHint(int hint, int value) {
    gHints[hint] = value;
}

std::map<int, int> hintsFor(const GLFWvidmode* mode) {
    gHints.clear();
    setFullScreenWindowHints(mode, recordHint);
    return gHints;
}

TEST(FullScreenWindowHints, AskForTheCurrentModesRefreshRate) {
    // A 60 Hz desktop on a monitor that also offers 144 Hz at that size must stay at 60.
    const GLFWvidmode sixty{1920, 1080, 8, 8, 8, 60};
    const GLFWvidmode other{1280, 1024, 8, 8, 8, 75};
    EXPECT_EQ(hintsFor(&sixty).at(GLFW_REFRESH_RATE), 60);
    EXPECT_EQ(hintsFor(&other).at(GLFW_REFRESH_RATE), 75);
    EXPECT_EQ(hintsFor(nullptr).at(GLFW_REFRESH_RATE), GLFW_DONT_CARE) << "mode unknown";
}

TEST(FullScreenWindowHints, TurnAutoIconifyOff) {
    const GLFWvidmode mode{640, 480, 8, 8, 8, 60};
    EXPECT_EQ(hintsFor(&mode).at(GLFW_AUTO_ICONIFY), GLFW_FALSE);
}

TEST(FullScreenWindowHints, OnlyAModeWithAnAreaSizesAWindow) {
    struct Case {
        const char* what;
        GLFWvidmode mode;
        bool usable;
    };
    const Case cases[] = {
        {"a desktop mode", {1920, 1080, 8, 8, 8, 60}, true},
        {"a mode of unknown refresh rate", {640, 480, 8, 8, 8, 0}, true},
        {"zero by zero, as some drivers report a second output", {0, 0, 8, 8, 8, 0}, false},
        {"zero wide", {0, 1080, 8, 8, 8, 60}, false},
        {"zero high", {1920, 0, 8, 8, 8, 60}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(isUsableVideoMode(&c.mode), c.usable) << c.what;
    EXPECT_FALSE(isUsableVideoMode(nullptr)) << "mode unreadable";
}

}  // namespace
}  // namespace veltarion
