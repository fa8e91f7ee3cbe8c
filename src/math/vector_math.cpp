/*
 * Componentwise arithmetic that returns new values; normalize rests on length, and length on dot.
 */
#include "math/vector_math.h"

#include <cmath>

namespace veltarion {

Vec2 operator-(const Vec2& a, const Vec2& b) {
    return {a.x - b.x, a.y - b.y};
}
Vec3 operator+(const Vec3& a, const Vec3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3 operator-(const Vec3& a, const Vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 operator-(const Vec3& v) {
    return {-v.x, -v.y, -v.z};
}
Vec3 operator*(const Vec3& v, float factor) {
    return {v.x * factor, v.y * factor, v.z * factor};
}
Vec3 operator*(float factor, const Vec3& v) {
    return v * factor;
}

float dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Right-handed: (1, 0, 0) and (0, 1, 0) give (0, 0, 1). Swapping the arguments flips the sign, and
// parallel vectors give zero.
Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The squares are summed as float, so a component above about 1.8e19 makes the length infinite.
float length(const Vec3& v) {
    return std::sqrt(dot(v, v));
}

Vec3 normalize(const Vec3& v) {
    // Divide rather than multiply by the reciprocal, so (0, 0, 2) becomes exactly (0, 0, 1).
    const float size = length(v);
    return {v.x / size, v.y / size, v.z / size};
}

}  // namespace veltarion
