// System facts, the host's preview window and the shell on Windows.
#include "platform/platform.h"
#include "platform/windows_version.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <shellapi.h>

#include <cstdint>

#include "platform/win32/host_window_win32.h"

namespace veltarion::platform {

int systemVersion() {
    return windowsVersionNumber(static_cast<std::uint32_t>(GetVersion()));
}

bool drawsThroughWaylandEgl() {
    return false;
}

// GLFW on Windows has one backend.
void chooseWindowSystem() {}

std::optional<std::pair<int, int>> hostWindowClientSize(HostWindowHandle host) {
    const HWND window = win32::hostWindowFromNumber(host);
    RECT client{};
    if (!IsWindow(window) || !GetClientRect(window, &client)) return std::nullopt;
    return std::pair{static_cast<int>(client.right - client.left),
                     static_cast<int>(client.bottom - client.top)};
}

void openWebAddress(const char* address, void* owner) {
    // The shell reports failures through its result; there is nobody to tell, so it is dropped.
    ShellExecuteA(static_cast<HWND>(owner), "open", address, nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace veltarion::platform
