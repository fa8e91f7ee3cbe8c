/*
 * Checks the default values of the mesh types and the arithmetic of the three-component vector,
 * using small whole or half numbers that floats hold exactly.
 */
#include <gtest/gtest.h>

#include "render/objl/mesh_types.h"
#include "render/objl/vector_types.h"
#include "unit/objl_test_support.h"

namespace {

using objl::Vector3;
using objl_test::v2;
using objl_test::v3;

TEST(ObjlVectorTypes, DefaultsAreZeroAndEmpty) {
    const objl::Vertex vertex;
    EXPECT_EQ(vertex.position, v3(0, 0, 0));
    EXPECT_EQ(vertex.normal, v3(0, 0, 0));
    EXPECT_EQ(vertex.texcoord, v2(0, 0));

    const objl::Material material;
    EXPECT_TRUE(material.name.empty());
    EXPECT_EQ(material.Kd, v3(0, 0, 0));
    EXPECT_EQ(material.Ns, 0.0f);
    EXPECT_EQ(material.Ni, 0.0f);
    EXPECT_EQ(material.d, 0.0f);
    EXPECT_EQ(material.illum, 0);
    EXPECT_TRUE(material.map_bump.empty());

    // The constructor takes just vertices and indices; name and material stay at their defaults
    // until set separately.
    const objl::Mesh mesh({objl::Vertex{}, objl::Vertex{}, objl::Vertex{}}, {0, 1, 2});
    EXPECT_TRUE(mesh.name.empty());
    EXPECT_EQ(mesh.vertices.size(), 3u);
    EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(mesh.material, objl::Material{});
}

TEST(ObjlVectorTypes, Arithmetic) {
    const Vector3 a = v3(1, 2, 3);
    const Vector3 b = v3(4, 5, 6);
    EXPECT_EQ(a + b, v3(5, 7, 9));
    EXPECT_EQ(a - b, v3(-3, -3, -3));
    EXPECT_EQ(a * 2.5f, v3(2.5f, 5, 7.5f));
    // Worked out: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6, 1*5 - 2*4 = -3. Swapping the operands flips every
    // sign, so the order of arguments matters to callers.
    EXPECT_EQ(objl::cross(a, b), v3(-3, 6, -3));
    EXPECT_EQ(objl::cross(b, a), v3(3, -6, 3));
    EXPECT_EQ(objl::cross(v3(1, 0, 0), v3(0, 1, 0)), v3(0, 0, 1));
    // 1*4 + 2*5 + 3*6 = 32.
    EXPECT_EQ(objl::dot(a, b), 32.0f);
}

}  // namespace
