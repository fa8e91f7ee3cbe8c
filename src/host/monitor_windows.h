// The full-screen windows on the monitors other than the primary one: the flight covers
// every monitor, each window at its own monitor's current video mode.
#pragma once

#include <memory>
#include <vector>

#include "host/screensaver_window.h"

struct GLFWmonitor;
struct GLFWwindow;

namespace veltarion {

// With the primary window's context current and the OpenGL entry points loaded: opens one
// full-screen window titled "Veltarion" on every other monitor that no window shows yet (the
// outputs of a mirrored setup share one window), with the primary window's hints, callbacks,
// icon and hidden cursor and a context that shares objects with the primary's. Their swaps do not
// wait for the display: the primary's swap alone paces the loop. A monitor without a usable video
// mode (isUsableVideoMode), or whose window cannot be opened, is skipped without a message. Leaves
// the primary's context current.
std::vector<std::unique_ptr<ScreensaverWindow>> openOtherMonitorWindows(GLFWwindow* primary);

// One such window on `monitor`, later in the run; null when it cannot be opened.
std::unique_ptr<ScreensaverWindow> openWindowOnMonitor(GLFWmonitor* monitor, GLFWwindow* primary);

}  // namespace veltarion
