/*
 * Loads meshes by resource id instead of by text. The first test uses the program's own rectangle
 * resources; others put small texts into the resource overlay or ask for an id that was never set.
 * The overlay is reached through static calls and shared between tests, so the fixture empties it
 * after each one.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/platform.h"
#include "render/objl/mesh_loader.h"
#include "resources/resource_ids.h"
#include "unit/objl_rectangle_check.h"

namespace {

using veltarion::platform::ResourceOverlay;

constexpr int TestObjId = 9141;
constexpr int TestMtlId = 9140;
constexpr int MissingId = 9999;

class ObjlResources : public testing::Test {
  protected:
    void TearDown() override { ResourceOverlay::clear(); }
    // Owned by the fixture, so it outlives the loaders, which are locals of the test bodies.
    std::ostringstream progress;
};

TEST_F(ObjlResources, SkyRectangleFromTheExecutable) {
    objl::MeshLoader loader(progress);
    EXPECT_TRUE(loader.loadFromResources(IDR_RECTANGLE_OBJ, IDR_RECTANGLE_MTL));
    objl_test::expectSkyRectangle(loader);
}

TEST_F(ObjlResources, EveryMtllibLineReadsTheMtlResourceItWasGiven) {
    ResourceOverlay::set("TEXTFILE", TestObjId,
                         "mtllib rectangle_object.mtl\r\nmtllib other.mtl\r\n"
                         "v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\no A\r\nusemtl green\r\nf 1 2 3\r\n");
    ResourceOverlay::set("TEXTFILE", TestMtlId, "newmtl green\r\nKd 0 1 0\r\n");
    objl::MeshLoader loader(progress);
    ASSERT_TRUE(loader.loadFromResources(TestObjId, TestMtlId));
    // The two mtllib lines name different files, yet each reads the one MTL resource passed in, so
    // the material green is stored twice.
    ASSERT_EQ(loader.materials.size(), 2u);
    ASSERT_EQ(loader.meshes.size(), 1u);
    EXPECT_EQ(loader.meshes[0].material.name, "green");
    EXPECT_EQ(loader.meshes[0].material.Kd, objl_test::v3(0, 1, 0));
}

TEST_F(ObjlResources, NoMtllibLineReadsNoMaterials) {
    ResourceOverlay::set("TEXTFILE", TestObjId, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    objl::MeshLoader loader(progress);
    EXPECT_TRUE(loader.loadFromResources(TestObjId, IDR_RECTANGLE_MTL));
    // Passing an MTL id is not enough; without a mtllib line it goes unread. The direct call below
    // reads the same resource and gets its material.
    EXPECT_TRUE(loader.materials.empty());
    EXPECT_TRUE(loader.loadMaterials(IDR_RECTANGLE_MTL));
    ASSERT_EQ(loader.materials.size(), 1u);
    EXPECT_EQ(loader.materials[0].name, "wire_198225087");
}

TEST_F(ObjlResources, MissingResourcesLoadNothing) {
    objl::MeshLoader loader(progress);
    // A missing OBJ resource makes the load fail, whereas loading a missing MTL resource below
    // reports success.
    EXPECT_FALSE(loader.loadFromResources(MissingId, MissingId));
    EXPECT_TRUE(loader.meshes.empty());
    // An absent MTL text still leaves its one default material.
    EXPECT_TRUE(loader.loadMaterials(MissingId));
    ASSERT_EQ(loader.materials.size(), 1u);
    EXPECT_EQ(loader.materials[0], objl::Material{});
}

}  // namespace
