#include "host/frame_pacing.h"

#include <algorithm>
#include <cmath>

namespace veltarion {

namespace {

// How far above the wanted rate a whole division of the refresh may land (144 Hz / 2 = 72
// for 60 frames a second; 75 Hz shows every refresh).
constexpr double HighestRateFactor = 1.25;
// Where the display paces, the timer allows this much more, so that a display a little faster
// than it says (59.94 Hz modes are reported as 60) still sets the pace.
constexpr double TimerMarginFactor = 1.02;

}  // namespace

int refreshesPerFrame(int refreshHz, int framesPerSecond) {
    if (refreshHz <= 0 || framesPerSecond <= 0) return 0;
    const double highest = framesPerSecond * HighestRateFactor;
    // Rates fall as the divisor grows: from the first one under the highest rate down to the
    // first one under the wanted rate, the closest wins (the faster one on a tie).
    const int smallest = std::max(1, static_cast<int>(std::ceil(refreshHz / highest)));
    const int largest = std::max(smallest, refreshHz / framesPerSecond + 1);
    int best = smallest;
    for (int divisor = smallest + 1; divisor <= largest; ++divisor) {
        const double rate = static_cast<double>(refreshHz) / divisor;
        const double bestRate = static_cast<double>(refreshHz) / best;
        if (std::abs(rate - framesPerSecond) < std::abs(bestRate - framesPerSecond)) best = divisor;
    }
    return best;
}

FramePace framePace(int refreshHz, int framesPerSecond) {
    const int divisor = refreshesPerFrame(refreshHz, framesPerSecond);
    if (divisor == 0) return {1, 1.0 / framesPerSecond};
    const double pacedRate = static_cast<double>(refreshHz) / divisor;
    return {divisor, 1.0 / (pacedRate * TimerMarginFactor)};
}

FrameTimer::FrameTimer(Clock clock) : clock_(clock) {}

double FrameTimer::secondsToWait() const {
    if (!started_) return 0.0;
    return std::max(0.0, nextStart_ - clock_());
}

void FrameTimer::frameStarted(double shortestPeriodSeconds) {
    const double now = clock_();
    const bool onTime = started_ && now - nextStart_ < shortestPeriodSeconds;
    nextStart_ = (onTime ? nextStart_ : now) + shortestPeriodSeconds;
    started_ = true;
}

}  // namespace veltarion
