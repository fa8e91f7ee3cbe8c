#include "about/about_logo.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace veltarion::about {
namespace {

bool hasConsistentSize(const platform::BitmapPixels& bitmap) {
    return bitmap.width > 0 && bitmap.height > 0 &&
           bitmap.bgra.size() ==
               static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height) * 4;
}

// Where one target pixel's centre falls between two source pixels.
struct Sample {
    int lower;
    int upper;
    double upperWeight;
};

Sample sampleAt(int target, int targetSize, int sourceSize) {
    const double position = (target + 0.5) * sourceSize / targetSize - 0.5;
    const double clamped = std::clamp(position, 0.0, static_cast<double>(sourceSize - 1));
    const int lower = static_cast<int>(std::floor(clamped));
    const int upper = std::min(lower + 1, sourceSize - 1);
    return {lower, upper, clamped - lower};
}

}  // namespace

std::vector<std::uint8_t> topDownRgb(const platform::BitmapPixels& bitmap) {
    if (!hasConsistentSize(bitmap)) return {};
    const auto width = static_cast<std::size_t>(bitmap.width);
    const auto height = static_cast<std::size_t>(bitmap.height);

    std::vector<std::uint8_t> rgb(width * height * 3);
    for (std::size_t row = 0; row < height; ++row) {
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

platform::BitmapPixels resampledBitmap(const platform::BitmapPixels& bitmap, int width,
                                       int height) {
    if (!hasConsistentSize(bitmap) || width <= 0 || height <= 0) return {};
    platform::BitmapPixels result{width, height, {}};
    result.bgra.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);

    const auto byteAt = [&bitmap](int x, int y, int channel) {
        const auto pixel = static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.width) +
                           static_cast<std::size_t>(x);
        return static_cast<double>(bitmap.bgra[pixel * 4 + static_cast<std::size_t>(channel)]);
    };
    std::size_t target = 0;
    for (int y = 0; y < height; ++y) {
        const Sample row = sampleAt(y, height, bitmap.height);
        for (int x = 0; x < width; ++x) {
            const Sample column = sampleAt(x, width, bitmap.width);
            for (int channel = 0; channel < 4; ++channel) {
                const double top =
                    byteAt(column.lower, row.lower, channel) * (1 - column.upperWeight) +
                    byteAt(column.upper, row.lower, channel) * column.upperWeight;
                const double bottom =
                    byteAt(column.lower, row.upper, channel) * (1 - column.upperWeight) +
                    byteAt(column.upper, row.upper, channel) * column.upperWeight;
                const double value = top * (1 - row.upperWeight) + bottom * row.upperWeight;
                result.bgra[target++] = static_cast<std::uint8_t>(std::lround(value));
            }
        }
    }
    return result;
}

}  // namespace veltarion::about
