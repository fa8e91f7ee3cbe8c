/*
 * Feeds OBJ and MTL texts to the mesh loader straight from memory and checks the meshes, the
 * loader's combined lists, the bound materials and the progress text. Most mesh-building rules sit
 * in one table of small texts, where a loop gives each case a new loader and compares the result
 * mesh by mesh. A helper then checks that the combined lists agree with the meshes. The MTL text
 * passed along is read once per mtllib line of the OBJ text, so a case without such a line ends up
 * with default materials.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "render/objl/mesh_loader.h"
#include "unit/objl_rectangle_check.h"
#include "unit/objl_sample_texts.h"
#include "unit/objl_test_support.h"

namespace {

using Indices = std::vector<std::uint32_t>;
using objl_test::v3;

// Four positions without normals or texture coordinates. The closing newline lets a case append
// its own lines directly.
const std::string Square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";
// The order matters to the tests: after one mtllib line, red is entry 0 of the loader's materials
// and blue is entry 1.
const std::string Colours = "newmtl red\nKd 1 0 0\nnewmtl blue\nKd 0 0 1\n";

struct ExpectedMesh {
    std::string name;
    // Counted from the mesh's own first vertex, so they start again at 0 in each mesh.
    Indices indices;
    // One vertex per face corner, not per position: two triangles on the four-cornered square give
    // 6. Corners of a two-corner face count too, though no index refers to them.
    std::size_t vertexCount;
    // An empty name stands for a mesh that kept the default material.
    std::string material;
};

struct LoadCase {
    std::string what;
    std::string obj;
    // Success does not imply a mesh: a lone two-corner face loads with true and an empty mesh
    // list, while a text without faces gives false.
    bool ok;
    std::vector<ExpectedMesh> meshes;
    // Can exceed the sum over the meshes, because vertices that end up in no mesh still stay in
    // the loader's list.
    std::size_t loaderVertexCount;
};

// The loader's own lists hold the meshes one after the other: each mesh's vertices in
// order, and its indices shifted by the vertices of the meshes before it.
void expectLoaderListsFollowMeshes(const objl::MeshLoader& loader) {
    // The two positions advance separately. With two one-triangle meshes, the second mesh's
    // indices 0, 1, 2 must appear in the loader's list as 3, 4, 5.
    std::size_t offset = 0;
    std::size_t indexAt = 0;
    for (const objl::Mesh& mesh : loader.meshes) {
        // Checked before the loop reads the loader's list, which would otherwise run past its end.
        // A failed ASSERT leaves only this helper, so the calling loop goes on to its next case.
        ASSERT_LE(offset + mesh.vertices.size(), loader.vertices.size()) << mesh.name;
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            EXPECT_EQ(loader.vertices[offset + i], mesh.vertices[i]) << mesh.name << " " << i;
        }
        ASSERT_LE(indexAt + mesh.indices.size(), loader.indices.size()) << mesh.name;
        for (const std::uint32_t index : mesh.indices) {
            // Tested before the shift: an index beyond its own mesh would point into the vertices
            // of the next one.
            ASSERT_LT(index, mesh.vertices.size()) << mesh.name;
            EXPECT_EQ(loader.indices[indexAt++], index + offset) << mesh.name;
        }
        offset += mesh.vertices.size();
    }
    // Only the index list must be used up exactly. The vertex list may hold a rest that belongs to
    // no mesh, so its size is compared by the caller against the case's own count.
    EXPECT_EQ(indexAt, loader.indices.size());
}

TEST(ObjlMeshLoader, SkyRectangleFromItsTexts) {
    std::ostringstream progress;
    objl::MeshLoader loader(progress);
    EXPECT_TRUE(loader.loadFromText(objl_test::RectangleObj, objl_test::RectangleMtl));
    objl_test::expectSkyRectangle(loader);
}

TEST(ObjlMeshLoader, MeshesFromSmallTexts) {
    // Three rules explain the less obvious rows. A usemtl that closes a mesh gives the closed part
    // the suffix _2, and the faces after it keep the plain name. Material names go to meshes by
    // position, so "blue", written under object B but first in the text, lands on mesh A. A
    // quadrilateral yields the corners 0, 1, 3 and 1, 2, 3, which after a triangle's three
    // vertices become 3, 4, 6 and 4, 5, 6.
    const std::vector<LoadCase> cases = {
        {"one triangle", Square + "o A\nf 1 2 3\n", true, {{"A", {0, 1, 2}, 3, ""}}, 3},
        {"faces before the first object join it",
         Square + "f 1 2 3\no A\nf 1 3 4\n",
         true,
         {{"A", {0, 1, 2, 3, 4, 5}, 6, ""}},
         6},
        {"usemtl before any object closes a mesh named _2",
         "mtllib any.mtl\n" + Square + "f 1 2 3\nusemtl red\nf 1 3 4\n",
         true,
         {{"_2", {0, 1, 2}, 3, "red"}, {"", {0, 1, 2}, 3, ""}},
         6},
        {"two usemtl in one object",
         "mtllib any.mtl\n" + Square + "o A\nusemtl red\nf 1 2 3\nusemtl blue\nf 1 3 4\nf 1 2 4\n",
         true,
         {{"A_2", {0, 1, 2}, 3, "red"}, {"A", {0, 1, 2, 3, 4, 5}, 6, "blue"}},
         9},
        {"two objects",
         Square + "o A\nf 1 2 3\no B\nf 1 3 4\n",
         true,
         {{"A", {0, 1, 2}, 3, ""}, {"B", {0, 1, 2}, 3, ""}},
         6},
        {"a group renames an object without faces",
         Square + "o A\ng B\nf 1 2 3\n",
         true,
         {{"B", {0, 1, 2}, 3, ""}},
         3},
        {"group keyword after blanks",
         Square + " \tg B\nf 1 2 3\n",
         true,
         {{"B", {0, 1, 2}, 3, ""}},
         3},
        {"a first line starting with g is an unnamed group",
         Square + "gizmo\nf 1 2 3\n",
         true,
         {{"unnamed", {0, 1, 2}, 3, ""}},
         3},
        {"a later g line closes the mesh and names the next by its tail",
         Square + "o A\nf 1 2 3\ngizmo part\nf 1 3 4\n",
         true,
         {{"A", {0, 1, 2}, 3, ""}, {"part", {0, 1, 2}, 3, ""}},
         6},
        {"a g line on an empty object names it unnamed",
         Square + "o A\ngizmo part\nf 1 2 3\n",
         true,
         {{"unnamed", {0, 1, 2}, 3, ""}},
         3},
        {"quadrilateral after a triangle",
         Square + "o A\nf 1 2 3\nf 1 2 3 4\n",
         true,
         {{"A", {0, 1, 2, 3, 4, 6, 4, 5, 6}, 7, ""}},
         7},
        {"materials bind by position, not by object",
         "mtllib any.mtl\n" + Square + "o A\nf 1 2 3\no B\nusemtl blue\nf 1 3 4\n",
         true,
         {{"A", {0, 1, 2}, 3, "blue"}, {"B", {0, 1, 2}, 3, ""}},
         6},
        {"more material names than meshes",
         "mtllib any.mtl\n" + Square + "o A\nusemtl red\nf 1 2 3\nusemtl blue\nusemtl red\n",
         true,
         {{"A_2", {0, 1, 2}, 3, "red"}},
         3},
        {"unknown material name leaves the default",
         "mtllib any.mtl\n" + Square + "o A\nusemtl green\nf 1 2 3\n",
         true,
         {{"A", {0, 1, 2}, 3, ""}},
         3},
        {"usemtl without mtllib binds nothing",
         Square + "o A\nusemtl red\nf 1 2 3\n",
         true,
         {{"A", {0, 1, 2}, 3, ""}},
         3},
        {"a two-corner face adds vertices but no triangle", Square + "o A\nf 1 2\n", true, {}, 2},
        {"a two-corner face joins the next mesh",
         Square + "o A\nf 1 2\no B\nf 1 2 3\n",
         true,
         {{"B", {2, 3, 4}, 5, ""}},
         5},
        {"comments, s lines and unknown keywords are ignored",
         Square + "o A\n# f 1 2 3\ns 1\nfoo 1 2 3\n\nf 1 2 3\n",
         true,
         {{"A", {0, 1, 2}, 3, ""}},
         3},
        {"no faces", Square + "o A\nusemtl red\n", false, {}, 0},
        {"empty text", "", false, {}, 0},
    };
    for (const LoadCase& c : cases) {
        // Names the case in failures reported from the helper as well, whose own messages show
        // only the mesh name.
        SCOPED_TRACE(c.what);
        std::ostringstream progress;
        // A loader kept across cases would carry over materials, since a new load does not clear
        // them.
        objl::MeshLoader loader(progress);
        EXPECT_EQ(loader.loadFromText(c.obj, Colours), c.ok);
        // Must stop the test on a mismatch, because the loop below uses one index for both lists.
        ASSERT_EQ(loader.meshes.size(), c.meshes.size());
        for (std::size_t i = 0; i < c.meshes.size(); ++i) {
            const objl::Mesh& mesh = loader.meshes[i];
            EXPECT_EQ(mesh.name, c.meshes[i].name);
            EXPECT_EQ(mesh.indices, c.meshes[i].indices) << mesh.name;
            EXPECT_EQ(mesh.vertices.size(), c.meshes[i].vertexCount) << mesh.name;
            EXPECT_EQ(mesh.material.name, c.meshes[i].material) << mesh.name;
        }
        EXPECT_EQ(loader.vertices.size(), c.loaderVertexCount);
        expectLoaderListsFollowMeshes(loader);
    }
}

TEST(ObjlMeshLoader, BoundMaterialIsACopyOfTheReadOne) {
    std::ostringstream progress;
    objl::MeshLoader loader(progress);
    ASSERT_TRUE(
        loader.loadFromText("mtllib x\n" + Square + "o A\nusemtl blue\nf 1 2 3\n", Colours));
    ASSERT_EQ(loader.materials.size(), 2u);
    ASSERT_EQ(loader.meshes.size(), 1u);
    // Blue is the second newmtl of the text, hence entry 1; binding the first material read would
    // fail here.
    EXPECT_EQ(loader.meshes[0].material, loader.materials[1]);
    // The literal value guards against a comparison of two materials that are equal only because
    // neither received its colour.
    EXPECT_EQ(loader.meshes[0].material.Kd, v3(0, 0, 1));
}

TEST(ObjlMeshLoader, IndicesReachBackFromTheEnd) {
    // Four positions but only two texture coordinates and two normals, so counting back from the
    // end of the wrong list would pick another element or none.
    const std::string lists = Square + "vt 0.5 0.25\nvt 1 0\nvn 0 0 1\nvn 1 0 0\n";
    std::ostringstream progress;
    objl::MeshLoader forward(progress);
    objl::MeshLoader backward(progress);
    ASSERT_TRUE(forward.loadFromText(lists + "f 2/1/2 3/2/1 4/1/2\n", ""));
    // With four positions -3 means 2, -2 means 3 and -1 means 4; with two entries in the other
    // lists -2 means 1 and -1 means 2. The face is therefore the same as the forward one.
    ASSERT_TRUE(backward.loadFromText(lists + "f -3/-2/-1 -2/-1/-2 -1/-2/-1\n", ""));
    EXPECT_EQ(backward.vertices, forward.vertices);
    // Fixed values for three corners, since two loaders that are wrong in the same way would still
    // agree with each other.
    EXPECT_EQ(forward.vertices[0].position, v3(1, 0, 0));
    EXPECT_EQ(forward.vertices[2].texcoord, objl_test::v2(0.5f, 0.25f));
    EXPECT_EQ(forward.vertices[1].normal, v3(0, 0, 1));
}

// In the face line the first CR takes the second one with it, so "2\r\r 3" keeps its blank and
// reads as "2 3".
TEST(ObjlMeshLoader, CarriageReturnTakesTheNextCharacterWithIt) {
    std::ostringstream progress;
    objl::MeshLoader loader(progress);
    // "Pl\rXane" reads as "Plane", "1\rx 2" as "1 2"; a CR before the line end goes alone.
    ASSERT_TRUE(loader.loadFromText(
        "v 1\rx 2 3\r\nv 4 5 6\r\nv 7 8 9\r\no Pl\rXane\r\nf 1 2\r\r 3\r\n", ""));
    ASSERT_EQ(loader.meshes.size(), 1u);
    EXPECT_EQ(loader.meshes[0].name, "Plane");
    ASSERT_EQ(loader.vertices.size(), 3u);
    EXPECT_EQ(loader.vertices[0].position, v3(1, 2, 3));
    EXPECT_EQ(loader.vertices[2].position, v3(7, 8, 9));
}

TEST(ObjlMeshLoader, MissingAndBrokenNumbersReadAsZero) {
    std::ostringstream progress;
    objl::MeshLoader loader(progress);
    // A number that cannot be read still holds its place: in "v 2 x 3" the x becomes 0 and 3 stays
    // the third component. Components missing at the end become 0, down to a bare v that gives the
    // zero vector.
    ASSERT_TRUE(loader.loadFromText("v 1\nv 2 x 3\nv\nvt 7\nvn 0 1\nf 1/1/1 2/1/1 3/1/1\n", ""));
    ASSERT_EQ(loader.vertices.size(), 3u);
    EXPECT_EQ(loader.vertices[0].position, v3(1, 0, 0));
    EXPECT_EQ(loader.vertices[1].position, v3(2, 0, 3));
    EXPECT_EQ(loader.vertices[2].position, v3(0, 0, 0));
    EXPECT_EQ(loader.vertices[0].texcoord, objl_test::v2(7, 0));
    EXPECT_EQ(loader.vertices[0].normal, v3(0, 1, 0));
}

TEST(ObjlMeshLoader, ProgressLines) {
    std::ostringstream progress;
    objl::MeshLoader loader(progress);
    // The counter reaches 1 on the line after each object, group or usemtl line; the mesh
    // name must be set by then. Lines 1 to 6 come before any name.
    ASSERT_TRUE(
        loader.loadFromText("v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/1 3/1\nf 3 2 1\n"
                            "o A\nvn 0 0 1\nusemtl red\nf 1 2 3\n",
                            Colours));
    // Each progress line shows the counts before its text line is taken in. The first is written
    // at the vn line and still says normals 0. The second is written at the last f line: usemtl
    // has closed the mesh with its two triangles, and the new triangle is not counted yet. The
    // material name appears although no mtllib line supplied it.
    EXPECT_EQ(progress.str(),
              "\n"
              "\r- A\t| vertices > 3\t| texcoords > 1\t| normals > 0\t| triangles > 2"
              "\r- A\t| vertices > 3\t| texcoords > 1\t| normals > 1\t| triangles > 0"
              "\t| material: red"
              "\n");
}

TEST(ObjlMeshLoader, ProgressEveryThousandLines) {
    std::string obj = "o A\n";
    // 1001 is the smallest count that shows the second progress line: the first vertex line after
    // "o A" reports 0 vertices, and the one a thousand lines later reports 1000.
    for (int i = 0; i < 1001; ++i) {
        obj += "v 0 0 0\n";
    }
    std::ostringstream progress;
    objl::MeshLoader loader(progress);
    // Without a face the load fails, yet the progress written on the way remains.
    EXPECT_FALSE(loader.loadFromText(obj, ""));
    EXPECT_EQ(progress.str(),
              "\n"
              "\r- A\t| vertices > 0\t| texcoords > 0\t| normals > 0\t| triangles > 0"
              "\r- A\t| vertices > 1000\t| texcoords > 0\t| normals > 0\t| triangles > 0"
              "\n");
}

TEST(ObjlMeshLoader, LoaderWithoutAProgressStreamWritesNothing) {
    // Capturing starts before the loader exists, so output from its constructor would be caught
    // too.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        // The inner scope destroys the loader before the captured text is fetched, which brings
        // its destructor under the check.
        objl::MeshLoader loader;
        // The vertex line directly after "o A" is where a loader with a stream writes a progress
        // line, so this text would reveal a wrong default stream.
        EXPECT_TRUE(loader.loadFromText("o A\nv 0 0 0\nf 1 1 1\n", ""));
        EXPECT_EQ(loader.meshes.size(), 1u);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(ObjlMeshLoader, SecondLoadReplacesMeshesButAppendsMaterials) {
    std::ostringstream progress;
    objl::MeshLoader loader(progress);
    // Leaves six vertices, six indices and two materials behind, more than the next load produces,
    // so leftovers would show in the sizes below.
    ASSERT_TRUE(loader.loadFromText("mtllib a\n" + Square + "o A\nf 1 2 3\nf 1 3 4\n", Colours));
    ASSERT_TRUE(loader.loadFromText("mtllib a\nmtllib b\n" + Square + "o B\nf 2 3 4\n", Colours));
    ASSERT_EQ(loader.meshes.size(), 1u);
    EXPECT_EQ(loader.meshes[0].name, "B");
    EXPECT_EQ(loader.vertices.size(), 3u);
    // The numbering restarts at 0 instead of going on after the six vertices of the first load.
    EXPECT_EQ(loader.indices, (Indices{0, 1, 2}));
    // Two materials per mtllib line, three mtllib lines in all.
    EXPECT_EQ(loader.materials.size(), 6u);

    // A failed load clears the meshes and both combined lists as well; the materials alone survive
    // it.
    EXPECT_FALSE(loader.loadFromText("", Colours));
    EXPECT_TRUE(loader.meshes.empty());
    EXPECT_TRUE(loader.vertices.empty());
    EXPECT_TRUE(loader.indices.empty());
    EXPECT_EQ(loader.materials.size(), 6u);
}

}  // namespace
