// The About window in plain Win32 and GDI: one window of its own class, two static controls,
// one push button and a painted logo, with its own message loop.
#include <windows.h>

#include <string>

#include "about/about_layout.h"
#include "about/about_texts.h"
#include "about/about_window.h"
#include "about/win32/about_window_procedure.h"
#include "platform/platform.h"

namespace veltarion {
namespace {

using namespace about;
using about::win32::aboutHandles;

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

// A null window gives the device context of the screen, whose resolution feeds the shared centring
// rule. On a 1920 x 1080 screen the corner is (760, 390).
ScreenPoint centredOnScreen() {
    HDC screen = GetDC(nullptr);
    const int width = GetDeviceCaps(screen, HORZRES);
    const int height = GetDeviceCaps(screen, VERTRES);
    ReleaseDC(nullptr, screen);
    return centredWindowPosition(width, height);
}

// A positive height asks GDI to match the cell height, not the character height, which is the
// measure the font specifications use.
HFONT createFont(const FontSpec& font) {
    return CreateFontA(font.height, font.width, 0, 0, font.weight, FALSE,
                       font.underline ? TRUE : FALSE, FALSE, static_cast<DWORD>(font.characterSet),
                       static_cast<DWORD>(font.outputPrecision), CLIP_DEFAULT_PRECIS,
                       static_cast<DWORD>(font.quality), static_cast<DWORD>(font.pitch), font.face);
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

// TRUE: redraw the control in its new font at once.
void setFont(HWND control, HFONT font) {
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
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
    // The executable's own module stands in for a null instance, because the class, the controls
    // and the logo resource all need one.
    if (instance == nullptr) instance = GetModuleHandleA(nullptr);
    const std::string notice = noticeText(TextEncoding::Ansi);

    // A failure here is reported without returning. If the class exists already, the window can
    // still be created; otherwise the creation check below ends the constructor.
    if (!registerWindowClass(instance)) showFailure("Window Registration Failed!");

    // Every size below is in physical pixels.
    SetProcessDPIAware();
    const ScreenPoint corner = centredOnScreen();

    // The procedure already runs inside CreateWindowExA, before the window handle is stored here.
    // Its first message creates the background brush, so the brush exists before any static
    // control asks for it.
    auto& handles = aboutHandles();
    handles.window =
        CreateWindowExA(0, WindowClassName, WindowCaption, WS_OVERLAPPED | WS_SYSMENU, corner.x,
                        corner.y, WindowWidth, WindowHeight, nullptr, nullptr, instance, nullptr);
    if (handles.window == nullptr) {
        // With no window the message loop would wait for ever; configure mode just ends.
        showFailure("Window Creation Failed!");
        return;
    }

    // Zero width and height without a default-size flag load the bitmap at its stored size. It is
    // loaded before the window is shown so that the first paint finds it.
    handles.logo = static_cast<HBITMAP>(
        LoadImageA(instance, MAKEINTRESOURCEA(IDB_LOGO), IMAGE_BITMAP, 0, 0, LR_SHARED));

    HFONT textFont = createFont(TextFont);
    HFONT titleFont = createFont(TitleFont);

    constexpr DWORD StaticStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    handles.noticeControl = createControl("static", "", StaticStyle, NoticePlace, NoticeControlId,
                                          handles.window, instance);
    setText(handles.noticeControl, notice.c_str());
    setFont(handles.noticeControl, textFont);

    // This handle must be stored before the window is shown, since the procedure compares against
    // it to choose the title's colour.
    handles.titleControl = createControl("static", "", StaticStyle, TitlePlace, TitleControlId,
                                         handles.window, instance);
    setText(handles.titleControl, TitleText);
    setFont(handles.titleControl, titleFont);

    handles.button = createControl("BUTTON", ButtonText, WS_CHILD | WS_VISIBLE, ButtonPlace,
                                   ButtonControlId, handles.window, instance);
    setFont(handles.button, textFont);

    ShowWindow(handles.window, showCommand);
    // Sends the pending WM_PAINT directly to the procedure, so the window is drawn before the loop
    // starts. The constructor then stays in the loop until the window is destroyed.
    UpdateWindow(handles.window);
    runMessageLoop();
}

}  // namespace veltarion
