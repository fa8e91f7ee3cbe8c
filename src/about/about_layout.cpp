#include "about/about_layout.h"

namespace veltarion::about {

ScreenPoint centredWindowPosition(int screenWidth, int screenHeight) {
    // Computed in double and converted by truncation, as the Win32 original does.
    const double x = (screenWidth - static_cast<double>(kWindowWidth)) * 0.5;
    const double y = (screenHeight - static_cast<double>(kWindowHeight)) * 0.5;
    return {static_cast<int>(x), static_cast<int>(y)};
}

bool isVisitWebsiteCommand(std::uintptr_t commandParameter) {
    return commandParameter == static_cast<std::uintptr_t>(kButtonControlId);
}

}  // namespace veltarion::about
