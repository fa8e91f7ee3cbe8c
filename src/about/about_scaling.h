// The About window's layout and fonts at a display's dots per inch. The layout is drawn for
// 96 DPI; a HiDPI monitor gets every length scaled, so the window keeps its look at any scale.
#pragma once

#include "about/about_layout.h"
#include "about/about_texts.h"

namespace veltarion::about {

inline constexpr int DesignDpi = 96;

// `length` * `dpi` / 96, rounded half away from zero (as MulDiv). A DPI of 0 or less, what a
// failed system call gives, counts as 96.
int scaledToDpi(int length, int dpi);

struct AboutLayout {
    int dpi;
    int windowWidth;  // the outer window, frame included
    int windowHeight;
    Place title;
    Place logo;
    Place notice;
    Place button;
    FontSpec textFont;
    FontSpec titleFont;
};

AboutLayout aboutLayoutAtDpi(int dpi);

}  // namespace veltarion::about
