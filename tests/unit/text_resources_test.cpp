#include "render/text_resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "resources/resource_ids.h"

namespace veltarion {
namespace {

using platform::ResourceOverlay;

constexpr int TestResourceId = 30001;
constexpr unsigned char Untouched = 0xA5;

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
// four terminating zeros must stay Untouched, which shows that the reader neither read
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
        if (c.present) ResourceOverlay::set("TEXTFILE", TestResourceId, c.text);
        std::vector<char> memory(static_cast<std::size_t>(c.capacity) + 4 + 32,
                                 static_cast<char>(Untouched));
        readTextResource(TestResourceId, memory.data(), c.capacity);

        EXPECT_EQ(std::string(memory.data(), c.expected.size()), c.expected);
        for (std::size_t i = c.expected.size(); i < c.expected.size() + 4; ++i) {
            EXPECT_EQ(memory[i], 0) << "terminator byte " << i;
        }
        for (std::size_t i = c.expected.size() + 4; i < memory.size(); ++i) {
            ASSERT_EQ(static_cast<unsigned char>(memory[i]), Untouched) << "byte " << i;
        }
    }
}

TEST_F(TextResourcesTest, ReadersUseOnlyTheLowSixteenBitsOfTheId) {
    ResourceOverlay::set("TEXTFILE", TestResourceId, "shader~");
    std::vector<char> buffer(TextResourceCapacity + 4, 'x');
    readTextResource(TestResourceId + 0x10000, buffer.data(), TextResourceCapacity);
    EXPECT_STREQ(buffer.data(), "shader");
    EXPECT_EQ(wholeTextResource(TestResourceId + 0x30000), "shader~");
    EXPECT_EQ(wholeTextResource(IDR_RECTANGLE_OBJ + 0x10000).size(), 551u);
}

TEST_F(TextResourcesTest, WholeTextKeepsEveryByteIncludingMarkerAndZeros) {
    const std::string text("v 1~2\0\r\n# end\r\n", 15);
    ResourceOverlay::set("TEXTFILE", TestResourceId, text);
    EXPECT_EQ(wholeTextResource(TestResourceId), text);
    EXPECT_EQ(wholeTextResource(TestResourceId).size(), 15u);
}

TEST_F(TextResourcesTest, MissingResourceGivesEmptyWholeText) {
    EXPECT_EQ(wholeTextResource(TestResourceId), "");
    EXPECT_EQ(wholeTextResource(0), "");
}

TEST_F(TextResourcesTest, OverlayWinsOverTheExecutableAndClearingRestoresIt) {
    ResourceOverlay::set("TEXTFILE", IDR_RECTANGLE_OBJ, "o Other\r\n");
    EXPECT_EQ(wholeTextResource(IDR_RECTANGLE_OBJ), "o Other\r\n");
    ResourceOverlay::clear();
    EXPECT_EQ(wholeTextResource(IDR_RECTANGLE_OBJ).size(), 551u);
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

// The bytes themselves are the generator's (tools/resources/generate.py --check guards them)
// and what the loader makes of them is checked with the mesh; here: the embedded texts are
// CR LF lines and the OBJ names the material that the MTL defines.
TEST_F(TextResourcesTest, ObjAndMtlAreCrLfTextsThatAgreeOnTheMaterial) {
    const std::vector<std::string> obj = crlfLines(wholeTextResource(IDR_RECTANGLE_OBJ));
    const std::vector<std::string> mtl = crlfLines(wholeTextResource(IDR_RECTANGLE_MTL));
    ASSERT_FALSE(obj.empty());
    ASSERT_FALSE(mtl.empty());
    auto valueOf = [](const std::vector<std::string>& lines, const std::string& keyword) {
        std::vector<std::string> values;
        for (const std::string& line : lines)
            if (line.rfind(keyword + " ", 0) == 0)
                values.push_back(line.substr(keyword.size() + 1));
        return values;
    };
    EXPECT_EQ(valueOf(obj, "mtllib"), std::vector<std::string>{"rectangle_object.mtl"});
    const std::vector<std::string> used = valueOf(obj, "usemtl");
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(valueOf(mtl, "newmtl"), used);
    EXPECT_EQ(valueOf(obj, "v").size(), 4u);
    EXPECT_EQ(valueOf(obj, "f").size(), 2u);
}

}  // namespace
}  // namespace veltarion
