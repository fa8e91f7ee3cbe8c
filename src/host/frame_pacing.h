// How often the windows draw: no more frames than the eye needs. Slowly drifting clouds look
// the same at 60 frames a second as at 240, and a screensaver runs for hours on end.
#pragma once

namespace veltarion {

inline constexpr int MainsFramesPerSecond = 60;
inline constexpr int BatteryFramesPerSecond = 30;

// Every how many refreshes of the display a frame is shown: the whole number that brings
// the refresh rate divided by it closest to `framesPerSecond` without passing a quarter more
// (60 Hz: 1; 120 and 144 Hz: 2; 240 Hz: 4). 0 when the refresh rate is unknown (0 or less).
int refreshesPerFrame(int refreshHz, int framesPerSecond);

struct FramePace {
    // For a window whose buffer swap waits for the display; 1 where the refresh is unknown.
    int swapInterval;
    // The program's own timer lets frames start no closer together than this. Where the
    // display's refresh paces the frames the timer is set a little faster than the display,
    // so it never holds a frame back there and only takes over where nothing waits.
    double shortestPeriodSeconds;
};

FramePace framePace(int refreshHz, int framesPerSecond);

// The program's own timer: when the next frame may start. `Clock` reads seconds.
class FrameTimer {
  public:
    using Clock = double (*)();
    explicit FrameTimer(Clock clock);

    // Seconds until the next frame may start; 0 when it may start now.
    double secondsToWait() const;
    // A frame starts now; the next one may start `shortestPeriodSeconds` after the time the
    // previous one was due, so waits that end late are made up for, or right away when the
    // frames fell behind by more than one period.
    void frameStarted(double shortestPeriodSeconds);

  private:
    Clock clock_;
    double nextStart_ = 0.0;
    bool started_ = false;
};

}  // namespace veltarion
