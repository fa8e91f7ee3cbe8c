// The camera's frame of vectors with its view matrices (five slots, the scene uses slot 0)
// and its projection.
#pragma once

#include <array>

#include "math/matrix_math.h"
#include "math/vector_math.h"

namespace veltarion {

class Camera {
  public:
    static constexpr int ViewSlots = 5;

    // Eye at (x, y, z) looking along -z with +y up; target = position + front.
    Camera(float x, float y, float z);

    // Turns front and up about right by `angleDegrees` (positive looks up); target follows.
    void pitch(float angleDegrees);
    // Fills view slot `slot` (0 to 4, unchecked) with the look-at matrix and selects it.
    void updateView(int slot);
    void setProjection(Mat4 matrix) { projection_ = matrix; }
    void setViewIndex(int slot) { viewIndex_ = slot; }

    const Mat4& view() const { return views_[static_cast<unsigned>(viewIndex_)]; }
    const Mat4& projection() const { return projection_; }

    const Vec3& position() const { return position_; }
    const Vec3& target() const { return target_; }
    const Vec3& front() const { return front_; }
    const Vec3& right() const { return right_; }
    const Vec3& up() const { return up_; }

  private:
    std::array<Mat4, ViewSlots> views_{};
    int viewIndex_ = 0;
    Vec3 position_;
    Vec3 target_;
    Vec3 front_{0.0f, 0.0f, -1.0f};
    Vec3 right_{1.0f, 0.0f, 0.0f};
    Vec3 up_{0.0f, 1.0f, 0.0f};
    Mat4 projection_{};
};

}  // namespace veltarion
