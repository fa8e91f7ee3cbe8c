#include "about/about_scaling.h"

#include <gtest/gtest.h>

#include <ostream>

namespace veltarion::about {
namespace {

struct LengthCase {
    int length;
    int dpi;
    int expected;
};

class ScaledToDpi : public testing::TestWithParam<LengthCase> {};

TEST_P(ScaledToDpi, MultipliesByTheScaleAndRoundsHalfAwayFromZero) {
    const LengthCase& c = GetParam();
    EXPECT_EQ(scaledToDpi(c.length, c.dpi), c.expected) << c.length << " at " << c.dpi << " DPI";
}

INSTANTIATE_TEST_SUITE_P(Lengths, ScaledToDpi,
                         testing::Values(LengthCase{83, 96, 83},    // unchanged at 100 %
                                         LengthCase{83, 144, 125},  // 124.5 rounds up
                                         LengthCase{55, 144, 83},   // 82.5 rounds up
                                         LengthCase{83, 192, 166},  // 200 %
                                         LengthCase{6, 120, 8},     // 7.5 at 125 %
                                         LengthCase{5, 120, 6},     // 6.25 rounds down
                                         LengthCase{-3, 144, -5},   // -4.5 away from zero
                                         LengthCase{0, 192, 0},     //
                                         LengthCase{400, 72, 300},  // below 96 shrinks
                                         LengthCase{400, 0, 400},   // a failed query: 96
                                         LengthCase{400, -1, 400},  //
                                         LengthCase{100000, 960, 1000000}));

void expectPlace(const Place& actual, const Place& expected, const char* what) {
    EXPECT_EQ(actual.x, expected.x) << what;
    EXPECT_EQ(actual.y, expected.y) << what;
    EXPECT_EQ(actual.width, expected.width) << what;
    EXPECT_EQ(actual.height, expected.height) << what;
}

struct LayoutCase {
    int dpi;
    int windowWidth;
    int windowHeight;
    Place title;
    Place logo;
    Place notice;
    Place button;
    int textFontHeight;
    int textFontWidth;
    int titleFontHeight;
    int titleFontWidth;
};

class LayoutAtDpi : public testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutAtDpi, ScalesTheWindowEveryPlaceAndBothFonts) {
    const LayoutCase& c = GetParam();
    const AboutLayout layout = aboutLayoutAtDpi(c.dpi);
    SCOPED_TRACE(testing::Message() << c.dpi << " DPI");
    EXPECT_EQ(layout.dpi, c.dpi);
    EXPECT_EQ(layout.windowWidth, c.windowWidth);
    EXPECT_EQ(layout.windowHeight, c.windowHeight);
    expectPlace(layout.title, c.title, "title");
    expectPlace(layout.logo, c.logo, "logo");
    expectPlace(layout.notice, c.notice, "notice");
    expectPlace(layout.button, c.button, "button");
    EXPECT_EQ(layout.textFont.height, c.textFontHeight);
    EXPECT_EQ(layout.textFont.width, c.textFontWidth);
    EXPECT_EQ(layout.titleFont.height, c.titleFontHeight);
    EXPECT_EQ(layout.titleFont.width, c.titleFontWidth);
    // Only the sizes scale: face, weight and the rest stay the 96-DPI fonts'.
    EXPECT_STREQ(layout.titleFont.face, TitleFont.face);
    EXPECT_EQ(layout.titleFont.weight, TitleFont.weight);
    EXPECT_EQ(layout.titleFont.underline, TitleFont.underline);
    EXPECT_EQ(layout.textFont.weight, TextFont.weight);
    EXPECT_EQ(layout.textFont.quality, TextFont.quality);
}

// One scale a row, its lengths as a table.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Scales, LayoutAtDpi,
    testing::Values(
        // 100 %: the layout as drawn.
        LayoutCase{96, 400, 300, TitlePlace, LogoPlace, NoticePlace, ButtonPlace, 16, 6, 18, 8},
        // 150 %: halves round up (55 -> 82.5 -> 83, 83 -> 124.5 -> 125).
        LayoutCase{144, 600, 450, {135, 30, 420, 30}, {213, 83, 165, 125}, {30, 225, 570, 120},
                   {225, 315, 150, 48}, 24, 9, 27, 12},
        // 200 %: every length doubled, the 800 x 600 window.
        LayoutCase{192, 800, 600, {180, 40, 560, 40}, {284, 110, 220, 166}, {40, 300, 760, 160},
                   {300, 420, 200, 64}, 32, 12, 36, 16}));
// clang-format on

TEST(LayoutAtDpi, AFailedDpiQueryGivesTheDesignLayout) {
    const AboutLayout layout = aboutLayoutAtDpi(0);
    EXPECT_EQ(layout.dpi, DesignDpi);
    EXPECT_EQ(layout.windowWidth, WindowWidth);
    expectPlace(layout.logo, LogoPlace, "logo");
    EXPECT_EQ(layout.textFont.height, TextFont.height);
}

TEST(LayoutAtDpi, PartsStayInsideTheWindowAndInTheirOrderAtEveryScale) {
    for (int dpi = 72; dpi <= 480; dpi += 24) {
        const AboutLayout layout = aboutLayoutAtDpi(dpi);
        SCOPED_TRACE(testing::Message() << dpi << " DPI");
        for (const Place& place : {layout.title, layout.logo, layout.notice, layout.button}) {
            EXPECT_LE(place.x + place.width, layout.windowWidth);
            EXPECT_LE(place.y + place.height, layout.windowHeight);
        }
        EXPECT_LE(layout.title.y + layout.title.height, layout.logo.y);
        EXPECT_LE(layout.logo.y + layout.logo.height, layout.notice.y);
    }
}

}  // namespace
}  // namespace veltarion::about
