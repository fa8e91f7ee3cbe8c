// Turns the logo bitmap's stored pixels into the row order and channels toolkits expect.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace veltarion::about {

// Packed RGB bytes (3 per pixel, no row padding), top row first, from pixels stored
// bottom-up as blue, green, red, fourth byte. Empty when the bitmap's size and bytes disagree.
std::vector<std::uint8_t> topDownRgb(const platform::BitmapPixels& bitmap);

// The bitmap resampled to `width` x `height` with bilinear filtering (pixel centres mapped
// onto pixel centres, edges held), so a logo drawn at a HiDPI size stays smooth. Rows keep
// their order; every byte of a pixel is filtered alike. Empty (0 x 0) when the bitmap's size
// and bytes disagree or the new size is not positive.
platform::BitmapPixels resampledBitmap(const platform::BitmapPixels& bitmap, int width, int height);

}  // namespace veltarion::about
