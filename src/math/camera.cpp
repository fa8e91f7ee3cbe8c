#include "math/camera.h"

#include <cmath>

namespace veltarion {

Camera::Camera(float x, float y, float z) : position_{x, y, z} {
    target_ = position_ + front_;
}

void Camera::pitch(float angleDegrees) {
    const float angle = radians(angleDegrees);
    front_ = front_ * std::cos(angle) + up_ * std::sin(angle);
    // Right, front and up were orthonormal, so both stay unit length without normalising.
    up_ = cross(right_, front_);
    target_ = position_ + front_;
}

void Camera::updateView(int slot) {
    views_[static_cast<unsigned>(slot)] = lookAt(position_, target_, up_);
    viewIndex_ = slot;
}

}  // namespace veltarion
