#include "about/about_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

namespace veltarion::about {

// GoogleTest finds this by argument-dependent lookup, so it has to sit in ScreenPoint's namespace,
// outside the unnamed one. Failures then show coordinates instead of raw bytes.
void PrintTo(const ScreenPoint& point, std::ostream* out) {
    *out << "(" << point.x << ", " << point.y << ")";
}

namespace {

struct PositionCase {
    int screenWidth;
    int screenHeight;
    ScreenPoint expected;
};

class CentredWindowPosition : public testing::TestWithParam<PositionCase> {};

TEST_P(CentredWindowPosition, HalvesTheSpareRoomAndTruncatesTowardZero) {
    const PositionCase& c = GetParam();
    EXPECT_EQ(centredWindowPosition(c.screenWidth, c.screenHeight), c.expected)
        << c.screenWidth << " x " << c.screenHeight;
}

// Expected values are (screen - window) / 2 per axis for a 400 x 300 window: 1920 gives 760 and
// 1080 gives 390. The negative odd rows tell division from a right shift, which would turn -3 into
// -2 instead of -1.
INSTANTIATE_TEST_SUITE_P(
    Screens, CentredWindowPosition,
    testing::Values(PositionCase{800, 600, {200, 150}},     // the common test screen
                    PositionCase{801, 601, {200, 150}},     // half pixels are dropped
                    PositionCase{803, 605, {201, 152}},     // 201.5 and 152.5
                    PositionCase{1920, 1080, {760, 390}},   // a large screen
                    PositionCase{3841, 2161, {1720, 930}},  // large and odd
                    PositionCase{400, 300, {0, 0}},         // exactly the window
                    PositionCase{399, 299, {0, 0}},         // -0.5 truncates up to 0
                    PositionCase{397, 295, {-1, -2}},       // -1.5 and -2.5 toward zero
                    PositionCase{200, 100, {-100, -100}},   // much smaller than the window
                    PositionCase{0, 0, {-200, -150}}));     // no screen at all

TEST(CentredWindowPosition, CentresAWindowOfAnySize) {
    // The 200 % window on a 1600 x 1200 screen, and an odd size on an odd screen.
    EXPECT_EQ(centredWindowPosition(1600, 1200, 800, 600), (ScreenPoint{400, 300}));
    EXPECT_EQ(centredWindowPosition(1001, 700, 600, 451), (ScreenPoint{200, 124}));
    EXPECT_EQ(centredWindowPosition(800, 600, 1000, 601), (ScreenPoint{-100, 0}));
    EXPECT_EQ(centredWindowPosition(800, 600, 400, 300), centredWindowPosition(800, 600));
}

struct CommandCase {
    std::uintptr_t parameter;
    bool isClick;
};

class VisitWebsiteCommand : public testing::TestWithParam<CommandCase> {};

TEST_P(VisitWebsiteCommand, OnlyAPlainClickOfControlTenCounts) {
    EXPECT_EQ(isVisitWebsiteCommand(GetParam().parameter), GetParam().isClick)
        << "parameter " << GetParam().parameter;
}

// The low 16 bits hold the control id and the high 16 the notification code, so the last two rows
// carry id 10 but a nonzero code and must be refused.
INSTANTIATE_TEST_SUITE_P(
    Parameters, VisitWebsiteCommand,
    testing::Values(CommandCase{10, true},   // BN_CLICKED from id 10
                    CommandCase{30, false},  // the title's id
                    CommandCase{0, false}, CommandCase{11, false},
                    CommandCase{(std::uintptr_t{5} << 16) | 10, false},    // double click
                    CommandCase{(std::uintptr_t{1} << 16) | 10, false}));  // accelerator

TEST(AboutLayout, ControlsLieInsideTheWindowAndBelowEachOther) {
    for (const Place& place : {TitlePlace, LogoPlace, NoticePlace, ButtonPlace}) {
        EXPECT_GE(place.x, 0);
        EXPECT_GE(place.y, 0);
        // The right edge is exclusive, so a control ending exactly at WindowWidth still fits.
        EXPECT_LE(place.x + place.width, WindowWidth);
        EXPECT_LE(place.y + place.height, WindowHeight);
    }
    // Touching is allowed, overlap is not.
    EXPECT_LE(TitlePlace.y + TitlePlace.height, LogoPlace.y);
    EXPECT_LE(LogoPlace.y + LogoPlace.height, NoticePlace.y);
    // Notice and button share one id, so a command's id alone cannot tell them apart.
    EXPECT_EQ(NoticeControlId, ButtonControlId);
    EXPECT_NE(TitleControlId, ButtonControlId);
}

}  // namespace
}  // namespace veltarion::about
