#include "about/win32/about_dpi.h"

namespace veltarion::about::win32 {
namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
// The second argument is a MONITOR_DPI_TYPE; 0 asks for the effective DPI, the user's scale.
using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
constexpr int EffectiveDpi = 0;

template <typename Function>
Function exported(HMODULE module, const char* name) {
    if (module == nullptr) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

GetDpiForMonitorFunction getDpiForMonitor() {
    // Only from the system folder: a shcore.dll beside the program must not be loaded.
    static const GetDpiForMonitorFunction function = exported<GetDpiForMonitorFunction>(
        LoadLibraryExA("shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32), "GetDpiForMonitor");
    return function;
}

int systemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    return dpi;
}

int monitorDpi(HMONITOR monitor) {
    UINT x = 0;
    UINT y = 0;
    if (GetDpiForMonitorFunction function = getDpiForMonitor();
        function != nullptr && monitor != nullptr &&
        SUCCEEDED(function(monitor, EffectiveDpi, &x, &y)) && y > 0)
        return static_cast<int>(y);
    return systemDpi();
}

}  // namespace

int primaryMonitorDpi() {
    return monitorDpi(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
}

int windowDpi(HWND window) {
    static const GetDpiForWindowFunction getDpiForWindow =
        exported<GetDpiForWindowFunction>(GetModuleHandleA("user32.dll"), "GetDpiForWindow");
    if (getDpiForWindow != nullptr) {
        if (const UINT dpi = getDpiForWindow(window); dpi > 0) return static_cast<int>(dpi);
    }
    return monitorDpi(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

}  // namespace veltarion::about::win32
