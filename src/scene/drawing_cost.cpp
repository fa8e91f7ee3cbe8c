#include "scene/drawing_cost.h"

#include <GLFW/glfw3.h>

#include "gl/entry_points.h"

namespace veltarion {

DrawingCostMeter::DrawingCostMeter(FrameStatistics::Clock clock)
    : clock_(clock != nullptr ? clock : [] { return glfwGetTime(); }) {}

void DrawingCostMeter::begin() {
    gl::glFinish();
    start_ = clock_();
}

void DrawingCostMeter::end() {
    gl::glFinish();
    lastCost_ = static_cast<float>((clock_() - start_) * 1000.0);
    ++count_;
}

}  // namespace veltarion
