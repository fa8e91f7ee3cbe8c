// Vector and matrix helpers: layout, product, look-at and perspective.
#include <gtest/gtest.h>

#include <cmath>

#include "math/matrix_math.h"

namespace veltarion {
namespace {

// The tolerance is absolute and applies to each component on its own, which suits the small values
// used here.
void expectNear(const Vec4& actual, const Vec4& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

TEST(VectorMath, DotCrossLengthNormalize) {
    const Vec3 x{1, 0, 0}, y{0, 1, 0};
    const Vec3 z = cross(x, y);
    EXPECT_EQ(z.x, 0.0f);
    EXPECT_EQ(z.y, 0.0f);
    EXPECT_EQ(z.z, 1.0f);
    // From 2*6 - 3*5, 3*4 - 1*6 and 1*5 - 2*4. Small whole numbers are exact in float, so these
    // checks need no tolerance.
    const Vec3 c = cross(Vec3{1, 2, 3}, Vec3{4, 5, 6});  // (-3, 6, -3)
    EXPECT_EQ(c.x, -3.0f);
    EXPECT_EQ(c.y, 6.0f);
    EXPECT_EQ(c.z, -3.0f);
    // 4 + 10 + 18 for the dot product; the length below is the root of 9 + 16 + 144 = 169.
    EXPECT_EQ(dot(Vec3{1, 2, 3}, Vec3{4, 5, 6}), 32.0f);
    EXPECT_EQ(length(Vec3{3, 4, 12}), 13.0f);
    const Vec3 n = normalize(Vec3{0, 0, 2});
    EXPECT_EQ(n.x, 0.0f);
    EXPECT_EQ(n.z, 1.0f);
    EXPECT_FLOAT_EQ(radians(180.0f), 3.14159265f);
    EXPECT_EQ(radians(1.0f), 0.017453292f);
}

TEST(MatrixMath, StoresColumnByColumnAndTranslatesPoints) {
    const Mat4 moved = translation(Vec3{2, 3, 4});
    // The translation sits in the fourth column: elements 12, 13, 14.
    EXPECT_EQ(moved.elements[12], 2.0f);
    EXPECT_EQ(moved.elements[13], 3.0f);
    EXPECT_EQ(moved.elements[14], 4.0f);
    expectNear(moved * Vec4{1, 1, 1, 1}, Vec4{3, 4, 5, 1});
    // With w = 0 the vector is a direction, so the fourth column is multiplied by zero and the
    // translation has no effect.
    expectNear(moved * Vec4{1, 1, 1, 0}, Vec4{1, 1, 1, 0});
}

TEST(MatrixMath, ProductAppliesTheRightFactorFirst) {
    Mat4 scaleX = Mat4::identity();
    scaleX.at(0, 0) = 2.0f;
    const Mat4 shift = translation(Vec3{1, 0, 0});
    // scale after shift: (1 + 1) * 2 = 4; shift after scale: 1 * 2 + 1 = 3.
    expectNear((scaleX * shift) * Vec4{1, 0, 0, 1}, Vec4{4, 0, 0, 1});
    expectNear((shift * scaleX) * Vec4{1, 0, 0, 1}, Vec4{3, 0, 0, 1});
    const Mat4 same = Mat4::identity() * shift;
    EXPECT_EQ(same.elements, shift.elements);
}

TEST(MatrixMath, PerspectiveOfFiftyDegrees) {
    const float aspect = 1.5f, nearDistance = 0.1f, farDistance = 100.0f;
    const Mat4 p = perspective(50.0f, aspect, nearDistance, farDistance);
    // The angle is the full vertical one: 1 / tan(25 degrees) is about 2.1445. The horizontal
    // factor is that divided by the aspect, about 1.4297.
    EXPECT_NEAR(p.at(1, 1), 2.1445069f, 1e-5f);
    EXPECT_NEAR(p.at(0, 0), 2.1445069f / aspect, 1e-5f);
    // Row 3, column 2: it makes the resulting w equal to -z, the distance in front of the eye, by
    // which the later division shrinks far objects.
    EXPECT_EQ(p.at(3, 2), -1.0f);
    EXPECT_EQ(p.at(3, 3), 0.0f);
    // The near plane maps to depth -1 and the far plane to +1.
    const Vec4 nearPoint = p * Vec4{0, 0, -nearDistance, 1};
    // Visible points have negative z in view space, so the distances are negated. Here w comes out
    // as 100, for the near point as 0.1.
    const Vec4 farPoint = p * Vec4{0, 0, -farDistance, 1};
    EXPECT_NEAR(nearPoint.z / nearPoint.w, -1.0f, 1e-4f);
    EXPECT_NEAR(farPoint.z / farPoint.w, 1.0f, 1e-4f);
}

TEST(MatrixMath, LookAtMovesTheEyeToTheOriginLookingDownMinusZ) {
    const Vec3 eye{5, -2, 7}, target{5, -2, 3}, up{0, 2, 0};  // up need not be unit length
    const Mat4 view = lookAt(eye, target, up);
    expectNear(view * Vec4{eye.x, eye.y, eye.z, 1}, Vec4{0, 0, 0, 1});
    // The target lies 7 - 3 = 4 units ahead of the eye, which becomes z = -4.
    expectNear(view * Vec4{target.x, target.y, target.z, 1}, Vec4{0, 0, -4, 1});
    expectNear(view * Vec4{6, -2, 7, 1}, Vec4{1, 0, 0, 1});  // right of the eye
    expectNear(view * Vec4{5, -1, 7, 1}, Vec4{0, 1, 0, 1});  // above the eye
}

}  // namespace
}  // namespace veltarion
