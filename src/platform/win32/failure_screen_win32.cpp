// What a launch that cannot draw the flight shows on Windows: plain Win32 windows, which need
// no OpenGL, so they work where the flight's context could not be had.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <GLFW/glfw3.h>

#include <vector>

#include "platform/platform_detail.h"
#include "platform/win32/host_window_win32.h"
#include "platform/win32/preview_notice_win32.h"

namespace veltarion::platform::detail {
namespace {

constexpr const char* BlackScreenClassName = "VeltarionBlackScreen";
// The flight's window title: hosts and tests find the screensaver by it.
constexpr const char* BlackScreenTitle = "Veltarion";

// Like the flight: any key or button, press or release, and a close request end it.
LRESULT CALLBACK blackScreenProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_XBUTTONDOWN:
        case WM_XBUTTONUP:
        case WM_CLOSE:
            PostQuitMessage(0);
            return 0;
        case WM_SETCURSOR:
            SetCursor(nullptr);  // no pointer over a screensaver
            return TRUE;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

BOOL CALLBACK collectMonitor(HMONITOR monitor, HDC /*context*/, LPRECT /*area*/, LPARAM list) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoA(monitor, &info)) {
        reinterpret_cast<std::vector<RECT>*>(list)->push_back(info.rcMonitor);
    }
    return TRUE;
}

std::vector<RECT> monitorAreas() {
    std::vector<RECT> areas;
    EnumDisplayMonitors(nullptr, nullptr, collectMonitor, reinterpret_cast<LPARAM>(&areas));
    if (areas.empty()) {
        areas.push_back({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
    }
    return areas;
}

// A black window on every monitor until a key, a button or a close request.
void coverMonitorsInBlack() {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA blackClass{};
    blackClass.lpfnWndProc = blackScreenProcedure;
    blackClass.hInstance = instance;
    blackClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    blackClass.lpszClassName = BlackScreenClassName;
    RegisterClassA(&blackClass);

    std::vector<HWND> windows;
    for (const RECT& area : monitorAreas()) {
        const HWND window =
            CreateWindowExA(WS_EX_TOPMOST, BlackScreenClassName, BlackScreenTitle,
                            WS_POPUP | WS_VISIBLE, area.left, area.top, area.right - area.left,
                            area.bottom - area.top, nullptr, nullptr, instance, nullptr);
        if (window != nullptr) windows.push_back(window);
    }
    if (windows.empty()) return;
    SetForegroundWindow(windows.front());
    SetFocus(windows.front());

    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    for (const HWND window : windows) DestroyWindow(window);
}

}  // namespace

void systemFailureScreen(const FailureScreen& screen) {
    // The flight's windows go first, giving a changed display mode back.
    glfwTerminate();
    switch (screen.surface) {
        case FailureSurface::EveryMonitor:
            coverMonitorsInBlack();
            break;
        case FailureSurface::HostWindow:
            win32::closePreviewWindow();
            win32::showPreviewNotice(win32::hostWindowFromNumber(screen.hostWindow),
                                     screen.line.c_str());
            // As an ended preview does: the next one the host starts may take the marker.
            releaseInstanceMarkers();
            break;
        case FailureSurface::Nothing:
            break;
    }
}

}  // namespace veltarion::platform::detail
