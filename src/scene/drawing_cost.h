// What one window's drawing costs, for the resolution decision of a window that shares the
// loop with others: there the period between its frames holds every window's drawing and the
// wait for the display as well.
#pragma once

#include "scene/frame_statistics.h"

namespace veltarion {

// Brackets a frame's drawing with glFinish on both sides: the first one lets the context
// finish what it was given before (the previous frame, its swap), the second one waits until
// this drawing is done. The timer runs between the two. Both stall this window's context,
// so a scene measures only while its decision is still open.
class DrawingCostMeter {
  public:
    // `clock` as for FrameStatistics; nullptr reads glfwGetTime.
    explicit DrawingCostMeter(FrameStatistics::Clock clock);

    void begin();
    void end();

    // Frames measured so far, and the last one's cost in milliseconds.
    int count() const { return count_; }
    float lastCost() const { return lastCost_; }

  private:
    FrameStatistics::Clock clock_;
    double start_ = 0.0;
    float lastCost_ = 0.0f;
    int count_ = 0;
};

}  // namespace veltarion
