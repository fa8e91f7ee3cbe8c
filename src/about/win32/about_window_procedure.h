// The About window's procedure and the handles it shares with the code that builds the window.
#pragma once

#include <windows.h>

#include "about/about_layout.h"

namespace veltarion::about::win32 {

// Set while the window is built; the procedure reads them. They live as long as the process.
struct AboutHandles {
    HWND window = nullptr;
    HWND titleControl = nullptr;
    HWND noticeControl = nullptr;
    HWND button = nullptr;
    HBITMAP logo = nullptr;
    HBRUSH backgroundBrush = nullptr;
    // What follows the monitor's DPI: the fonts, the logo redrawn at its scaled size (none
    // at 96 DPI, where the bitmap itself is drawn) and where the logo goes.
    HFONT textFont = nullptr;
    HFONT titleFont = nullptr;
    HBITMAP scaledLogo = nullptr;
    Place logoPlace = LogoPlace;
};

AboutHandles& aboutHandles();

LRESULT CALLBACK aboutWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace veltarion::about::win32
