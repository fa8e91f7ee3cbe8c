// Single-precision vectors of 2, 3 and 4 components and the operations the scene uses.
// Plain values; components start at zero, though nothing reads a vector before setting it.
#pragma once

namespace veltarion {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct Vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

Vec2 operator-(const Vec2& a, const Vec2& b);
Vec3 operator+(const Vec3& a, const Vec3& b);
Vec3 operator-(const Vec3& a, const Vec3& b);
Vec3 operator-(const Vec3& v);
Vec3 operator*(const Vec3& v, float factor);
Vec3 operator*(float factor, const Vec3& v);

float dot(const Vec3& a, const Vec3& b);
Vec3 cross(const Vec3& a, const Vec3& b);
// The square root of the sum of the squared components.
float length(const Vec3& v);
// Each component divided by the length; a zero vector gives non-finite components.
Vec3 normalize(const Vec3& v);

// Degrees to radians with the factor the whole scene uses.
constexpr float DegreesToRadians = 0.017453292f;
inline float radians(float degrees) {
    return degrees * DegreesToRadians;
}

}  // namespace veltarion
