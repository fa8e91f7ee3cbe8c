// Reads uncompressed BMP data: a BMP file ("BM" and its 14-byte file header) or a packed
// DIB (what a Windows RT_BITMAP resource holds: the info header, colour table, pixels).
// Every offset and size is checked against the data; malformed input gives std::nullopt.
#pragma once

#include <cstddef>
#include <optional>

#include "platform/platform.h"

namespace veltarion::platform {

struct BmpFormat {
    int width = 0;
    int height = 0;  // always positive; topDown tells the stored order
    int bitsPerPixel = 0;
    bool topDown = false;
    bool uncompressed = false;  // BI_RGB
};

// The header's format, for any bit depth and compression.
std::optional<BmpFormat> readBmpFormat(const unsigned char* data, std::size_t size);

// Pixels of a 24- or 32-bit BI_RGB bitmap as 32-bit blue, green, red, fourth byte (0 for
// 24-bit input; copied as stored for 32-bit input), rows bottom-up as a bottom-up BMP
// stores them. A top-down BMP's rows are reversed into that same order.
std::optional<BitmapPixels> decodeBmp(const unsigned char* data, std::size_t size);

}  // namespace veltarion::platform
