// Power and visibility on Windows. GLFW asks the system to keep the display lit while it
// holds a monitor for a full-screen window; that request is given back, so the display
// sleeps as the power plan says. A hidden window of our own hears the display's power state
// (from Windows 8 on the console's and the session's display state, before it the monitor's
// power: platform/display_power_notices.h) and the system's wake-ups. It is a top-level window, not
// a message-only one: those do not receive the broadcast of a wake-up. Its messages are dispatched
// by GLFW's event processing, which serves every window of the thread. The same window hears
// the power source change (mains, battery); until it has, the system's power status tells.
#include "platform/platform.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <optional>

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_WIN32
#include <GLFW/glfw3native.h>

#include "platform/display_power_notices.h"

namespace veltarion::platform {
namespace {

// The power settings of platform/display_power_notices.h.
constexpr GUID ConsoleDisplayState = {
    0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
constexpr GUID SessionDisplayStatus = {
    0x2b84c20e, 0xad23, 0x4ddf, {0x93, 0xdb, 0x05, 0xff, 0xbd, 0x7e, 0xfc, 0xa5}};
constexpr GUID MonitorPowerOn = {
    0x02731015, 0x4510, 0x4526, {0x99, 0xe6, 0xe5, 0xa1, 0x7e, 0xbd, 0x1a, 0xea}};

const GUID& settingOf(DisplayNotice notice) {
    switch (notice) {
        case DisplayNotice::ConsoleDisplayState:
            return ConsoleDisplayState;
        case DisplayNotice::SessionDisplayStatus:
            return SessionDisplayStatus;
        case DisplayNotice::MonitorPowerOn:
            break;
    }
    return MonitorPowerOn;
}

// GUID_ACDC_POWER_SOURCE: 0 on mains, 1 on battery, 2 on a short-term source such as a UPS.
constexpr GUID AcDcPowerSource = {
    0x5d3e9a59, 0xe9d5, 0x4b00, {0xa6, 0xbd, 0xff, 0x34, 0xff, 0x51, 0x65, 0x48}};
constexpr DWORD OnMains = 0;

constexpr const wchar_t* PowerWatchClass = L"VeltarionPowerWatch";
constexpr const wchar_t* PowerWatchTitle = L"Veltarion power watch";

// Touched only on the thread that runs the window and the main loop.
DisplayPowerState gDisplayPower;
bool gResumed = false;
std::optional<PowerSource> gPowerSource;  // none until the system has told

void noteSetting(const POWERBROADCAST_SETTING* setting) {
    if (setting == nullptr || setting->DataLength < sizeof(DWORD)) return;
    if (IsEqualGUID(setting->PowerSetting, AcDcPowerSource)) {
        DWORD source = OnMains;
        CopyMemory(&source, setting->Data, sizeof source);
        gPowerSource = source == OnMains ? PowerSource::Mains : PowerSource::Battery;
        return;
    }
    for (const DisplayNotice notice :
         {DisplayNotice::ConsoleDisplayState, DisplayNotice::SessionDisplayStatus,
          DisplayNotice::MonitorPowerOn}) {
        if (!IsEqualGUID(setting->PowerSetting, settingOf(notice))) continue;
        DWORD value = 0;
        CopyMemory(&value, setting->Data, sizeof value);
        gDisplayPower.note(notice, value);
    }
}

// Whether this process runs in the session that has the physical console now: fast user
// switching and remote desktop put sessions beside it.
int windowsVersion() {
    static const int version = systemVersion();
    return version;
}

bool onConsoleSession() {
    static const DWORD ownSession = [] {
        DWORD session = 0;
        return ProcessIdToSessionId(GetCurrentProcessId(), &session) ? session : 0xFFFFFFFFu;
    }();
    return ownSession == WTSGetActiveConsoleSessionId();
}

LRESULT CALLBACK powerWatchProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_POWERBROADCAST) return DefWindowProcW(window, message, wParam, lParam);
    switch (wParam) {
        case PBT_POWERSETTINGCHANGE:
            noteSetting(reinterpret_cast<const POWERBROADCAST_SETTING*>(lParam));
            break;
        case PBT_APMPOWERSTATUSCHANGE:
            gPowerSource.reset();  // the status is read again
            break;
        case PBT_APMRESUMEAUTOMATIC:
        case PBT_APMRESUMESUSPEND:
            gResumed = true;
            break;
        default:
            break;
    }
    return TRUE;
}

// Without the window the display counts as lit: drawing goes on as before.
void openPowerWatchWindow() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = powerWatchProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = PowerWatchClass;
    if (RegisterClassW(&windowClass) == 0) return;
    const HWND window =
        CreateWindowExW(WS_EX_TOOLWINDOW, PowerWatchClass, PowerWatchTitle, WS_POPUP, 0, 0, 0, 0,
                        nullptr, nullptr, windowClass.hInstance, nullptr);
    if (window == nullptr) return;
    // The system answers each at once with the current state. Kept for the process's life.
    for (const DisplayNotice notice : displayNoticesFor(windowsVersion())) {
        RegisterPowerSettingNotification(window, &settingOf(notice), DEVICE_NOTIFY_WINDOW_HANDLE);
    }
    RegisterPowerSettingNotification(window, &AcDcPowerSource, DEVICE_NOTIFY_WINDOW_HANDLE);
}

}  // namespace

void followPowerSettings() {
    // GLFW asks again whenever it takes a monitor for a window (one opened or moved after a
    // monitor change), so this is called again then; the watch window is opened once.
    SetThreadExecutionState(ES_CONTINUOUS);  // drops GLFW's ES_DISPLAY_REQUIRED
    static const bool watching = (openPowerWatchWindow(), true);
    (void)watching;
}

bool windowCanBeSeen(GLFWwindow* window) {
    // A preview's window is a child of the host's: hidden with it.
    const HWND handle = glfwGetWin32Window(window);
    return !gDisplayPower.displayOff(windowsVersion(), onConsoleSession()) &&
           IsWindowVisible(handle) && !IsIconic(handle);
}

// Nothing is kept per window: each question goes to the system.
void forgetWindow(GLFWwindow* /*window*/) {}

PowerSource powerSource() {
    if (!gPowerSource) {
        SYSTEM_POWER_STATUS status{};
        // ACLineStatus: 0 offline, 1 online, 255 unknown (counted as mains).
        const bool onBattery = GetSystemPowerStatus(&status) != 0 && status.ACLineStatus == 0;
        gPowerSource = onBattery ? PowerSource::Battery : PowerSource::Mains;
    }
    return *gPowerSource;
}

bool takeResumeNotice() {
    const bool resumed = gResumed;
    gResumed = false;
    return resumed;
}

}  // namespace veltarion::platform
