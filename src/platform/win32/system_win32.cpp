// System facts, the host's preview window and the shell on Windows.
#include "platform/platform.h"
#include "platform/windows_version.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <shellapi.h>

#include <cstdint>

namespace veltarion::platform {
namespace {

// Window handles are 32-bit values even in a 64-bit process, so the number from the
// command line converts back to the handle losslessly.
HWND toWindow(HostWindowHandle host) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(host));
}

}  // namespace

int systemVersion() {
    return windowsVersionNumber(static_cast<std::uint32_t>(GetVersion()));
}

std::optional<std::pair<int, int>> hostWindowClientSize(HostWindowHandle host) {
    const HWND window = toWindow(host);
    RECT client{};
    if (!IsWindow(window) || !GetClientRect(window, &client)) return std::nullopt;
    return std::pair{static_cast<int>(client.right - client.left),
                     static_cast<int>(client.bottom - client.top)};
}

bool hostWindowUsable(HostWindowHandle host) {
    // IsWindowEnabled is also false for a handle whose window has been destroyed.
    return IsWindowEnabled(toWindow(host)) != FALSE;
}

void openWebAddress(const char* address, void* owner) {
    // The shell reports failures through its result; there is nobody to tell, so it is dropped.
    ShellExecuteA(static_cast<HWND>(owner), "open", address, nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace veltarion::platform
