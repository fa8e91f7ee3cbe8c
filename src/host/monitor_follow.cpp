#include "host/monitor_follow.h"

#include <algorithm>

namespace veltarion {

bool alreadyHasWindow(GLFWmonitor* monitor, const std::vector<GLFWmonitor*>& shown,
                      const MonitorAreaReader& areaOf) {
    const std::optional<MonitorArea> area = areaOf(monitor);
    return std::any_of(shown.begin(), shown.end(), [&](GLFWmonitor* showing) {
        if (showing == monitor) return true;
        return showing != nullptr && area && areaOf(showing) == area;
    });
}

namespace {

bool covered(MonitorDesk& desk, GLFWmonitor* monitor, const std::vector<GLFWmonitor*>& shown) {
    return alreadyHasWindow(monitor, shown, [&](GLFWmonitor* m) { return desk.area(m); });
}

void closeWindowsWithoutMonitor(MonitorDesk& desk) {
    for (std::size_t window = desk.windowCount(); window-- > 1;)
        if (desk.windowMonitor(window) == nullptr) desk.closeWindow(window);
}

// The first usable one of the other windows' monitors, the system's primary monitor and all
// the others; null when none is usable.
GLFWmonitor* monitorForThePrimary(MonitorDesk& desk) {
    std::vector<GLFWmonitor*> candidates;
    for (std::size_t window = 1; window < desk.windowCount(); ++window)
        candidates.push_back(desk.windowMonitor(window));
    candidates.push_back(desk.systemPrimaryMonitor());
    const std::vector<GLFWmonitor*> listed = desk.monitors();
    candidates.insert(candidates.end(), listed.begin(), listed.end());
    const auto found = std::find_if(candidates.begin(), candidates.end(),
                                    [&](GLFWmonitor* m) { return m != nullptr && desk.usable(m); });
    return found != candidates.end() ? *found : nullptr;
}

bool movePrimaryToAUsableMonitor(MonitorDesk& desk) {
    GLFWmonitor* target = monitorForThePrimary(desk);
    if (target == nullptr) return false;
    // The window that showed it closes: the primary takes its place.
    for (std::size_t window = desk.windowCount(); window-- > 1;)
        if (desk.windowMonitor(window) == target) desk.closeWindow(window);
    desk.showPrimary();
    desk.placeWindow(0, target);
    return true;
}

// A mirrored setup switched on: a window whose monitor now covers the same area as the
// primary's, or as an earlier window's, closes. The primary always stays.
void closeWindowsOnCoveredMonitors(MonitorDesk& desk) {
    std::vector<GLFWmonitor*> shown{desk.windowMonitor(0)};
    for (std::size_t window = 1; window < desk.windowCount();) {
        GLFWmonitor* monitor = desk.windowMonitor(window);
        if (covered(desk, monitor, shown)) {
            desk.closeWindow(window);
        } else {
            shown.push_back(monitor);
            ++window;
        }
    }
}

// The window library places a full-screen window when it takes its monitor; one whose
// monitor has since moved or changed size is placed again over it.
void placeWindowsOverTheirMonitors(MonitorDesk& desk) {
    for (std::size_t window = 0; window < desk.windowCount(); ++window) {
        GLFWmonitor* monitor = desk.windowMonitor(window);
        if (monitor == nullptr || !desk.usable(monitor)) continue;
        if (desk.area(monitor) != desk.windowArea(window)) desk.placeWindow(window, monitor);
    }
}

void openWindowsOnUnshownMonitors(MonitorDesk& desk) {
    for (GLFWmonitor* monitor : desk.monitors()) {
        std::vector<GLFWmonitor*> shown;
        for (std::size_t window = 0; window < desk.windowCount(); ++window)
            shown.push_back(desk.windowMonitor(window));
        if (covered(desk, monitor, shown) || !desk.usable(monitor)) continue;
        desk.openWindow(monitor);
    }
}

}  // namespace

void followMonitors(MonitorDesk& desk) {
    closeWindowsWithoutMonitor(desk);
    if (desk.windowMonitor(0) == nullptr && !movePrimaryToAUsableMonitor(desk)) {
        // Not left as a window on the desktop: hidden until a change brings a monitor.
        desk.hidePrimary();
        return;
    }
    closeWindowsOnCoveredMonitors(desk);
    placeWindowsOverTheirMonitors(desk);
    openWindowsOnUnshownMonitors(desk);
}

}  // namespace veltarion
