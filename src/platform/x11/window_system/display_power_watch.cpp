#include "platform/x11/window_system/display_power_watch.h"

namespace veltarion::platform::x11 {

DisplayPowerWatch::DisplayPowerWatch(DisplayPowerReader reader, SecondsClock clock)
    : reader_(reader), clock_(clock) {}

bool DisplayPowerWatch::displayLit() {
    const double now = clock_();
    if (lastReadAt_ && now - *lastReadAt_ < ReadIntervalSeconds) return lit_;
    lastReadAt_ = now;
    const std::optional<DisplayPower> power = reader_();
    lit_ = !power || *power == DisplayPower::On;
    return lit_;
}

}  // namespace veltarion::platform::x11
