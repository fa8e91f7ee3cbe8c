/*
 * Handles the About window's messages: it paints the background and logo, colours the static
 * controls, opens the website on a button click and ends the message loop. The handles live in one
 * static structure that the window-building code fills in and this procedure reads. Closing runs
 * in two steps, since WM_CLOSE destroys the window and the resulting WM_DESTROY posts the quit
 * message.
 */
#include "about/win32/about_window_procedure.h"

#include "about/about_layout.h"
#include "about/about_texts.h"
#include "platform/platform.h"

namespace veltarion::about::win32 {
namespace {

COLORREF toColorRef(Rgb colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

void paint(HWND window) {
    PAINTSTRUCT paintInfo;
    HDC dc = BeginPaint(window, &paintInfo);

    // An opaque empty text is GDI's cheapest way to fill a rectangle with the background colour.
    RECT client;
    GetClientRect(window, &client);
    // Must come before the text call, which fills the rectangle with the device context's current
    // background colour.
    SetBkColor(dc, toColorRef(BackgroundColour));
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &client, "", 0, nullptr);

    // Without a logo the window still paints, just with the plain background.
    if (HBITMAP logo = aboutHandles().logo) {
        BITMAP logoInfo;
        GetObjectA(logo, sizeof logoInfo, &logoInfo);
        HDC memoryDc = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(memoryDc, logo);
        BitBlt(dc, LogoPlace.x, LogoPlace.y, logoInfo.bmWidth, logoInfo.bmHeight, memoryDc, 0, 0,
               SRCCOPY);
        // The old bitmap goes back in first, so that the logo is no longer selected when the
        // memory context is deleted.
        SelectObject(memoryDc, previous);
        DeleteDC(memoryDc);
    }
    // Pairs with BeginPaint, which marks the area as painted; without that pair Windows would keep
    // sending WM_PAINT.
    EndPaint(window, &paintInfo);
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
            handles.logo = nullptr;
            // Makes GetMessageA return 0, which ends the message loop.
            PostQuitMessage(0);
            return 0;
        case WM_PAINT:
            paint(window);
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
