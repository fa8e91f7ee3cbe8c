#include "about/about_scaling.h"

#include <cstdint>

namespace veltarion::about {
namespace {

int effectiveDpi(int dpi) {
    return dpi > 0 ? dpi : DesignDpi;
}

Place scaledPlace(const Place& place, int dpi) {
    return {scaledToDpi(place.x, dpi), scaledToDpi(place.y, dpi), scaledToDpi(place.width, dpi),
            scaledToDpi(place.height, dpi)};
}

FontSpec scaledFont(FontSpec font, int dpi) {
    font.height = scaledToDpi(font.height, dpi);
    font.width = scaledToDpi(font.width, dpi);
    return font;
}

}  // namespace

int scaledToDpi(int length, int dpi) {
    const std::int64_t product = static_cast<std::int64_t>(length) * effectiveDpi(dpi);
    const std::int64_t half = DesignDpi / 2;
    const std::int64_t rounded =
        product >= 0 ? (product + half) / DesignDpi : -((-product + half) / DesignDpi);
    return static_cast<int>(rounded);
}

AboutLayout aboutLayoutAtDpi(int dpi) {
    dpi = effectiveDpi(dpi);
    return {dpi,
            scaledToDpi(WindowWidth, dpi),
            scaledToDpi(WindowHeight, dpi),
            scaledPlace(TitlePlace, dpi),
            scaledPlace(LogoPlace, dpi),
            scaledPlace(NoticePlace, dpi),
            scaledPlace(ButtonPlace, dpi),
            scaledFont(TextFont, dpi),
            scaledFont(TitleFont, dpi)};
}

}  // namespace veltarion::about
