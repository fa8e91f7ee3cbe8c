#include "platform/win32/preview_notice_win32.h"

namespace veltarion::platform::win32 {
namespace {

// How often the host is looked at: a disabled host sends nothing to our child, and a host
// of another process may be destroyed without our child hearing of it in time.
constexpr UINT HostCheckMilliseconds = 100;
constexpr UINT_PTR HostCheckTimer = 1;

constexpr COLORREF LineColour = RGB(255, 255, 255);

void paintLine(HWND window) {
    PAINTSTRUCT paint{};
    HDC context = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    FillRect(context, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    char line[256] = {};
    GetWindowTextA(window, line, sizeof line);
    SetBkMode(context, TRANSPARENT);
    SetTextColor(context, LineColour);
    SelectObject(context, GetStockObject(DEFAULT_GUI_FONT));
    // Centred, broken into words where the preview is narrower than the line.
    RECT measured = client;
    DrawTextA(context, line, -1, &measured, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
    const LONG top =
        client.top + ((client.bottom - client.top) - (measured.bottom - measured.top)) / 2;
    RECT placed{client.left, top, client.right, client.bottom};
    DrawTextA(context, line, -1, &placed, DT_CENTER | DT_WORDBREAK);
    EndPaint(window, &paint);
}

// Keeps the child over the host's whole client area; false once the host is gone or
// disabled, which ends the preview.
bool followHost(HWND window) {
    const HWND host = GetParent(window);
    if (!IsWindow(host) || !IsWindowEnabled(host)) return false;
    RECT hostClient{};
    RECT own{};
    if (GetClientRect(host, &hostClient) && GetClientRect(window, &own) &&
        (own.right != hostClient.right || own.bottom != hostClient.bottom)) {
        MoveWindow(window, 0, 0, hostClient.right, hostClient.bottom, TRUE);
    }
    return true;
}

LRESULT CALLBACK noticeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            paintLine(window);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT fills the whole client area
        case WM_TIMER:
            if (!followHost(window)) PostQuitMessage(0);
            return 0;
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

HWND createNotice(HWND host, const char* line) {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA noticeClass{};
    noticeClass.lpfnWndProc = noticeProcedure;
    noticeClass.hInstance = instance;
    noticeClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    noticeClass.lpszClassName = PreviewNoticeClassName;
    RegisterClassA(&noticeClass);  // fails harmlessly when it is already registered

    RECT client{};
    if (!GetClientRect(host, &client)) return nullptr;
    return CreateWindowExA(0, PreviewNoticeClassName, line, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                           0, 0, client.right, client.bottom, host, nullptr, instance, nullptr);
}

}  // namespace

void showPreviewNotice(HWND host, const char* line) {
    if (!IsWindow(host) || !IsWindowEnabled(host)) return;
    const HWND notice = createNotice(host, line);
    if (notice == nullptr) return;
    SetTimer(notice, HostCheckTimer, HostCheckMilliseconds, nullptr);
    MSG message{};
    // A WM_QUIT posted to the child's thread ends GetMessage like our own PostQuitMessage.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        DispatchMessageA(&message);
    }
    if (IsWindow(notice)) DestroyWindow(notice);
    // Its WM_DESTROY asks to quit again: that must not end the next message loop.
    PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

}  // namespace veltarion::platform::win32
