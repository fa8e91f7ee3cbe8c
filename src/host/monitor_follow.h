// What the full-screen windows do when the monitors change, apart from the window library
// that carries it out: which window closes, moves, waits or opens where. monitor_changes.cpp
// drives it with GLFW; the unit tests with monitors and windows of their own.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "host/monitor_layout.h"

struct GLFWmonitor;

namespace veltarion {

// The monitors and the full-screen windows as following them needs them.
class MonitorDesk {
  public:
    virtual ~MonitorDesk() = default;

    // Every monitor the window library lists, in its order, and the one the system calls its
    // primary monitor (null when there is none).
    virtual std::vector<GLFWmonitor*> monitors() = 0;
    virtual GLFWmonitor* systemPrimaryMonitor() = 0;
    // The monitor's position and current mode size; none without a current mode.
    virtual std::optional<MonitorArea> area(GLFWmonitor* monitor) = 0;
    // Whether its current mode can size a full-screen window (isUsableVideoMode).
    virtual bool usable(GLFWmonitor* monitor) = 0;

    // The windows: 0 is the primary one, which paces the loop and holds the objects the
    // contexts share, then the others in their order.
    virtual std::size_t windowCount() = 0;
    // The monitor the window is full screen on; null once the monitor has gone.
    virtual GLFWmonitor* windowMonitor(std::size_t window) = 0;
    virtual MonitorArea windowArea(std::size_t window) = 0;
    // Full screen over that monitor at its current mode, shown.
    virtual void placeWindow(std::size_t window, GLFWmonitor* monitor) = 0;
    // Closes another window (never 0) with its scene; the later ones move down by one.
    virtual void closeWindow(std::size_t window) = 0;
    // A window of its own on that monitor, with its own scene, appended; nothing if it
    // cannot be opened.
    virtual void openWindow(GLFWmonitor* monitor) = 0;
    // Hides the primary window, which has no monitor: it draws nothing until it gets one.
    virtual void hidePrimary() = 0;
    // Shows the primary window, which has no monitor, again after hidePrimary; nothing when
    // it is shown. Placing a hidden window does not show it (a Wayland window hidden has no
    // place on the desktop left to take), and a full-screen window cannot be shown: the
    // primary is shown before it is placed.
    virtual void showPrimary() = 0;
};

using MonitorAreaReader = std::function<std::optional<MonitorArea>(GLFWmonitor*)>;

// Whether `monitor` already has a window: it is one of `shown` (the monitors that have one), or
// one of them has its area (mirrored monitors show one picture). A monitor without a current
// mode shares no area.
bool alreadyHasWindow(GLFWmonitor* monitor, const std::vector<GLFWmonitor*>& shown,
                      const MonitorAreaReader& areaOf);

// After a monitor came or went, moved or changed its mode. A window whose monitor is gone
// closes, unless it is the primary one: that one moves onto the first monitor with a usable
// mode among the other windows' monitors (whose window then closes), the system's primary
// monitor and every other monitor, in that order. With none, it waits hidden, and the next
// change tries again. Then a window whose monitor now covers the same area as the primary's
// or an earlier window's (mirroring switched on) closes, a window whose monitor moved or
// changed size is placed over it again, and every usable monitor that no window shows gets
// one of its own. A primary that waited hidden is shown before it is placed.
void followMonitors(MonitorDesk& desk);

}  // namespace veltarion
