// Monitors connected or disconnected while the screensaver runs full screen.
#pragma once

struct GLFWwindow;

namespace veltarion {

class ScreensaverApp;
struct MonitorWindow;

// From now on GLFW's monitor events are noted; followMonitorChanges acts on them.
void watchMonitorChanges();

// After the event poll, when a monitor came or went: a window whose monitor is gone is
// closed and its scene released. When that was the primary window, which paces the loop and
// holds the objects the contexts share, it moves instead onto the monitor of another window,
// which closes, or onto the new primary monitor. Every monitor that no window shows gets one
// of its own, with its own scene. The primary window's context and scene are current
// afterwards.
void followMonitorChanges(ScreensaverApp& app);

// Builds the scene of a window on another monitor with that window's context current, then
// makes the primary window's context and scene current again.
void setupMonitorWindowScene(MonitorWindow& window, GLFWwindow* primary);

}  // namespace veltarion
