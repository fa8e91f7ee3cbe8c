// What the sky rectangle's OBJ and MTL texts must load into, shared by the tests that read
// them from memory and from the executable's resources.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/objl/mesh_loader.h"
#include "unit/objl_test_support.h"

namespace objl_test {

// The text has a single normal, shared by all corners, and a flat z. Its "-0.0000" entries do not
// matter here, since minus zero equals zero in a floating-point comparison.
inline objl::Vertex rectangleCorner(float x, float y, float u, float v) {
    objl::Vertex vertex;
    vertex.position = v3(x, y, 0);
    vertex.normal = v3(0, 0, 1);
    vertex.texcoord = v2(u, v);
    return vertex;
}

// Expects a loader that has loaded just once: a second load would append another material and
// break the count at the end.
inline void expectSkyRectangle(const objl::MeshLoader& loader) {
    ASSERT_EQ(loader.meshes.size(), 1u);
    const objl::Mesh& mesh = loader.meshes[0];
    EXPECT_EQ(mesh.name, "Plane001");
    // In face order, 1 2 3 and then 4 3 2. Positions 2 and 3 serve both triangles and appear
    // twice, giving six vertices from four positions.
    const std::vector<objl::Vertex> corners = {
        rectangleCorner(-1, 1, 0, 1), rectangleCorner(-1, -1, 0, 0), rectangleCorner(1, 1, 1, 1),
        rectangleCorner(1, -1, 1, 0), rectangleCorner(1, 1, 1, 1),   rectangleCorner(-1, -1, 0, 0),
    };
    EXPECT_EQ(mesh.vertices, corners);
    EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
    // With a single mesh the index shift is 0, so the combined lists equal the mesh's own.
    EXPECT_EQ(loader.vertices, mesh.vertices);
    EXPECT_EQ(loader.indices, mesh.indices);

    const objl::Material& material = mesh.material;
    EXPECT_EQ(material.name, "wire_198225087");
    EXPECT_EQ(material.Ka, v3(0.7765f, 0.8824f, 0.3412f));
    EXPECT_EQ(material.Kd, v3(0.7765f, 0.8824f, 0.3412f));
    EXPECT_EQ(material.Ks, v3(0.35f, 0.35f, 0.35f));
    EXPECT_EQ(material.Ns, 32.0f);
    EXPECT_EQ(material.d, 1.0f);
    // The MTL text has no Ni line and no map lines, so these fields keep their defaults.
    EXPECT_EQ(material.Ni, 0.0f);
    EXPECT_EQ(material.illum, 2);
    EXPECT_TRUE(material.map_Ka.empty() && material.map_Kd.empty() && material.map_Ks.empty() &&
                material.map_Ns.empty() && material.map_d.empty() && material.map_bump.empty());
    ASSERT_EQ(loader.materials.size(), 1u);
    EXPECT_EQ(loader.materials[0], material);
}

}  // namespace objl_test
