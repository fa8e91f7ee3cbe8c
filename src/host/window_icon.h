// The window icon: the program's monitor picture, drawn in code.
#pragma once

#include <vector>

namespace veltarion {

constexpr int WindowIconSize = 64;

// WindowIconSize x WindowIconSize pixels, 8-bit red, green, blue, alpha each (straight
// alpha), rows from top to bottom: a light-blue monitor on its foot, its screen split into
// red, green, blue and yellow quadrants, on a transparent background; the frame's edge
// pixels are partly transparent.
std::vector<unsigned char> buildWindowIconPixels();

}  // namespace veltarion
