// What one window's drawing costs, for the resolution decision of a window that shares the
// loop with others: there the period between its frames holds every window's drawing and the
// wait for the display as well.
#pragma once

#include "scene/frame_statistics.h"

namespace veltarion {

// Brackets a frame's drawing with glFinish on both sides: the first one lets the context
// finish what it was given before (the previous frame, its swap), the second one waits until
// this drawing is done. The timer runs between the two. Both stall this window's context,
// so a scene measures only while its decision is still open. What other windows' contexts
// were given before is finished by the main loop right after each of their swaps while a
// window measures (finishDrawingForMeasurements), so it never runs inside this timer.
//
// A stop of the process or a sleep of the system during the drawing would count as drawing
// time, and is only noticed once the frame is done: a cost counts at the next begin(),
// when no interrupt() came in between, as a frame period counts at the next tick.
class DrawingCostMeter {
  public:
    // `clock` as for FrameStatistics; nullptr reads glfwGetTime.
    explicit DrawingCostMeter(FrameStatistics::Clock clock);

    // Counts the cost measured by the last end(), unless interrupted since; starts the timer.
    void begin();
    void end();
    // The drawing measured since the last begin() holds a pause: its cost is dropped, and
    // the costs counted back to back start over.
    void interrupt();
    // Forgets every cost, as if it had just been made: for a window that measures again.
    void restart();

    // Costs counted so far, those counted back to back since the first one or the last
    // interrupt, and the last one counted, in milliseconds.
    int count() const { return count_; }
    int runLength() const { return runLength_; }
    float lastCost() const { return lastCost_; }

  private:
    FrameStatistics::Clock clock_;
    double start_ = 0.0;
    float measuredCost_ = 0.0f;
    bool measured_ = false;  // a cost from end() that begin() has yet to count
    float lastCost_ = 0.0f;
    int count_ = 0;
    int runLength_ = 0;
};

}  // namespace veltarion
