// Where the About window and its parts go, shared by both backends.
#pragma once

#include <cstdint>

#include "resources/resource_ids.h"

namespace veltarion::about {

inline constexpr int kWindowWidth = 400;
inline constexpr int kWindowHeight = 300;

inline constexpr int kTitleControlId = 30;
// The notice and the button share this id; only the button sends commands.
inline constexpr int kNoticeControlId = 10;
inline constexpr int kButtonControlId = 10;

// A rectangle in the window's client coordinates.
struct Place {
    int x;
    int y;
    int width;
    int height;
};

inline constexpr Place kTitlePlace{90, 20, 280, 20};
inline constexpr Place kNoticePlace{20, 150, 380, 80};
inline constexpr Place kButtonPlace{150, 210, 100, 32};
// The logo is drawn at its own size; 110 x 83 is the bitmap's.
inline constexpr Place kLogoPlace{142, 55, 110, 83};

struct ScreenPoint {
    int x;
    int y;

    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// Top-left corner that centres the window on a screen of that size, each coordinate
// truncated toward zero (negative when the screen is smaller than the window).
ScreenPoint centredWindowPosition(int screenWidth, int screenHeight);

// True for the command message of a click on the button: the whole parameter is the
// control id with notification code 0.
bool isVisitWebsiteCommand(std::uintptr_t commandParameter);

}  // namespace veltarion::about
