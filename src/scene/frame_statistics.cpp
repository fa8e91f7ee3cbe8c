/*
 * Measures the time between successive tick() calls in milliseconds and keeps the last period, the
 * total and the average.
 */
#include "scene/frame_statistics.h"

#include <GLFW/glfw3.h>

namespace veltarion {

namespace {
double windowLibraryTime() {
    return glfwGetTime();
}
}  // namespace

FrameStatistics::FrameStatistics() : FrameStatistics(&windowLibraryTime) {}

FrameStatistics::FrameStatistics(Clock clock) : clock_(clock) {}

void FrameStatistics::tick() {
    if (!started_) {
        // The first tick has no predecessor and only sets the start: three ticks give two periods.
        periodStart_ = now();
        started_ = true;
        return;
    }
    const float reading = now();
    lastPeriod_ = (reading - periodStart_) * 1000.0f;
    total_ += lastPeriod_;
    ++count_;
    ++runLength_;
    averagePeriod_ = total_ / static_cast<float>(count_);
    // The next period starts after this bookkeeping, with a fresh reading.
    periodStart_ = now();
}

void FrameStatistics::interrupt() {
    // Makes the next tick() set a new start, so the pause enters no period; count and total stay.
    started_ = false;
    runLength_ = 0;
}

void FrameStatistics::restart() {
    *this = FrameStatistics(clock_);
}

}  // namespace veltarion
