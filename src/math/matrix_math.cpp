/*
 * Builds the scene's transforms and multiplies them, reaching elements through at(row, column) so
 * that the formulas don't depend on the column-major storage. Each function fills a fresh matrix
 * that starts at zero and returns it by value.
 */
#include "math/matrix_math.h"

#include <cmath>

namespace veltarion {

Mat4 Mat4::identity() {
    Mat4 m;
    for (int i = 0; i < 4; ++i) m.at(i, i) = 1.0f;
    return m;
}

// The sum goes into a separate matrix, so a and b may be the same object. Applied to a column
// vector, a * b lets b act first.
Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 product;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.at(row, k) * b.at(k, column);
            product.at(row, column) = sum;
        }
    return product;
}

Vec4 operator*(const Mat4& m, const Vec4& v) {
    const float in[4] = {v.x, v.y, v.z, v.w};
    float out[4] = {};
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 4; ++k) out[row] += m.at(row, k) * in[k];
    return {out[0], out[1], out[2], out[3]};
}

Mat4 translation(const Vec3& offset) {
    Mat4 m = Mat4::identity();
    m.at(0, 3) = offset.x;
    m.at(1, 3) = offset.y;
    m.at(2, 3) = offset.z;
    return m;
}

Mat4 lookAt(const Vec3& eye, const Vec3& target, const Vec3& up) {
    const Vec3 f = normalize(target - eye);
    const Vec3 n = normalize(up);
    const Vec3 side = cross(f, n);
    const Vec3 v = cross(side, f);

    Mat4 m;
    const Vec3 rows[3] = {side, v, -f};
    for (int row = 0; row < 3; ++row) {
        m.at(row, 0) = rows[row].x;
        m.at(row, 1) = rows[row].y;
        m.at(row, 2) = rows[row].z;
        // Moves the eye to the origin: for an eye at (0, 0, 5) looking along -z the third row is
        // (0, 0, 1), and this gives -5.
        m.at(row, 3) = -dot(rows[row], eye);
    }
    m.at(3, 3) = 1.0f;
    return m;
}

Mat4 perspective(float fovDegrees, float aspect, float nearDistance, float farDistance) {
    const float q = 1.0f / std::tan(radians(fovDegrees / 2.0f));
    Mat4 m;
    m.at(0, 0) = q / aspect;
    m.at(1, 1) = q;
    // With near 1 and far 3 this is -2 and element (2, 3) is -3: z = -1 gives -1 / 1 = -1, z = -3
    // gives 3 / 3 = 1.
    m.at(2, 2) = (nearDistance + farDistance) / (nearDistance - farDistance);
    m.at(3, 2) = -1.0f;
    m.at(2, 3) = 2.0f * nearDistance * farDistance / (nearDistance - farDistance);
    return m;
}

}  // namespace veltarion
