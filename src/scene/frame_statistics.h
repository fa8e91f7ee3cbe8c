// Measures the period between successive frames for the one-time resolution decision.
#pragma once

namespace veltarion {

class FrameStatistics {
  public:
    // Seconds since the window library started; glfwGetTime unless a test hands in a clock.
    using Clock = double (*)();

    FrameStatistics();
    explicit FrameStatistics(Clock clock);

    // Once per frame. The first call only starts the clock; every later call records the
    // time since the previous call's end in milliseconds.
    void tick();
    // The period under way holds a pause (nothing drawn, the process stopped, the system
    // asleep): it is dropped, and the next tick only starts the clock again.
    void interrupt();
    // Forgets every period recorded, as if it had just been made: for a window that measures
    // again at a new size.
    void restart();

    int count() const { return count_; }
    // Periods recorded back to back since the first tick or the last interrupt.
    int runLength() const { return runLength_; }
    // Mean recorded period in milliseconds; 0 before anything was recorded.
    float average() const { return averagePeriod_; }
    float lastPeriod() const { return lastPeriod_; }

  private:
    float now() const { return static_cast<float>(clock_()); }

    Clock clock_;
    float periodStart_ = 0.0f;
    float lastPeriod_ = 0.0f;
    float total_ = 0.0f;
    float averagePeriod_ = 0.0f;
    int count_ = 0;
    int runLength_ = 0;
    bool started_ = false;
};

}  // namespace veltarion
