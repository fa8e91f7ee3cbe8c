/*
 * Turns paired begin() and end() calls into drawing costs in milliseconds, each held as pending
 * until the following begin() publishes it.
 */
#include "scene/drawing_cost.h"

#include <GLFW/glfw3.h>

#include "gl/entry_points.h"

namespace veltarion {

DrawingCostMeter::DrawingCostMeter(FrameStatistics::Clock clock)
    : clock_(clock != nullptr ? clock : [] { return glfwGetTime(); }) {}

void DrawingCostMeter::begin() {
    if (measured_) {
        lastCost_ = measuredCost_;
        ++count_;
        ++runLength_;
        measured_ = false;
    }
    gl::glFinish();
    start_ = clock_();
}

void DrawingCostMeter::end() {
    gl::glFinish();
    measuredCost_ = static_cast<float>((clock_() - start_) * 1000.0);
    // After the third end() in a row count() is still 2; the fourth begin() makes it 3.
    measured_ = true;
}

void DrawingCostMeter::interrupt() {
    measured_ = false;
    runLength_ = 0;
}

void DrawingCostMeter::restart() {
    *this = DrawingCostMeter(clock_);
}

}  // namespace veltarion
