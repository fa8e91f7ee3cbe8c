// The user's system-wide settings that GLFW changes while it runs: it sets the foreground
// lock timeout to 0 when it starts, and switches mouse trails off while a full-screen window
// holds a monitor. It gives them back only in glfwTerminate and when the window goes, and the
// screensaver ends from inside GLFW's callbacks, where neither may be called. So they are read
// before GLFW starts and put back by an exit handler, which runs however the process ends
// normally: std::exit from a callback or a failure, or the return from WinMain.
//
// The other things GLFW asks of the system end with the process: the execution state belongs
// to the thread (and is given back at once, power_win32.cpp), and the display mode is only
// asked for as the monitor has it, which changes nothing.
#include "platform/platform.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdlib>
#include <optional>

namespace veltarion::platform {
namespace {

struct SystemSettings {
    std::optional<UINT> mouseTrails;
    std::optional<DWORD> foregroundLockTimeout;
};

SystemSettings readSystemSettings() {
    SystemSettings settings;
    UINT trails = 0;
    if (SystemParametersInfoW(SPI_GETMOUSETRAILS, 0, &trails, 0)) settings.mouseTrails = trails;
    DWORD timeout = 0;
    if (SystemParametersInfoW(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &timeout, 0)) {
        settings.foregroundLockTimeout = timeout;
    }
    return settings;
}

SystemSettings gUsersSettings;

// Only what differs is written, for the session alone as GLFW did, and without a broadcast:
// the system reads both where it uses them, and a broadcast would wait on other programs'
// windows while the screensaver should be gone.
void restoreUsersSettings() {
    const SystemSettings now = readSystemSettings();
    if (gUsersSettings.mouseTrails && now.mouseTrails != gUsersSettings.mouseTrails) {
        SystemParametersInfoW(SPI_SETMOUSETRAILS, *gUsersSettings.mouseTrails, nullptr, 0);
    }
    if (gUsersSettings.foregroundLockTimeout &&
        now.foregroundLockTimeout != gUsersSettings.foregroundLockTimeout) {
        SystemParametersInfoW(
            SPI_SETFOREGROUNDLOCKTIMEOUT, 0,
            reinterpret_cast<void*>(static_cast<ULONG_PTR>(*gUsersSettings.foregroundLockTimeout)),
            0);
    }
}

}  // namespace

void rememberSystemSettings() {
    static const bool remembered = [] {
        gUsersSettings = readSystemSettings();
        return std::atexit(restoreUsersSettings) == 0;
    }();
    (void)remembered;
}

}  // namespace veltarion::platform
