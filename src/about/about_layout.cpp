#include "about/about_layout.h"

namespace veltarion::about {

ScreenPoint centredWindowPosition(int screenWidth, int screenHeight, int windowWidth,
                                  int windowHeight) {
    // Computed in double and truncated toward zero, so both backends put the window at the
    // same pixel (a screen narrower than the window gives a negative, rounded-up offset).
    const double x = (screenWidth - static_cast<double>(windowWidth)) * 0.5;
    const double y = (screenHeight - static_cast<double>(windowHeight)) * 0.5;
    return {static_cast<int>(x), static_cast<int>(y)};
}

ScreenPoint centredWindowPosition(int screenWidth, int screenHeight) {
    return centredWindowPosition(screenWidth, screenHeight, WindowWidth, WindowHeight);
}

bool isVisitWebsiteCommand(std::uintptr_t commandParameter) {
    return commandParameter == static_cast<std::uintptr_t>(ButtonControlId);
}

}  // namespace veltarion::about
