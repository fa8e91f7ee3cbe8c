#include "about/win32/about_window_procedure.h"

#include "about/about_layout.h"
#include "about/about_texts.h"
#include "about/win32/about_relayout.h"
#include "platform/platform.h"

namespace veltarion::about::win32 {
namespace {

COLORREF toColorRef(Rgb colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

// The background and the logo; the controls paint themselves.
void paintClient(HWND window, HDC dc) {
    // An opaque empty text is GDI's cheapest way to fill a rectangle with the background colour.
    RECT client;
    GetClientRect(window, &client);
    SetBkColor(dc, toColorRef(BackgroundColour));
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &client, "", 0, nullptr);

    const AboutHandles& handles = aboutHandles();
    // The bitmap itself at 96 DPI, elsewhere the copy made for the monitor's scale.
    if (HBITMAP logo = handles.scaledLogo != nullptr ? handles.scaledLogo : handles.logo) {
        BITMAP logoInfo;
        GetObjectA(logo, sizeof logoInfo, &logoInfo);
        HDC memoryDc = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(memoryDc, logo);
        BitBlt(dc, handles.logoPlace.x, handles.logoPlace.y, logoInfo.bmWidth, logoInfo.bmHeight,
               memoryDc, 0, 0, SRCCOPY);
        SelectObject(memoryDc, previous);
        DeleteDC(memoryDc);
    }
}

void paint(HWND window) {
    PAINTSTRUCT paintInfo;
    HDC dc = BeginPaint(window, &paintInfo);
    paintClient(window, dc);
    EndPaint(window, &paintInfo);
}

// Windows suggests where the window goes at the new scale; the parts inside follow.
void followDpiChange(HWND window, int dpi, const RECT& suggested) {
    SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    layOutAtDpi(dpi);
}

// Windows paints the control's background with the returned brush, while the background colour set
// here fills the cells behind the letters. Both use the same colour, so the text shows no boxes.
// Any control other than the title gets the notice colour.
LRESULT colourStaticControl(HDC dc, HWND control) {
    AboutHandles& handles = aboutHandles();
    SetTextColor(dc, toColorRef(control == handles.titleControl ? TitleColour : NoticeColour));
    SetBkColor(dc, toColorRef(BackgroundColour));
    return reinterpret_cast<LRESULT>(handles.backgroundBrush);
}

}  // namespace

AboutHandles& aboutHandles() {
    static AboutHandles handles;
    return handles;
}

LRESULT CALLBACK aboutWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    AboutHandles& handles = aboutHandles();
    // Made once, on the first message, and kept for the life of the process.
    if (handles.backgroundBrush == nullptr)
        handles.backgroundBrush = CreateSolidBrush(toColorRef(BackgroundColour));

    switch (message) {
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            if (handles.logo != nullptr) DeleteObject(handles.logo);
            if (handles.scaledLogo != nullptr) DeleteObject(handles.scaledLogo);
            handles.logo = nullptr;
            handles.scaledLogo = nullptr;
            PostQuitMessage(0);
            return 0;
        case WM_PAINT:
            paint(window);
            return 0;
        case WM_PRINTCLIENT:
            // Themed buttons ask for the parent's background behind their rounded corners.
            paintClient(window, reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_DPICHANGED:
            followDpiChange(window, HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_COMMAND:
            if (isVisitWebsiteCommand(wParam)) platform::openWebAddress(WebAddress, window);
            return 0;
        case WM_CTLCOLORSTATIC:
            return colourStaticControl(reinterpret_cast<HDC>(wParam),
                                       reinterpret_cast<HWND>(lParam));
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace veltarion::about::win32
