// Where the About window and its parts go, shared by both backends.
#pragma once

#include <cstdint>

#include "resources/resource_ids.h"

namespace veltarion::about {

inline constexpr int WindowWidth = 400;
inline constexpr int WindowHeight = 300;

inline constexpr int TitleControlId = 30;
// The notice and the button share this id; only the button sends commands.
inline constexpr int NoticeControlId = 10;
inline constexpr int ButtonControlId = 10;

// A rectangle in the window's client coordinates.
struct Place {
    int x;
    int y;
    int width;
    int height;
};

inline constexpr Place TitlePlace{90, 20, 280, 20};
inline constexpr Place NoticePlace{20, 150, 380, 80};
inline constexpr Place ButtonPlace{150, 210, 100, 32};
// The logo is drawn at its own size; 110 x 83 is the bitmap's.
inline constexpr Place LogoPlace{142, 55, 110, 83};

struct ScreenPoint {
    int x;
    int y;

    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// Top-left corner that centres a window of that size on a screen of that size, each
// coordinate truncated toward zero (negative when the screen is smaller than the window).
ScreenPoint centredWindowPosition(int screenWidth, int screenHeight, int windowWidth,
                                  int windowHeight);
// The same for the window at its 96-DPI size.
ScreenPoint centredWindowPosition(int screenWidth, int screenHeight);

// True for the command message of a click on the button: the whole parameter is the
// control id with notification code 0.
bool isVisitWebsiteCommand(std::uintptr_t commandParameter);

}  // namespace veltarion::about
