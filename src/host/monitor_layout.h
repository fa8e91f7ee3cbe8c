// Where every monitor sits and how large its current mode is. GLFW reports monitors that come
// and go, but not one that only moves or changes its mode (a mirrored setup switched to an
// extended one and back, a monitor placed elsewhere): reading the layout now and then, and
// comparing, notices those too.
#pragma once

#include <optional>
#include <vector>

struct GLFWmonitor;

namespace veltarion {

struct MonitorArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const MonitorArea&) const = default;
};

// The monitor's position and current mode size; none without a current mode.
std::optional<MonitorArea> monitorArea(GLFWmonitor* monitor);

struct MonitorPlace {
    GLFWmonitor* monitor = nullptr;
    std::optional<MonitorArea> area;
    bool operator==(const MonitorPlace&) const = default;
};
using MonitorLayout = std::vector<MonitorPlace>;

// Every monitor GLFW lists, in its order.
MonitorLayout currentMonitorLayout();

using MonitorLayoutReader = MonitorLayout (*)();
// Seconds on a clock that only moves forward.
using LayoutClock = double (*)();

class MonitorLayoutWatch {
  public:
    // Each reading is several round trips to the display server on X11.
    static constexpr double ReadIntervalSeconds = 1.0;

    MonitorLayoutWatch(MonitorLayoutReader reader, LayoutClock clock);

    // Takes the layout as it is now as the one later readings are compared with.
    void remember();

    // Reads the layout once the interval has passed since the last reading: true when it
    // differs from the one remembered, which it then replaces.
    bool changed();

  private:
    MonitorLayoutReader reader_;
    LayoutClock clock_;
    MonitorLayout remembered_;
    double lastReadAt_ = 0.0;
};

}  // namespace veltarion
