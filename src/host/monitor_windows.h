// The full-screen windows on the monitors other than the primary one: the flight covers
// every monitor, each window at its own monitor's current video mode.
#pragma once

#include <memory>
#include <vector>

#include "scene/window_size.h"

struct GLFWwindow;

namespace veltarion {

struct SceneVariables;

struct MonitorWindow {
    GLFWwindow* window = nullptr;
    // What its frames are drawn at; written by its size callback.
    WindowSize size;
    // Its scene, once the main loop has made it.
    SceneVariables* scene = nullptr;
};

// With the primary window's context current and the OpenGL entry points loaded: opens one
// full-screen window titled "Veltarion" on every other monitor, with the primary window's
// hints, callbacks, icon and hidden cursor and a context that shares objects with the
// primary's. Their swaps do not wait for the display: the primary's swap alone paces the
// loop. A monitor without a usable video mode (isUsableVideoMode), or whose window cannot be
// opened, is skipped without a message. Leaves the primary's context current.
std::vector<std::unique_ptr<MonitorWindow>> openOtherMonitorWindows(GLFWwindow* primary);

}  // namespace veltarion
