#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/objl/face_vertices.h"
#include "unit/objl_test_support.h"

namespace {

using objl::Vector2;
using objl::Vector3;
using objl::Vertex;
using objl_test::v2;
using objl_test::v3;

// Positions chosen so that every generated face normal below is distinct and non-zero.
const std::vector<Vector3> Positions = {v3(0, 0, 0), v3(2, 0, 0), v3(0, 3, 0), v3(1, 1, 5)};
const std::vector<Vector2> Texcoords = {v2(0.25f, 0.5f), v2(0.75f, 1)};
const std::vector<Vector3> Normals = {v3(0, 0, 1), v3(0, 1, 0)};

std::vector<Vertex> faceOf(const std::string& line) {
    return objl::verticesFromFace(line, Positions, Texcoords, Normals);
}

Vertex vertex(Vector3 position, Vector3 normal, Vector2 texcoord) {
    Vertex v;
    v.position = position;
    v.normal = normal;
    v.texcoord = texcoord;
    return v;
}

struct FaceCase {
    std::string line;
    std::vector<Vertex> expected;
};

TEST(ObjlFaceVertices, CornerForms) {
    // Plain corners 1 2 3: normal cross(p1 - p2, p3 - p2) with p1 = (0,0,0), p2 = (2,0,0),
    // p3 = (0,3,0): cross((-2,0,0), (-2,3,0)) = (0, 0, -6), not normalised.
    const Vector3 n123 = v3(0, 0, -6);
    // Corners 4 2 1: cross(p4 - p2, p1 - p2) = cross((-1,1,5), (-2,0,0)) = (0, -10, 2).
    const Vector3 n421 = v3(0, -10, 2);
    const std::vector<FaceCase> cases = {
        {"f 1 2 3",
         {vertex(Positions[0], n123, v2(0, 0)), vertex(Positions[1], n123, v2(0, 0)),
          vertex(Positions[2], n123, v2(0, 0))}},
        {"f 1/1 2/2 3/1",
         {vertex(Positions[0], n123, Texcoords[0]), vertex(Positions[1], n123, Texcoords[1]),
          vertex(Positions[2], n123, Texcoords[0])}},
        {"f 1//2 2//1 3//2",
         {vertex(Positions[0], Normals[1], v2(0, 0)), vertex(Positions[1], Normals[0], v2(0, 0)),
          vertex(Positions[2], Normals[1], v2(0, 0))}},
        {"f 1/2/1 2/1/2 3/2/1",
         {vertex(Positions[0], Normals[0], Texcoords[1]),
          vertex(Positions[1], Normals[1], Texcoords[0]),
          vertex(Positions[2], Normals[0], Texcoords[1])}},
        // One corner without a normal makes every corner take the face normal.
        {"f 4/1/1 2/2/2 1",
         {vertex(Positions[3], n421, Texcoords[0]), vertex(Positions[1], n421, Texcoords[1]),
          vertex(Positions[0], n421, v2(0, 0))}},
        // Negative indices count back from the last element read.
        {"f -1/-1/-1 -3/-2/-2 -4//-1",
         {vertex(Positions[3], Normals[1], Texcoords[1]),
          vertex(Positions[1], Normals[0], Texcoords[0]),
          vertex(Positions[0], Normals[1], v2(0, 0))}},
        // Blanks around and between the corners: an empty corner adds no vertex.
        {"f  1//1   2//1 3//1  ",
         {vertex(Positions[0], Normals[0], v2(0, 0)), vertex(Positions[1], Normals[0], v2(0, 0)),
          vertex(Positions[2], Normals[0], v2(0, 0))}},
    };
    for (const FaceCase& c : cases) {
        EXPECT_EQ(faceOf(c.line), c.expected) << c.line;
    }
}

TEST(ObjlFaceVertices, MalformedCornersReadNothingOutsideTheLists) {
    const Vector3 zero = v3(0, 0, 0);
    const std::vector<FaceCase> cases = {
        // Index 0, indices past either end and non-numbers give default elements.
        {"f 0/0/0 5/3/3 -5/-3/-3",
         {vertex(zero, zero, v2(0, 0)), vertex(zero, zero, v2(0, 0)),
          vertex(zero, zero, v2(0, 0))}},
        {"f x/y/z 2/a/b", {vertex(zero, zero, v2(0, 0)), vertex(Positions[1], zero, v2(0, 0))}},
        // Parts beyond the third are ignored.
        {"f 1/2/2/9/9", {vertex(Positions[0], Normals[1], Texcoords[1])}},
        // Fewer than three corners cannot make a face normal: it is the zero vector, also
        // for a corner that named its own normal.
        {"f 2 3", {vertex(Positions[1], zero, v2(0, 0)), vertex(Positions[2], zero, v2(0, 0))}},
        {"f 2//1 3", {vertex(Positions[1], zero, v2(0, 0)), vertex(Positions[2], zero, v2(0, 0))}},
        {"f", {}},
        {"f    ", {}},
    };
    for (const FaceCase& c : cases) {
        EXPECT_EQ(faceOf(c.line), c.expected) << c.line;
    }
}

TEST(ObjlFaceVertices, EmptyListsGiveDefaultVertices) {
    const std::vector<Vertex> face = objl::verticesFromFace("f 1/1/1 -1/-1/-1", {}, {}, {});
    ASSERT_EQ(face.size(), 2u);
    EXPECT_EQ(face[0], Vertex{});
    EXPECT_EQ(face[1], Vertex{});
}

}  // namespace
