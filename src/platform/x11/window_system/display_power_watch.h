// Whether the X display is lit, as its power management (DPMS) reports, read at most once
// a second: the answer is asked every frame, a reading is a round trip to the X server.
#pragma once

#include <optional>

namespace veltarion::platform::x11 {

enum class DisplayPower { On, Standby, Suspend, Off };

// One reading of the display's power level; std::nullopt where the server has no DPMS or
// it is switched off (nothing then puts the display to sleep that this could see).
using DisplayPowerReader = std::optional<DisplayPower> (*)();
// Seconds on a clock that only moves forward.
using SecondsClock = double (*)();

class DisplayPowerWatch {
  public:
    static constexpr double ReadIntervalSeconds = 1.0;

    DisplayPowerWatch(DisplayPowerReader reader, SecondsClock clock);

    // False while the last reading was standby, suspend or off; reads again once the
    // interval has passed since the previous reading.
    bool displayLit();

  private:
    DisplayPowerReader reader_;
    SecondsClock clock_;
    std::optional<double> lastReadAt_;
    bool lit_ = true;
};

}  // namespace veltarion::platform::x11
