/*
 * Reads each listed monitor's position and mode size through GLFW and lets a watch compare
 * readings over time. The watch takes its reader and clock as function pointers, and both of its
 * methods restart the same interval.
 */
#include "host/monitor_layout.h"

#include <GLFW/glfw3.h>

#include <utility>

namespace veltarion {

std::optional<MonitorArea> monitorArea(GLFWmonitor* monitor) {
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    if (mode == nullptr) return std::nullopt;
    MonitorArea area{0, 0, mode->width, mode->height};
    glfwGetMonitorPos(monitor, &area.x, &area.y);
    return area;
}

MonitorLayout currentMonitorLayout() {
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    MonitorLayout layout;
    for (int i = 0; i < count; ++i) layout.push_back({monitors[i], monitorArea(monitors[i])});
    return layout;
}

MonitorLayoutWatch::MonitorLayoutWatch(MonitorLayoutReader reader, LayoutClock clock)
    : reader_(reader), clock_(clock) {}

void MonitorLayoutWatch::remember() {
    lastReadAt_ = clock_();
    remembered_ = reader_();
}

bool MonitorLayoutWatch::changed() {
    const double now = clock_();
    // With a last reading at 10.0, a call at 10.6 returns false without reading; one at 11.0 reads
    // again.
    if (now - lastReadAt_ < ReadIntervalSeconds) return false;
    lastReadAt_ = now;
    MonitorLayout layout = reader_();
    if (layout == remembered_) return false;
    remembered_ = std::move(layout);
    return true;
}

}  // namespace veltarion
