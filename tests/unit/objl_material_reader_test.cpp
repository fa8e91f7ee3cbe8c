/*
 * Checks how MTL text becomes a list of Material values in objl::MeshLoader. Most cases go through
 * materialsOf, which reads one text with a loader of its own, and compare the result with a
 * material that withChange builds from the defaults. An expected value names just the fields the
 * text should set, so a line that must be skipped is checked by the field it leaves at its
 * default. The last test keeps one loader across two reads to see the list grow.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "render/objl/mesh_loader.h"
#include "unit/objl_sample_texts.h"
#include "unit/objl_test_support.h"

namespace {

using objl::Material;
using objl_test::v3;

// A new loader for each call keeps one case's materials out of the next. Loading must report
// success for every text passed here, even an empty or malformed one; a failure is noted but the
// list is still returned.
std::vector<Material> materialsOf(const std::string& mtl) {
    objl::MeshLoader loader;
    EXPECT_TRUE(loader.loadMaterialsFromText(mtl));
    return loader.materials;
}

// Applies the change to a default Material, so any field the lambda leaves out is expected at its
// default.
Material withChange(const std::function<void(Material&)>& change) {
    Material material;
    change(material);
    return material;
}

TEST(ObjlMaterialReader, SkyRectangleMaterial) {
    const std::vector<Material> materials = materialsOf(objl_test::RectangleMtl);
    ASSERT_EQ(materials.size(), 1u);
    const Material expected = withChange([](Material& m) {
        m.name = "wire_198225087";
        m.Ns = 32;
        m.d = 1;
        m.illum = 2;
        m.Ka = v3(0.7765f, 0.8824f, 0.3412f);
        m.Kd = v3(0.7765f, 0.8824f, 0.3412f);
        m.Ks = v3(0.35f, 0.35f, 0.35f);
    });
    EXPECT_EQ(materials[0], expected);
}

struct MaterialCase {
    std::string what;
    std::string mtl;
    Material expected;
};

// Each row must give exactly one material, also when the text has no newmtl line. The newmtl rows
// turn on line length: "newmtl" has six characters and "newmtl " seven, both giving the name
// "none", while "newmtl a" has eight and gives "a".
TEST(ObjlMaterialReader, SingleMaterialRules) {
    const std::vector<MaterialCase> cases = {
        {"empty text gives one default material", "", Material{}},
        {"no newmtl line still keeps the fields", "Kd 1 2 3\n",
         withChange([](Material& m) { m.Kd = v3(1, 2, 3); })},
        {"Kd with two numbers is skipped", "newmtl abc\nKd 1 2\n",
         withChange([](Material& m) { m.name = "abc"; })},
        {"Kd with four numbers is skipped", "newmtl abc\nKd 1 2 3 4\n",
         withChange([](Material& m) { m.name = "abc"; })},
        // The CR rides on the last number and is ignored by the conversion; behind a blank
        // it becomes a fourth element.
        {"colours with CR LF", "newmtl abc\r\nKa 1 2 3\r\nKs 4 5 6 \r\n",
         withChange([](Material& m) {
             m.name = "abc";
             // Ks is left out on purpose: "4 5 6 " followed by the CR splits into four elements,
             // so the line is skipped just as a Kd with four numbers is.
             m.Ka = v3(1, 2, 3);
         })},
        {"seven characters name nothing", "newmtl \n",
         withChange([](Material& m) { m.name = "none"; })},
        {"six characters name nothing", "newmtl\n",
         withChange([](Material& m) { m.name = "none"; })},
        // The CR is part of the keyword here, so this is no newmtl line at all.
        {"newmtl glued to its CR", "newmtl\r\n", Material{}},
        {"eight characters carry a name", "newmtl a\n",
         withChange([](Material& m) { m.name = "a"; })},
        {"a name of CR alone is kept", "newmtl \r\n",
         withChange([](Material& m) { m.name = "\r"; })},
        {"scalars and their CR", "Ns 12.5\r\nNi 1.45\r\nd 0.25\r\nillum 3\r\n",
         withChange([](Material& m) {
             m.Ns = 12.5f;
             m.Ni = 1.45f;
             m.d = 0.25f;
             m.illum = 3;
         })},
        {"broken scalars read their leading number", "Ns abc\nd .5x\nillum 7.9\n",
         withChange([](Material& m) {
             // Ns is not listed because "abc" has no leading number and leaves it at 0. ".5x"
             // reads as 0.5, and 7.9 loses its fraction to become 7.
             m.d = 0.5f;
             m.illum = 7;
         })},
        // Texture names keep everything up to the last non-blank, CR included.
        {"texture maps",
         "map_Ka a.png\nmap_Kd b c.png\r\nmap_Ks c.png\nmap_Ns d.png\nmap_d e.png\n",
         withChange([](Material& m) {
             m.map_Ka = "a.png";
             // The blank inside the name survives, and so does the CR, which does not count as a
             // trailing blank.
             m.map_Kd = "b c.png\r";
             m.map_Ks = "c.png";
             m.map_Ns = "d.png";
             m.map_d = "e.png";
         })},
        {"map_Bump", "map_Bump n1.png\n", withChange([](Material& m) { m.map_bump = "n1.png"; })},
        {"map_bump", "map_bump n2.png\n", withChange([](Material& m) { m.map_bump = "n2.png"; })},
        {"bump", "\tbump n3.png\n", withChange([](Material& m) { m.map_bump = "n3.png"; })},
        {"the last bump line wins", "bump n3.png\nmap_Bump n1.png\n",
         withChange([](Material& m) { m.map_bump = "n1.png"; })},
        {"unknown keywords and near misses are ignored",
         "Tr 0.5\nTf 1 1 1\nmap_KD x.png\nKdx 1 2 3\nBump y.png\n# Kd 1 1 1\n", Material{}},
    };
    for (const MaterialCase& c : cases) {
        // A wrong count ends the whole test at that row, since materials[0] might not exist; a
        // wrong field is reported and the remaining rows still run.
        const std::vector<Material> materials = materialsOf(c.mtl);
        ASSERT_EQ(materials.size(), 1u) << c.what;
        EXPECT_EQ(materials[0], c.expected) << c.what;
    }
}

TEST(ObjlMaterialReader, EachNewmtlStartsAFreshMaterial) {
    // The leading Ni line does not produce a material of its own: the first newmtl names the one
    // already begun, and the second starts another, so the count is two and not three.
    const std::vector<Material> materials =
        materialsOf("Ni 3\nnewmtl first\nKd 1 1 1\nNs 4\nnewmtl second\nKs 2 2 2\n");
    ASSERT_EQ(materials.size(), 2u);
    // Fields read before the first newmtl belong to the first material.
    EXPECT_EQ(materials[0].name, "first");
    EXPECT_EQ(materials[0].Ni, 3.0f);
    EXPECT_EQ(materials[0].Kd, v3(1, 1, 1));
    EXPECT_EQ(materials[0].Ns, 4.0f);
    EXPECT_EQ(materials[1].name, "second");
    // The first material set Kd, Ns and Ni to 1 1 1, 4 and 3; zeros here show that none of them
    // carried over.
    EXPECT_EQ(materials[1].Kd, v3(0, 0, 0));
    EXPECT_EQ(materials[1].Ns, 0.0f);
    EXPECT_EQ(materials[1].Ni, 0.0f);
    EXPECT_EQ(materials[1].Ks, v3(2, 2, 2));
}

TEST(ObjlMaterialReader, AppendsOnEveryRead) {
    std::ostringstream progress;
    objl::MeshLoader loader(progress);
    EXPECT_TRUE(loader.loadMaterialsFromText("newmtl one\n"));
    // The second read adds two materials behind the one already there, 1 + 2 = 3, and "one" stays
    // at index 0. A caller that wants just the new materials needs a new loader or must clear the
    // list.
    EXPECT_TRUE(loader.loadMaterialsFromText("newmtl two\nnewmtl three\n"));
    ASSERT_EQ(loader.materials.size(), 3u);
    EXPECT_EQ(loader.materials[0].name, "one");
    EXPECT_EQ(loader.materials[2].name, "three");
}

}  // namespace
