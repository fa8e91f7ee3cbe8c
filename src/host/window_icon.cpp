// Same design and the same sampling as tools/resources/monitor_picture.py, which draws the
// icon resources: keep the two in step.
#include "host/window_icon.h"

#include <algorithm>
#include <array>
#include <optional>

namespace veltarion {
namespace {

using Colour = std::array<int, 3>;

constexpr Colour frameColour{72, 194, 255};
constexpr Colour topLeftColour{255, 72, 72};
constexpr Colour topRightColour{0, 217, 70};
constexpr Colour bottomLeftColour{72, 72, 255};
constexpr Colour bottomRightColour{240, 240, 0};

// Shapes on a 64-unit grid; the icon is 64 pixels, so one unit is one pixel.
struct RoundedRect {
    double left, top, right, bottom, radius;
};
constexpr double GridSize = 64.0;
constexpr RoundedRect frameOuter{4, 6, 60, 46, 4};
constexpr RoundedRect screen{9, 11, 55, 41, 0};
constexpr RoundedRect neck{27, 46, 37, 53, 0};
constexpr RoundedRect base{16, 53, 48, 58, 2};
constexpr double ScreenSplitX = 32;
constexpr double ScreenSplitY = 26;
constexpr int SamplesPerAxis = 8;

bool inside(double x, double y, const RoundedRect& shape) {
    if (x < shape.left || x >= shape.right || y < shape.top || y >= shape.bottom) return false;
    // Distance past the straight part of the edge, per axis; zero away from the corners.
    const double dx =
        std::max({shape.left + shape.radius - x, x - (shape.right - shape.radius), 0.0});
    const double dy =
        std::max({shape.top + shape.radius - y, y - (shape.bottom - shape.radius), 0.0});
    return dx * dx + dy * dy <= shape.radius * shape.radius;
}

std::optional<Colour> colourAt(double x, double y) {
    if (inside(x, y, screen)) {
        if (y < ScreenSplitY) return x < ScreenSplitX ? topLeftColour : topRightColour;
        return x < ScreenSplitX ? bottomLeftColour : bottomRightColour;
    }
    if (inside(x, y, frameOuter) || inside(x, y, neck) || inside(x, y, base)) return frameColour;
    return std::nullopt;
}

}  // namespace

std::vector<unsigned char> buildWindowIconPixels() {
    constexpr int size = WindowIconSize;
    constexpr int n = SamplesPerAxis;
    constexpr int total = n * n;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(size) * size * 4, 0);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            std::array<int, 3> sums{};
            int covered = 0;
            for (int sy = 0; sy < n; ++sy) {
                for (int sx = 0; sx < n; ++sx) {
                    // Sample centres at (2s + 1) / 2n inside the pixel, scaled to the grid.
                    const double gx = (px * 2 * n + 2 * sx + 1) * GridSize / (2 * n * size);
                    const double gy = (py * 2 * n + 2 * sy + 1) * GridSize / (2 * n * size);
                    if (auto colour = colourAt(gx, gy)) {
                        ++covered;
                        for (int c = 0; c < 3; ++c) sums[c] += (*colour)[c];
                    }
                }
            }
            if (covered == 0) continue;  // background stays fully transparent black
            unsigned char* pixel = &pixels[(static_cast<std::size_t>(py) * size + px) * 4];
            for (int c = 0; c < 3; ++c) {
                pixel[c] = static_cast<unsigned char>((sums[c] + covered / 2) / covered);
            }
            pixel[3] = static_cast<unsigned char>((covered * 255 + total / 2) / total);
        }
    }
    return pixels;
}

}  // namespace veltarion
