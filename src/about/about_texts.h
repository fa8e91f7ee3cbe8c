// The words, colours and fonts of the About window, shared by both backends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace veltarion::about {

inline constexpr const char* WindowCaption = "About";
inline constexpr const char* WindowClassName = "OrvantaWindowClass";
inline constexpr const char* ButtonText = "Visit website";
inline constexpr const char* TitleText = "Veltarion";

// The maker's site, opened by the button. The query tells the site where the visit came from.
inline constexpr const char* WebAddress = "https://www.orvanta.com/?utm_source=About";

// How the copyright sign is written in the notice. The ANSI calls of Win32 read bytes in
// whatever code page the system uses, where only ASCII is safe; GTK takes UTF-8.
enum class TextEncoding { Ansi, Utf8 };

// The three notice lines (rights, more screensavers, contact), separated by CR LF.
std::string noticeText(TextEncoding encoding);

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

inline constexpr Rgb BackgroundColour{177, 232, 179};
inline constexpr Rgb TitleColour{0, 0, 0};
inline constexpr Rgb NoticeColour{0, 51, 255};

// Every field a GDI font is made from. Heights are cell heights in pixels (positive
// values to CreateFontA), widths the average character width.
struct FontSpec {
    const char* face;
    int height;
    int width;
    int weight;
    bool underline;
    int characterSet;
    int outputPrecision;
    int quality;
    int pitch;
};

inline constexpr int NormalWeight = 400;
inline constexpr int BoldWeight = 700;

inline constexpr FontSpec TextFont{"Arial", 16, 6, NormalWeight, false, 1, 8, 5, 2};
inline constexpr FontSpec TitleFont{"Arial", 18, 8, BoldWeight, true, 1, 8, 5, 2};

// Em size in pixels of an Arial-metric face whose cell (ascent + descent) is `cellHeight`
// pixels: what toolkits that size fonts by the em need to draw the same glyphs as GDI.
double arialEmPixelsForCellHeight(int cellHeight);

}  // namespace veltarion::about
