// Mesh import: the per-attribute arrays and their interleaved layout, on the screensaver's
// own rectangle and on a two-mesh text, and the load-failure path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "drawables/interleaved_mesh.h"
#include "drawables/mesh_attributes.h"
#include "platform/platform.h"
#include "resources/resource_ids.h"
#include "support/seam_recorder.h"

namespace veltarion {
namespace {

using platform::ResourceOverlay;

// The embedded sky rectangle.

// Two meshes: a triangle with material Red, then a quad (split by the loader into the
// triangles 0 1 3 and 1 2 3 of its own vertices) with material Blue.
constexpr int TwoMeshObjId = 961;
// Both ids exist only in the overlay that SetUp installs, so these texts go through the same
// resource loading as the embedded rectangle.
constexpr int TwoMeshMtlId = 962;
// Face entries are position/texture/normal, counted from 1 across the whole text. The first mesh
// uses positions 5 to 7 and the second 1 to 4, so file order and vertex order differ. The quad's
// third corner takes texture coordinate 5, (0.5, 1), instead of (1, 1), which gives its two
// triangles different bitangents.
const char* const TwoMeshObj =
    "mtllib two.mtl\n"
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 5 5 5\nv 6 5 5\nv 5 6 5\n"
    "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvt 0.5 1\n"
    "vn 0 0 2\nvn 0 0 1\n"
    "o First\ng First\nusemtl Red\nf 5/1/2 6/2/2 7/4/2\n"
    "o Second\ng Second\nusemtl Blue\nf 1/1/1 2/2/1 3/5/1 4/4/1\n";
// Every colour differs between the two materials, so a vertex given the wrong one is noticed. Ns
// ends up as the fourth specular component.
const char* const TwoMeshMtl =
    "newmtl Red\nKa 1 0 0\nKd 0.5 0 0\nKs 0.1 0.2 0.3\nNs 10\n"
    "newmtl Blue\nKa 0 0 1\nKd 0 0 0.5\nKs 0.4 0.5 0.6\nNs 20\n";

// One vertex as the interleaved layout holds it.
std::vector<float> vertexRecord(std::vector<float> position, std::vector<float> texcoord,
                                std::vector<float> normal, std::vector<float> tangent,
                                std::vector<float> bitangent, std::vector<float> ambient,
                                std::vector<float> diffuse, std::vector<float> specular) {
    std::vector<float> record;
    // The order of this list is the layout itself: 3 + 2 + 3 + 3 + 3 + 3 + 3 floats, then 4 for
    // specular with its exponent, 24 in total.
    for (const auto* part :
         {&position, &texcoord, &normal, &tangent, &bitangent, &ambient, &diffuse, &specular})
        record.insert(record.end(), part->begin(), part->end());
    return record;
}

std::vector<float> vertexAt(const InterleavedMesh& mesh, int vertex) {
    // The stride counts floats, not bytes, so plain pointer arithmetic works: vertex 2 starts at
    // float 48. The vertex must be below vertexCount, as nothing checks it here.
    const float* first = mesh.vertexData() + vertex * mesh.stride();
    return {first, first + mesh.stride()};
}

void expectFloatsNear(const std::vector<float>& actual, const std::vector<float>& expected) {
    // Stops before the loop when the sizes differ, so the loop cannot read past the shorter
    // vector. It leaves only this helper; the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6f) << "component " << i;
}

class MeshImportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResourceOverlay::set("TEXTFILE", TwoMeshObjId, TwoMeshObj);
        ResourceOverlay::set("TEXTFILE", TwoMeshMtlId, TwoMeshMtl);
    }
    // Removes the texts again so that they do not reach the tests that follow.
    void TearDown() override { ResourceOverlay::clear(); }
};

TEST_F(MeshImportTest, LayoutHasTwentyFourFloatsWithFixedOffsets) {
    const std::vector<int> offsets = {
        InterleavedMesh::PositionOffset,  InterleavedMesh::TextureCoordinateOffset,
        InterleavedMesh::NormalOffset,    InterleavedMesh::TangentOffset,
        InterleavedMesh::BitangentOffset, InterleavedMesh::AmbientOffset,
        InterleavedMesh::DiffuseOffset,   InterleavedMesh::SpecularOffset};
    // Each offset is the previous one plus that attribute's size: the texture coordinate starts at
    // 3 and has two floats, so the normal starts at 5. Specular starts at 20 and its four floats
    // fill the stride of 24.
    EXPECT_EQ(offsets, (std::vector<int>{0, 3, 5, 8, 11, 14, 17, 20}));
    EXPECT_EQ(InterleavedMesh::Stride, 24);
}

TEST_F(MeshImportTest, SkyRectangleInterleavesEveryAttribute) {
    const InterleavedMesh mesh(IDR_RECTANGLE_OBJ, IDR_RECTANGLE_MTL, 1.0f);
    ASSERT_EQ(mesh.vertexCount(), 6);
    ASSERT_EQ(mesh.indexCount(), 6);
    EXPECT_EQ(mesh.stride(), 24);
    // 24 floats of 4 bytes make 96 bytes a vertex; each index is a 32-bit integer of 4 bytes.
    EXPECT_EQ(mesh.vertexBytes(), 6 * 96);
    EXPECT_EQ(mesh.indexBytes(), 6 * 4);
    EXPECT_EQ(std::vector<std::uint32_t>(mesh.indexData(), mesh.indexData() + 6),
              (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));

    // Each row is x, y, z, u, v. The two triangles share no vertices, so the corners (1, 1) and
    // (-1, -1) appear twice and the indices simply count up.
    const std::vector<std::vector<float>> corners = {{-1, 1, 0, 0, 1}, {-1, -1, 0, 0, 0},
                                                     {1, 1, 0, 1, 1},  {1, -1, 0, 1, 0},
                                                     {1, 1, 0, 1, 1},  {-1, -1, 0, 0, 0}};
    for (int v = 0; v < 6; ++v) {
        SCOPED_TRACE(v);
        // The normal, tangent and bitangent are the same at every corner because the rectangle is
        // flat and its texture runs along x and y.
        const auto& c = corners[static_cast<std::size_t>(v)];
        expectFloatsNear(vertexAt(mesh, v),
                         vertexRecord({c[0], c[1], c[2]}, {c[3], c[4]}, {0, 0, 1}, {1, 0, 0},
                                      {0, 1, 0}, {0.7765f, 0.8824f, 0.3412f},
                                      {0.7765f, 0.8824f, 0.3412f}, {0.35f, 0.35f, 0.35f, 32}));
    }
}

TEST_F(MeshImportTest, ScaleMultipliesPositionsOnly) {
    // The second pair has two meshes, so the scale must reach the positions of every mesh and not
    // just those of the first.
    for (const auto& [objId, mtlId] : std::vector<std::pair<int, int>>{
             {IDR_RECTANGLE_OBJ, IDR_RECTANGLE_MTL}, {TwoMeshObjId, TwoMeshMtlId}}) {
        SCOPED_TRACE(objId);
        const MeshAttributes unit(objId, mtlId, 1.0f);
        const MeshAttributes doubled(objId, mtlId, 2.0f);
        // Must hold before the loop, which uses one index for both arrays.
        ASSERT_EQ(doubled.positions().size(), unit.positions().size());
        for (std::size_t i = 0; i < unit.positions().size(); ++i)
            EXPECT_EQ(doubled.positions()[i], 2.0f * unit.positions()[i]);
        EXPECT_EQ(doubled.textureCoordinates(), unit.textureCoordinates());
        EXPECT_EQ(doubled.normals(), unit.normals());
        EXPECT_EQ(doubled.tangents(), unit.tangents());
        EXPECT_EQ(doubled.bitangents(), unit.bitangents());
        EXPECT_EQ(doubled.indices(), unit.indices());
    }
}

TEST_F(MeshImportTest, MeshesAreJoinedWithRebasedIndicesAndTheirOwnMaterials) {
    const InterleavedMesh mesh(TwoMeshObjId, TwoMeshMtlId, 1.0f);
    ASSERT_EQ(mesh.vertexCount(), 7);
    ASSERT_EQ(mesh.indexCount(), 9);
    EXPECT_EQ(mesh.vertexBytes(), 7 * 96);
    EXPECT_EQ(mesh.indexBytes(), 9 * 4);
    // The quad's own indices 0 1 3 and 1 2 3 are raised by 3, the vertex count of the triangle
    // before it, to 3 4 6 and 4 5 6.
    EXPECT_EQ(std::vector<std::uint32_t>(mesh.indexData(), mesh.indexData() + 9),
              (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 6, 4, 5, 6}));
    EXPECT_EQ(mesh.attributes().indices(),
              std::vector<std::uint32_t>(mesh.indexData(), mesh.indexData() + 9));

    // Each component of the normalized (1, 1, 0). In the quad's second triangle the edges from
    // vertex 1 are (0, 1) and (-1, 1), with texture steps (-0.5, 1) and (-1, 1). Their determinant
    // is 0.5, which gives the tangent (2, 0), stored as (1, 0), and the bitangent (1, 1), stored
    // as (half, half).
    const float half = std::sqrt(0.5f);
    // The fourth specular value is the material's Ns, 10 for red and 20 for blue.
    const std::vector<float> red = {1, 0, 0}, redDiffuse = {0.5f, 0, 0},
                             redSpecular = {0.1f, 0.2f, 0.3f, 10};
    const std::vector<float> blue = {0, 0, 1}, blueDiffuse = {0, 0, 0.5f},
                             blueSpecular = {0.4f, 0.5f, 0.6f, 20};
    // The quad's vertices 1 and 3 (here 4 and 6) belong to both of its triangles and keep
    // the bitangent of the second one; vertex 0 (here 3) only has the first one's.
    const std::vector<std::vector<float>> expected = {
        vertexRecord({5, 5, 5}, {0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, red, redDiffuse,
                     redSpecular),
        vertexRecord({6, 5, 5}, {1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, red, redDiffuse,
                     redSpecular),
        vertexRecord({5, 6, 5}, {0, 1}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, red, redDiffuse,
                     redSpecular),
        // Normal loaded as (0, 0, 2), stored as (0, 0, 1).
        vertexRecord({0, 0, 0}, {0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, blue, blueDiffuse,
                     blueSpecular),
        vertexRecord({1, 0, 0}, {1, 0}, {0, 0, 1}, {1, 0, 0}, {half, half, 0}, blue, blueDiffuse,
                     blueSpecular),
        vertexRecord({1, 1, 0}, {0.5f, 1}, {0, 0, 1}, {1, 0, 0}, {half, half, 0}, blue, blueDiffuse,
                     blueSpecular),
        vertexRecord({0, 1, 0}, {0, 1}, {0, 0, 1}, {1, 0, 0}, {half, half, 0}, blue, blueDiffuse,
                     blueSpecular),
    };
    for (int v = 0; v < 7; ++v) {
        SCOPED_TRACE(v);
        expectFloatsNear(vertexAt(mesh, v), expected[static_cast<std::size_t>(v)]);
    }
}

TEST_F(MeshImportTest, LoadFailureShowsTheFailureScreenNoBoxAndExits) {
    std::vector<std::string> events;
    const fakes::SeamRecorder seams([&](const std::string& event, const std::string& details) {
        events.push_back(event + ": " + details);
    });
    const MeshAttributes missing(971, 972, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"screen: Scene does not load", "exit: 0"}));
    EXPECT_EQ(missing.vertexCount(), 0);
    EXPECT_EQ(missing.indexCount(), 0);
}

}  // namespace
}  // namespace veltarion
