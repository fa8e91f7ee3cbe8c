// 4 x 4 single-precision matrices stored column by column, the layout glUniformMatrix4fv
// takes without transposition, and the transforms the scene builds.
#pragma once

#include <array>

#include "math/vector_math.h"

namespace veltarion {

struct Mat4 {
    std::array<float, 16> elements{};  // column-major: element (row r, column c) at [c * 4 + r]

    float& at(int row, int column) { return elements[static_cast<unsigned>(column * 4 + row)]; }
    float at(int row, int column) const {
        return elements[static_cast<unsigned>(column * 4 + row)];
    }
    const float* data() const { return elements.data(); }

    static Mat4 identity();
};

Mat4 operator*(const Mat4& a, const Mat4& b);
Vec4 operator*(const Mat4& m, const Vec4& v);

Mat4 translation(const Vec3& offset);

// Rows (side, -dot(side, eye)), (v, -dot(v, eye)), (-f, dot(f, eye)), (0, 0, 0, 1) with
// f = normalize(target - eye), side = cross(f, normalize(up)) (not normalised again) and
// v = cross(side, f): the right-handed view matrix for an orthonormal frame.
Mat4 lookAt(const Vec3& eye, const Vec3& target, const Vec3& up);

// Right-handed projection onto clip depth -1 to 1, vertical field of view in degrees.
Mat4 perspective(float fovDegrees, float aspect, float nearDistance, float farDistance);

}  // namespace veltarion
