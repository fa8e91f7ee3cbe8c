// The camera's frame after construction and pitch, its view slots and projection.
#include <gtest/gtest.h>

#include "math/camera.h"

namespace veltarion {
namespace {

// A tolerance of 0 makes EXPECT_NEAR demand equal values, used where no rounding is expected.
void expectVec3Near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-6f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Drops w without dividing by it, which suits view matrices, where w stays 1, but not a
// perspective projection.
Vec3 transformPoint(const Mat4& m, const Vec3& p) {
    const Vec4 out = m * Vec4{p.x, p.y, p.z, 1.0f};
    return {out.x, out.y, out.z};
}

TEST(Camera, ConstructionLooksDownMinusZ) {
    const Camera camera(1.0f, 2.0f, 3.0f);
    expectVec3Near(camera.position(), {1, 2, 3}, 0);
    expectVec3Near(camera.front(), {0, 0, -1}, 0);
    expectVec3Near(camera.right(), {1, 0, 0}, 0);
    expectVec3Near(camera.up(), {0, 1, 0}, 0);
    expectVec3Near(camera.target(), {1, 2, 2}, 0);
}

// A positive pitch raises the front towards +y and leans up towards +z, by sin 1° = 0.0174524 and
// cos 1° = 0.9998477. The target is position plus front, so its z is 100 - 0.9998477. Floats near
// 99 lie about 7.6e-6 apart, hence the wider tolerance there.
TEST(Camera, SetupPitchOfOneDegree) {
    Camera camera(0.0f, 0.0f, 100.0f);
    camera.pitch(1.0f);
    expectVec3Near(camera.front(), {0, 0.0174524f, -0.9998477f});
    expectVec3Near(camera.up(), {0, 0.9998477f, 0.0174524f});
    expectVec3Near(camera.right(), {1, 0, 0}, 0);
    expectVec3Near(camera.target(), {0, 0.0174524f, 99.0001526f}, 1e-5f);
}

TEST(Camera, PitchOfZeroChangesNothing) {
    Camera camera(0.0f, 0.0f, 100.0f);
    camera.pitch(0.0f);
    expectVec3Near(camera.front(), {0, 0, -1}, 0);
    expectVec3Near(camera.up(), {0, 1, 0}, 0);
    expectVec3Near(camera.target(), {0, 0, 99}, 0);
}

TEST(Camera, SetupViewMapsEyeToOriginAndTargetOneUnitDownMinusZ) {
    Camera camera(0.0f, 0.0f, 100.0f);
    camera.pitch(1.0f);
    camera.updateView(0);
    expectVec3Near(transformPoint(camera.view(), camera.position()), {0, 0, 0}, 1e-5f);
    expectVec3Near(transformPoint(camera.view(), camera.target()), {0, 0, -1}, 1e-5f);
    // The camera's up direction stays up in view space.
    const Vec3 above = camera.position() + camera.up();
    // A wrong roll would still pass the two checks above, as both points lie on the viewing axis.
    expectVec3Near(transformPoint(camera.view(), above), {0, 1, 0}, 1e-5f);
}

// updateView fills a slot from the current frame and selects it.
TEST(Camera, ViewIsTheSlotLastFilledOrSelected) {
    Camera camera(0.0f, 0.0f, 100.0f);
    camera.updateView(0);
    const Mat4 straight = camera.view();
    camera.pitch(30.0f);
    camera.updateView(3);
    const Mat4 tilted = camera.view();
    EXPECT_NE(straight.elements, tilted.elements);

    // Selecting slot 0 must return the matrix stored before the pitch, not one recomputed from the
    // tilted camera.
    camera.setViewIndex(0);
    EXPECT_EQ(camera.view().elements, straight.elements);
    camera.setViewIndex(3);
    EXPECT_EQ(camera.view().elements, tilted.elements);
}

TEST(Camera, ProjectionIsTheMatrixLastSet) {
    Camera camera(0.0f, 0.0f, 100.0f);
    const Mat4 first = perspective(50.0f, 4.0f / 3.0f, 0.1f, 1000.0f);
    // Only the aspect ratio differs, which is enough to tell the two matrices apart.
    const Mat4 second = perspective(50.0f, 16.0f / 9.0f, 0.1f, 1000.0f);
    camera.setProjection(first);
    EXPECT_EQ(camera.projection().elements, first.elements);
    camera.setProjection(second);
    EXPECT_EQ(camera.projection().elements, second.elements);
}

}  // namespace
}  // namespace veltarion
