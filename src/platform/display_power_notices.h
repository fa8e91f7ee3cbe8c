// The display's power as Windows reports it to a window that registers for power setting
// notifications, and which report speaks for this process. Kept free of system headers so
// that both builds test it; platform/win32/power_win32.cpp registers and feeds it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace veltarion::platform {

enum class DisplayNotice {
    // GUID_CONSOLE_DISPLAY_STATE, Windows 8 and later: the console's display. 0 off, 1 on,
    // 2 dimmed.
    ConsoleDisplayState,
    // GUID_SESSION_DISPLAY_STATUS, Windows 8 and later: the display of the process's own
    // session, which is another one than the console's under fast user switching or remote
    // desktop. 0 off, 1 on, 2 dimmed.
    SessionDisplayStatus,
    // GUID_MONITOR_POWER_ON, Windows Vista and 7, which have neither: the primary monitor.
    // 0 off, 1 on.
    MonitorPowerOn,
};

// Windows 8, as major * 10 + minor (platform::systemVersion).
inline constexpr int FirstVersionWithDisplayState = 62;

// What the power watch registers for on a Windows of `version`.
inline std::vector<DisplayNotice> displayNoticesFor(int version) {
    if (version >= FirstVersionWithDisplayState)
        return {DisplayNotice::ConsoleDisplayState, DisplayNotice::SessionDisplayStatus};
    return {DisplayNotice::MonitorPowerOn};
}

// The last value of each notice, and whether the display counts as off.
class DisplayPowerState {
  public:
    void note(DisplayNotice notice, std::uint32_t value) {
        values_[static_cast<int>(notice)] = value;
    }

    // Off when the notice that speaks for this process says 0: before Windows 8 the
    // monitor's power; from Windows 8 on the console's display state on the console's
    // session, and the session's own display status on any other. A display that no notice
    // has spoken of yet counts as lit.
    bool displayOff(int version, bool consoleSession) const {
        DisplayNotice speaking = DisplayNotice::MonitorPowerOn;
        if (version >= FirstVersionWithDisplayState)
            speaking = consoleSession ? DisplayNotice::ConsoleDisplayState
                                      : DisplayNotice::SessionDisplayStatus;
        const std::optional<std::uint32_t>& value = values_[static_cast<int>(speaking)];
        return value.has_value() && *value == DisplayOffValue;
    }

  private:
    static constexpr std::uint32_t DisplayOffValue = 0;
    std::optional<std::uint32_t> values_[3];
};

}  // namespace veltarion::platform
