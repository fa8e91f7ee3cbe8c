// Monitors connected, disconnected, moved or mirrored while the screensaver runs full screen.
#pragma once

struct GLFWwindow;

namespace veltarion {

class ScreensaverApp;
struct MonitorWindow;

// From now on GLFW's monitor events are noted, and the monitor layout as it is now is the
// one later readings are compared with; followMonitorChanges acts on both.
void watchMonitorChanges();

// Nothing until watchMonitorChanges has been called (full screen only). Then, after the event
// poll, when a monitor came or went, or (read at most once a second) a monitor moved or
// changed its mode: a window whose monitor is gone is closed and its scene released. When
// that was the primary window, which paces the loop and holds the objects the contexts share,
// it moves instead onto the monitor of another window, which closes, or onto the new primary
// monitor. A window whose monitor now covers the same area as the primary's or an earlier
// window's (mirroring switched on) closes; a window whose monitor moved or changed size is
// placed over it again; every monitor that no window shows gets one of its own, with its own
// scene. The primary window's context and scene are current afterwards.
void followMonitorChanges(ScreensaverApp& app);

// Builds the scene of a window on another monitor with that window's context current, then
// makes the primary window's context and scene current again.
void setupMonitorWindowScene(MonitorWindow& window, GLFWwindow* primary);

}  // namespace veltarion
