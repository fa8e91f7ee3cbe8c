// Monitors connected, disconnected, moved or mirrored while the screensaver runs full screen.
#pragma once

namespace veltarion {

class ScreensaverApp;
class ScreensaverWindow;

// From now on GLFW's monitor events are noted, and the monitor layout as it is now is the
// one later readings are compared with; followMonitorChanges acts on both.
void watchMonitorChanges();

// Nothing until watchMonitorChanges has been called (full screen only). Then, after the event
// poll, when a monitor came or went, or (read at most once a second) a monitor moved or
// changed its mode: the windows follow the monitors as followMonitors (host/monitor_follow.h)
// says, a closed window's scene released, an opened one's built. A primary window without a
// usable monitor waits hidden and tries again at each later change. A window whose size
// changes measures again (renderFrame). The primary window's context and scene are current
// afterwards.
void followMonitorChanges(ScreensaverApp& app);

// Builds the scene of a window on another monitor with that window current, then makes the
// primary window current again.
void setupMonitorWindowScene(ScreensaverWindow& window, const ScreensaverWindow& primary);

}  // namespace veltarion
