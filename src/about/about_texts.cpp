#include "about/about_texts.h"

namespace veltarion::about {

std::string noticeText(TextEncoding encoding) {
    // U+00A9 in UTF-8; the ANSI form spells it out so no code page can garble it.
    const std::string_view copyrightSign = encoding == TextEncoding::Utf8 ? "\xC2\xA9" : "(c)";
    std::string text = "Copyright ";
    text += copyrightSign;
    text +=
        " 2019-2026 Orvanta\r\n"
        "More screensavers at www.orvanta.com\r\n"
        "Contact: support@orvanta.com";
    return text;
}

double arialEmPixelsForCellHeight(int cellHeight) {
    // Arial (and Liberation Sans, made to its metrics): 2048 units per em, Windows ascent
    // 1854 and descent 434, so the cell is 2288/2048 of the em.
    constexpr double UnitsPerEm = 2048.0;
    constexpr double CellUnits = 1854.0 + 434.0;
    return cellHeight * UnitsPerEm / CellUnits;
}

}  // namespace veltarion::about
