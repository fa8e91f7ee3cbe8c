// The About window in plain Win32 and GDI: one window of its own class, two static controls,
// one push button and a painted logo, with its own message loop.
#include <windows.h>

#include <string>

#include "about/about_layout.h"
#include "about/about_scaling.h"
#include "about/about_texts.h"
#include "about/about_window.h"
#include "about/win32/about_dpi.h"
#include "about/win32/about_relayout.h"
#include "about/win32/about_window_procedure.h"
#include "platform/platform.h"

namespace veltarion {
namespace {

using namespace about;
using about::win32::aboutHandles;
using about::win32::layOutAtDpi;
using about::win32::primaryMonitorDpi;
using about::win32::windowDpi;

constexpr int User32InformationIconId = 104;

void showFailure(const char* text) {
    platform::showMessageBox(text, "Error!", platform::MessageIcon::Warning);
}

// Gives false when Windows refuses the class, which includes the case where the name is already
// registered for this instance. The icon is loaded as shared, so the system owns it and nothing
// here destroys it.
bool registerWindowClass(HINSTANCE instance) {
    HICON icon = static_cast<HICON>(LoadImageA(GetModuleHandleA("user32.dll"),
                                               MAKEINTRESOURCEA(User32InformationIconId),
                                               IMAGE_ICON, 16, 16, LR_SHARED));
    WNDCLASSA windowClass{};
    windowClass.style = 0;
    windowClass.lpfnWndProc = about::win32::aboutWindowProcedure;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A system colour passed in place of a brush must be its index plus one. The window's own
    // painting then covers the client area with its own colour.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = WindowClassName;
    return RegisterClassA(&windowClass) != 0;
}

ScreenPoint centredOnScreen(const AboutLayout& layout) {
    HDC screen = GetDC(nullptr);
    const int width = GetDeviceCaps(screen, HORZRES);
    const int height = GetDeviceCaps(screen, VERTRES);
    ReleaseDC(nullptr, screen);
    return centredWindowPosition(width, height, layout.windowWidth, layout.windowHeight);
}

// For a child window the menu parameter carries the control id, hence the cast. Windows sends that
// id back in WM_COMMAND, where the procedure recognises the button by it.
HWND createControl(const char* className, const char* text, DWORD style, const Place& place, int id,
                   HWND parent, HINSTANCE instance) {
    return CreateWindowExA(0, className, text, style, place.x, place.y, place.width, place.height,
                           parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance,
                           nullptr);
}

void setText(HWND control, const char* text) {
    SetWindowTextA(control, text);
}

// Created on the primary monitor at its scale; should the window have come out on another,
// it takes that one's size, centred where it is.
void matchWindowDpi(HWND window, AboutLayout& layout) {
    const int dpi = windowDpi(window);
    if (dpi == layout.dpi) return;
    layout = aboutLayoutAtDpi(dpi);
    RECT outer;
    GetWindowRect(window, &outer);
    // Centred on the old window's centre: a "screen" from 0 to twice that centre.
    const ScreenPoint corner =
        centredWindowPosition(outer.left + outer.right, outer.top + outer.bottom,
                              layout.windowWidth, layout.windowHeight);
    SetWindowPos(window, nullptr, corner.x, corner.y, layout.windowWidth, layout.windowHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// GetMessageA returns 0 for WM_QUIT and -1 on an error, so testing for more than zero stops on
// both. The null window filter lets messages for the child controls through as well.
void runMessageLoop() {
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

}  // namespace

AboutWindow::AboutWindow(void* instanceHandle, int showCommand) {
    HINSTANCE instance = static_cast<HINSTANCE>(instanceHandle);
    if (instance == nullptr) instance = GetModuleHandleA(nullptr);
    const std::string notice = noticeText(TextEncoding::Ansi);

    if (!registerWindowClass(instance)) showFailure("Window Registration Failed!");

    // Every size below is in physical pixels. The manifest has normally made the process
    // aware of each monitor's own DPI already; this is the system-wide awareness for a Windows
    // that does not read it.
    SetProcessDPIAware();
    AboutLayout layout = aboutLayoutAtDpi(primaryMonitorDpi());
    const ScreenPoint corner = centredOnScreen(layout);

    auto& handles = aboutHandles();
    handles.window = CreateWindowExA(0, WindowClassName, WindowCaption, WS_OVERLAPPED | WS_SYSMENU,
                                     corner.x, corner.y, layout.windowWidth, layout.windowHeight,
                                     nullptr, nullptr, instance, nullptr);
    if (handles.window == nullptr) {
        // With no window the message loop would wait for ever; configure mode just ends.
        showFailure("Window Creation Failed!");
        return;
    }
    matchWindowDpi(handles.window, layout);

    handles.logo = static_cast<HBITMAP>(
        LoadImageA(instance, MAKEINTRESOURCEA(IDB_LOGO), IMAGE_BITMAP, 0, 0, LR_SHARED));

    constexpr DWORD StaticStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    handles.noticeControl = createControl("static", "", StaticStyle, layout.notice, NoticeControlId,
                                          handles.window, instance);
    setText(handles.noticeControl, notice.c_str());

    handles.titleControl = createControl("static", "", StaticStyle, layout.title, TitleControlId,
                                         handles.window, instance);
    setText(handles.titleControl, TitleText);

    handles.button = createControl("BUTTON", ButtonText, WS_CHILD | WS_VISIBLE, layout.button,
                                   ButtonControlId, handles.window, instance);
    // The fonts and the logo, made for the window's DPI.
    layOutAtDpi(layout.dpi);

    ShowWindow(handles.window, showCommand);
    UpdateWindow(handles.window);
    runMessageLoop();
}

}  // namespace veltarion
