#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "render/objl/triangulation.h"
#include "unit/objl_test_support.h"

namespace {

using objl::Vector3;
using objl_test::faceAt;
using objl_test::v3;
using Indices = std::vector<std::uint32_t>;

Indices triangulate(const std::vector<Vector3>& positions) {
    Indices indices;
    objl::triangulateFace(indices, faceAt(positions));
    return indices;
}

struct PolygonCase {
    std::string what;
    std::vector<Vector3> positions;
    Indices expected;
};

TEST(ObjlTriangulation, Polygons) {
    const std::vector<PolygonCase> cases = {
        {"no corner", {}, {}},
        {"one corner", {v3(0, 0, 0)}, {}},
        {"two corners", {v3(0, 0, 0), v3(1, 0, 0)}, {}},
        // Triangles pass through without a look at their positions.
        {"triangle", {v3(0, 0, 0), v3(1, 0, 0), v3(0, 1, 0)}, {0, 1, 2}},
        {"triangle on one point", {v3(5, 5, 5), v3(5, 5, 5), v3(5, 5, 5)}, {0, 1, 2}},
        {"square", {v3(0, 0, 0), v3(1, 0, 0), v3(1, 1, 0), v3(0, 1, 0)}, {0, 1, 3, 1, 2, 3}},
        // The quadrilateral diagonal is fixed, whatever the shape.
        {"dart quadrilateral",
         {v3(0, 0, 0), v3(4, 0, 0), v3(1, 1, 0), v3(0, 4, 0)},
         {0, 1, 3, 1, 2, 3}},
        {"convex pentagon",
         {v3(0, 0, 0), v3(2, 0, 0), v3(3, 2, 0), v3(1, 3, 0), v3(-1, 2, 0)},
         {0, 1, 4, 1, 2, 4, 2, 3, 4}},
        {"convex hexagon",
         {v3(2, 0, 0), v3(4, 1, 0), v3(4, 3, 0), v3(2, 4, 0), v3(0, 3, 0), v3(0, 1, 0)},
         {0, 1, 5, 1, 2, 5, 2, 3, 5, 3, 4, 5}},
        // Corner 2 lies exactly on the edge from corner 4 to corner 1, so corner 0 is no
        // ear; corner 1 is cut first.
        {"corner on the border blocks an ear",
         {v3(0, 0, 0), v3(2, 0, 0), v3(1, 1, 0), v3(1, 3, 0), v3(0, 2, 0)},
         {0, 1, 2, 0, 2, 4, 2, 3, 4}},
        // Corners 4, 0, 1 are collinear: the degenerate triangle holds no point (not even
        // corner 3 on that line), so a zero-area triangle is cut.
        {"collinear ear",
         {v3(2, 0, 0), v3(4, 0, 0), v3(4, 2, 0), v3(1, 0, 0), v3(0, 0, 0)},
         {0, 1, 4, 1, 2, 4, 2, 3, 4}},
        // Every corner's triangle holds another corner, inside or on its border.
        {"no ear at all",
         {v3(5, 3, 0), v3(4, 1, 0), v3(1, 3, 0), v3(4, 2, 0), v3(4, 0, 0), v3(3, 2, 0)},
         {}},
        // Only corner 3 is an ear. Once it is cut, every remaining corner's triangle still
        // holds another corner (corner 5 on the edge 1-2, the cut corner 3 on the edge
        // 5-0 or inside): the scan stops and the rest stays uncut.
        {"ears run out after one cut",
         {v3(2, 3, 0), v3(0, 2, 0), v3(0, 4, 0), v3(1, 3, 0), v3(4, 1, 0), v3(0, 3, 0)},
         {2, 3, 4}},
        // Corners 0 and 2 share a position: each triangle at it names both. The fourth
        // corner then differs from none, falls back to the zero vector and matches nothing.
        {"shared position in a quadrilateral",
         {v3(1, 1, 0), v3(3, 1, 0), v3(1, 1, 0), v3(1, 3, 0)},
         {0, 1, 2, 3, 1, 3}},
        {"shared position at the zero vector",
         {v3(0, 0, 0), v3(3, 0, 0), v3(0, 0, 0), v3(0, 3, 0)},
         {0, 1, 2, 3, 0, 1, 2, 3}},
    };
    for (const PolygonCase& c : cases) {
        EXPECT_EQ(triangulate(c.positions), c.expected) << c.what;
    }
}

TEST(ObjlTriangulation, AppendsToExistingIndices) {
    Indices indices = {7, 8, 9};
    objl::triangulateFace(indices, faceAt({v3(0, 0, 0), v3(1, 0, 0), v3(1, 1, 0), v3(0, 1, 0)}));
    EXPECT_EQ(indices, (Indices{7, 8, 9, 0, 1, 3, 1, 2, 3}));
}

TEST(ObjlTriangulation, LargeConvexPolygonIsAFanAroundItsLastCorner) {
    constexpr std::uint32_t corners = 12;
    std::vector<Vector3> circle;
    // Integer points on a convex curve keep the test free of rounding.
    for (std::uint32_t i = 0; i < corners; ++i) {
        const float x = static_cast<float>(i);
        circle.push_back(v3(x, x * x, 0));
    }
    Indices expected;
    for (std::uint32_t i = 0; i + 2 < corners; ++i) {
        expected.insert(expected.end(), {i, i + 1, corners - 1});
    }
    EXPECT_EQ(triangulate(circle), expected);
}

TEST(ObjlTriangulation, NotANumberPositionsStillEnd) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN matches no corner, so nothing is emitted, but each scan step still cuts a corner.
    EXPECT_EQ(triangulate(std::vector<Vector3>(7, v3(nan, 0, 0))), Indices{});
    // Finite corners around a NaN one are still found by their positions.
    const Indices mixed =
        triangulate({v3(0, 0, 0), v3(2, 0, 0), v3(nan, nan, nan), v3(2, 2, 0), v3(0, 2, 0)});
    for (const std::uint32_t index : mixed) {
        EXPECT_LT(index, 5u);
        EXPECT_NE(index, 2u);
    }
}

struct PointCase {
    std::string what;
    Vector3 point;
    bool inside;
};

TEST(ObjlTriangulation, InTriangle) {
    const Vector3 t1 = v3(0, 0, 0);
    const Vector3 t2 = v3(4, 0, 0);
    const Vector3 t3 = v3(0, 4, 0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<PointCase> cases = {
        {"inside", v3(1, 1, 0), true},
        {"corner", v3(4, 0, 0), true},
        {"on an edge", v3(2, 0, 0), true},
        {"on the hypotenuse", v3(2, 2, 0), true},
        {"above the plane, projects inside", v3(1, 1, 9), true},
        {"beyond the hypotenuse", v3(3, 3, 0), false},
        {"beside the first corner", v3(-1, 1, 0), false},
        {"below", v3(1, -1, 0), false},
        {"NaN point", v3(nan, 1, 0), false},
    };
    for (const PointCase& c : cases) {
        EXPECT_EQ(objl::inTriangle(c.point, t1, t2, t3), c.inside) << c.what;
    }
    // Degenerate triangles (collinear or coincident corners) contain no point at all.
    EXPECT_FALSE(objl::inTriangle(v3(2, 0, 0), v3(0, 0, 0), v3(1, 0, 0), v3(4, 0, 0)));
    EXPECT_FALSE(objl::inTriangle(v3(1, 1, 1), v3(1, 1, 1), v3(1, 1, 1), v3(1, 1, 1)));
}

}  // namespace
