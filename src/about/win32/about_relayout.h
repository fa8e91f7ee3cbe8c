// Lays the About window's controls, fonts and logo out for one DPI: at build time and again
// whenever the window moves to a monitor of another scale.
#pragma once

#include <windows.h>

#include "about/about_texts.h"

namespace veltarion::about::win32 {

HFONT createFont(const FontSpec& font);

// Moves and sizes the controls of aboutHandles(), gives them fonts made for `dpi` (the old
// ones are deleted), makes the logo for that scale and repaints the window.
void layOutAtDpi(int dpi);

}  // namespace veltarion::about::win32
