// Turns the logo bitmap's stored pixels into the row order and channels toolkits expect.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace veltarion::about {

// Packed RGB bytes (3 per pixel, no row padding), top row first, from pixels stored
// bottom-up as blue, green, red, fourth byte. Empty when the bitmap's size and bytes disagree.
std::vector<std::uint8_t> topDownRgb(const platform::BitmapPixels& bitmap);

}  // namespace veltarion::about
