/*
 * Turns a bitmap stored bottom-up in four-byte pixels into packed top-down RGB, or an empty vector
 * when the size and bytes disagree.
 */
#include "about/about_logo.h"

#include <cstddef>

namespace veltarion::about {

std::vector<std::uint8_t> topDownRgb(const platform::BitmapPixels& bitmap) {
    if (bitmap.width <= 0 || bitmap.height <= 0) return {};
    const auto width = static_cast<std::size_t>(bitmap.width);
    const auto height = static_cast<std::size_t>(bitmap.height);
    // Keeps every index in the loops below inside the source vector.
    if (bitmap.bgra.size() != width * height * 4) return {};

    std::vector<std::uint8_t> rgb(width * height * 3);
    for (std::size_t row = 0; row < height; ++row) {
        // With height 83, target row 0 reads stored row 82.
        const std::uint8_t* source = &bitmap.bgra[(height - 1 - row) * width * 4];
        std::uint8_t* target = &rgb[row * width * 3];
        for (std::size_t column = 0; column < width; ++column) {
            target[column * 3 + 0] = source[column * 4 + 2];
            target[column * 3 + 1] = source[column * 4 + 1];
            target[column * 3 + 2] = source[column * 4 + 0];
        }
    }
    return rgb;
}

}  // namespace veltarion::about
