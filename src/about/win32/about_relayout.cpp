#include "about/win32/about_relayout.h"

#include <cstring>
#include <optional>

#include "about/about_logo.h"
#include "about/about_scaling.h"
#include "about/win32/about_window_procedure.h"
#include "platform/platform.h"
#include "resources/resource_ids.h"

namespace veltarion::about::win32 {
namespace {

void place(HWND control, const Place& where) {
    if (control == nullptr) return;
    SetWindowPos(control, nullptr, where.x, where.y, where.width, where.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// TRUE: redraw the control in its new font at once.
void setFont(HWND control, HFONT font) {
    if (control != nullptr) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void deleteObject(HGDIOBJ object) {
    if (object != nullptr) DeleteObject(object);
}

// A bottom-up 32-bit DIB with the pixels, as stored; nullptr when GDI refuses one.
HBITMAP bitmapFrom(const platform::BitmapPixels& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = pixels.width;
    info.bmiHeader.biHeight = pixels.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr || bits == nullptr) return bitmap;
    std::memcpy(bits, pixels.bgra.data(), pixels.bgra.size());
    return bitmap;
}

// Filtered from the bitmap's pixels at the logo's scaled size: a stretch of the 96-DPI
// picture by GDI would be blocky or, in halftone mode, differ between systems.
HBITMAP scaledLogo(const Place& logo) {
    const std::optional<platform::BitmapPixels> pixels = platform::loadBitmapPixels(IDB_LOGO);
    if (!pixels) return nullptr;
    return bitmapFrom(resampledBitmap(*pixels, logo.width, logo.height));
}

}  // namespace

HFONT createFont(const FontSpec& font) {
    return CreateFontA(font.height, font.width, 0, 0, font.weight, FALSE,
                       font.underline ? TRUE : FALSE, FALSE, static_cast<DWORD>(font.characterSet),
                       static_cast<DWORD>(font.outputPrecision), CLIP_DEFAULT_PRECIS,
                       static_cast<DWORD>(font.quality), static_cast<DWORD>(font.pitch), font.face);
}

void layOutAtDpi(int dpi) {
    AboutHandles& handles = aboutHandles();
    const AboutLayout layout = aboutLayoutAtDpi(dpi);

    place(handles.titleControl, layout.title);
    place(handles.noticeControl, layout.notice);
    place(handles.button, layout.button);

    HFONT oldTextFont = handles.textFont;
    HFONT oldTitleFont = handles.titleFont;
    handles.textFont = createFont(layout.textFont);
    handles.titleFont = createFont(layout.titleFont);
    setFont(handles.noticeControl, handles.textFont);
    setFont(handles.titleControl, handles.titleFont);
    setFont(handles.button, handles.textFont);
    // Only now that no control holds them any more.
    deleteObject(oldTextFont);
    deleteObject(oldTitleFont);

    deleteObject(handles.scaledLogo);
    handles.scaledLogo = layout.dpi == DesignDpi ? nullptr : scaledLogo(layout.logo);
    handles.logoPlace = layout.logo;

    if (handles.window != nullptr) InvalidateRect(handles.window, nullptr, TRUE);
}

}  // namespace veltarion::about::win32
