#include "render/text_resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace veltarion {
namespace {

using platform::ResourceOverlay;

constexpr int objResourceId = 141;
constexpr int mtlResourceId = 140;
constexpr int testResourceId = 30001;
constexpr unsigned char untouched = 0xA5;

class TextResourcesTest : public ::testing::Test {
  protected:
    void TearDown() override { ResourceOverlay::clear(); }
};

struct MarkerCase {
    const char* name;
    std::string text;  // the resource's bytes; empty name below means "no resource"
    bool present;
    int capacity;
    std::string expected;
};

// The buffer is capacity + 4 bytes inside a larger, pre-filled array: everything after the
// four terminating zeros must stay untouched, which shows that the reader neither read
// past the resource (it would have copied more) nor wrote past capacity + 4.
TEST_F(TextResourcesTest, ReadTextResourceCopiesUpToMarkerAndTerminates) {
    const std::vector<MarkerCase> cases = {
        {"marker in the middle", "abc~def", true, 64, "abc"},
        {"marker first", "~abc", true, 64, ""},
        {"only the marker", "~", true, 64, ""},
        {"no marker: stops at end of resource", "abcdef", true, 64, "abcdef"},
        {"empty resource", "", true, 64, ""},
        {"longer than capacity", "abcdefgh~ij", true, 4, "abcd"},
        {"no marker, longer than capacity", "abcdefgh", true, 5, "abcde"},
        {"marker right at capacity", "abcd~", true, 4, "abcd"},
        {"zero byte is copied like any other", std::string("ab\0cd~x", 7), true, 64,
         std::string("ab\0cd", 5)},
        {"missing resource", "", false, 64, ""},
        {"zero capacity", "abc~", true, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResourceOverlay::clear();
        if (c.present) ResourceOverlay::set("TEXTFILE", testResourceId, c.text);
        std::vector<char> memory(static_cast<std::size_t>(c.capacity) + 4 + 32,
                                 static_cast<char>(untouched));
        readTextResource(testResourceId, memory.data(), c.capacity);

        EXPECT_EQ(std::string(memory.data(), c.expected.size()), c.expected);
        for (std::size_t i = c.expected.size(); i < c.expected.size() + 4; ++i) {
            EXPECT_EQ(memory[i], 0) << "terminator byte " << i;
        }
        for (std::size_t i = c.expected.size() + 4; i < memory.size(); ++i) {
            ASSERT_EQ(static_cast<unsigned char>(memory[i]), untouched) << "byte " << i;
        }
    }
}

TEST_F(TextResourcesTest, ReadersUseOnlyTheLowSixteenBitsOfTheId) {
    ResourceOverlay::set("TEXTFILE", testResourceId, "shader~");
    std::vector<char> buffer(TextResourceCapacity + 4, 'x');
    readTextResource(testResourceId + 0x10000, buffer.data(), TextResourceCapacity);
    EXPECT_STREQ(buffer.data(), "shader");
    EXPECT_EQ(wholeTextResource(testResourceId + 0x30000), "shader~");
    EXPECT_EQ(wholeTextResource(objResourceId + 0x10000).size(), 551u);
}

TEST_F(TextResourcesTest, WholeTextKeepsEveryByteIncludingMarkerAndZeros) {
    const std::string text("v 1~2\0\r\n# end\r\n", 15);
    ResourceOverlay::set("TEXTFILE", testResourceId, text);
    EXPECT_EQ(wholeTextResource(testResourceId), text);
    EXPECT_EQ(wholeTextResource(testResourceId).size(), 15u);
}

TEST_F(TextResourcesTest, MissingResourceGivesEmptyWholeText) {
    EXPECT_EQ(wholeTextResource(testResourceId), "");
    EXPECT_EQ(wholeTextResource(0), "");
}

TEST_F(TextResourcesTest, OverlayWinsOverTheExecutableAndClearingRestoresIt) {
    ResourceOverlay::set("TEXTFILE", objResourceId, "o Other\r\n");
    EXPECT_EQ(wholeTextResource(objResourceId), "o Other\r\n");
    ResourceOverlay::clear();
    EXPECT_EQ(wholeTextResource(objResourceId).size(), 551u);
}

// Splits at CR LF; fails the test on a bare LF or CR, or a last line without CR LF.
std::vector<std::string> crlfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "last line without CR LF";
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "stray CR or LF: " << line;
        lines.push_back(line);
        start = end + 2;
    }
    return lines;
}

TEST_F(TextResourcesTest, ObjTextIsTheRectangleByteForByte) {
    const std::string obj = wholeTextResource(objResourceId);
    ASSERT_EQ(obj.size(), 551u);
    EXPECT_EQ(std::count(obj.begin(), obj.end(), '\r'), 30);
    const std::vector<std::string> expected = {
        "",
        "mtllib rectangle_object.mtl",
        "",
        "#",
        "# object Plane001",
        "#",
        "",
        "v  -1.0000 1.0000 0.0000",
        "v  -1.0000 -1.0000 -0.0000",
        "v  1.0000 1.0000 0.0000",
        "v  1.0000 -1.0000 -0.0000",
        "# 4 vertices",
        "",
        "vn 0.0000 -0.0000 1.0000",
        "# 1 vertex normals",
        "",
        "vt 0.0000 1.0000 0.0000",
        "vt 0.0000 0.0000 0.0000",
        "vt 1.0000 1.0000 0.0000",
        "vt 1.0000 0.0000 0.0000",
        "# 4 texture coords",
        "",
        "o Plane001",
        "g Plane001",
        "usemtl wire_198225087",
        "f 1/1/1 2/2/1 3/3/1 ",
        "f 4/4/1 3/3/1 2/2/1 ",
        "# 2 faces",
    };
    const std::vector<std::string> lines = crlfLines(obj);
    ASSERT_EQ(lines.size(), 30u);
    // Lines 1 and 2: the exporter's banner and creation date, both comments.
    EXPECT_EQ(lines[0].rfind("# ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("# ", 0), 0u) << lines[1];
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()), expected);
}

TEST_F(TextResourcesTest, MtlTextIsTheMaterialByteForByte) {
    const std::vector<std::string> lines = crlfLines(wholeTextResource(mtlResourceId));
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0].rfind("# ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("# ", 0), 0u) << lines[1];
    const std::vector<std::string> expected = {
        "",
        "newmtl wire_198225087",
        "\tNs 32",
        "\td 1",
        "\tTr 0",
        "\tTf 1 1 1",
        "\tillum 2",
        "\tKa 0.7765 0.8824 0.3412",
        "\tKd 0.7765 0.8824 0.3412",
        "\tKs 0.3500 0.3500 0.3500",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()), expected);
}

}  // namespace
}  // namespace veltarion
