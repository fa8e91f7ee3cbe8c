/*
 * Checks the small text functions for OBJ and MTL lines, mostly through tables of inputs and
 * expected results. They take a line apart into keyword and tail, split it on a separator, trim
 * its end, read numbers and look up list elements by OBJ index. Bad input is part of the contract:
 * it gives zeros, limits or default elements instead of errors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "render/objl/obj_index.h"
#include "render/objl/text_operations.h"

namespace {

using Strings = std::vector<std::string>;

// The tail loses the blanks at both ends but keeps those inside, so "usemtl a  b" gives "a  b"
// with both spaces.
struct TokenCase {
    std::string line;
    std::string token;
    std::string tail;
};

TEST(ObjlTextOperations, LeadingTokenAndLineTail) {
    const std::vector<TokenCase> cases = {
        {"", "", ""},
        {"   \t ", "", ""},
        {"v", "v", ""},
        {"v   ", "v", ""},
        {"v  -1.0000 1.0000 0.0000", "v", "-1.0000 1.0000 0.0000"},
        {"\t Kd 0.1 0.2 0.3 \t", "Kd", "0.1 0.2 0.3"},
        {"f 1/1/1 2/2/1 3/3/1 ", "f", "1/1/1 2/2/1 3/3/1"},
        {"usemtl a  b", "usemtl", "a  b"},
        // CR is not blank: it stays in the token or the tail.
        {"newmtl wire\r", "newmtl", "wire\r"},
        {"d\r", "d\r", ""},
        {"\tNs 32\r", "Ns", "32\r"},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE("line: \"" + c.line + "\"");
        EXPECT_EQ(objl::leadingToken(c.line), c.token);
        EXPECT_EQ(objl::lineTail(c.line), c.tail);
    }
}

// An empty part between separators is kept, so in "1//3" the 3 stays in third place. A separator
// at the very end adds no part: "a/" gives only "a".
struct SplitCase {
    std::string text;
    std::string separator;
    Strings parts;
};

TEST(ObjlTextOperations, SplitOn) {
    const std::vector<SplitCase> cases = {
        {"", " ", {}},
        {"a b", " ", {"a", "b"}},
        {"a", " ", {"a"}},
        {"1//3", "/", {"1", "", "3"}},
        {"1/2/3", "/", {"1", "2", "3"}},
        {"/a", "/", {"", "a"}},
        {"a/", "/", {"a"}},
        {"a  b", " ", {"a", "", "b"}},
        {"//", "/", {"", ""}},
        {"ab--cd", "--", {"ab", "cd"}},
        // With nothing accumulated the separator is not skipped as a whole.
        {"--ab", "--", {"", "-ab"}},
        {"abc-", "--", {"abc-"}},
        {"x", "--", {"x"}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE("text: \"" + c.text + "\" on \"" + c.separator + "\"");
        EXPECT_EQ(objl::splitOn(c.text, c.separator), c.parts);
    }
}

TEST(ObjlTextOperations, TrimLineEnd) {
    // Only trailing CR and LF go; a CR inside the text or a blank before the line end stays. A
    // text made up of nothing but line-end characters comes back unchanged, as "\r\n" does.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"wire_198225087\r", "wire_198225087"},
        {"name\r\n\r\n", "name"},
        {"a\rb\r", "a\rb"},
        {"plain", "plain"},
        {"tail \r", "tail "},
        {"\r\n", "\r\n"},
        {"\r", "\r"},
        {"", ""},
    };
    for (const auto& [text, trimmed] : cases) {
        // The size is printed because CR and LF are hard to see in a failure message.
        EXPECT_EQ(objl::trimLineEnd(text), trimmed) << "text of " << text.size() << " bytes";
    }
}

TEST(ObjlTextOperations, NumbersReadTheirLeadingPartAndNeverThrow) {
    EXPECT_EQ(objl::leadingFloat("0.3412\r"), 0.3412f);
    EXPECT_EQ(objl::leadingFloat("-1.0000"), -1.0f);
    EXPECT_EQ(objl::leadingFloat("  2.5abc"), 2.5f);
    EXPECT_EQ(objl::leadingFloat("1e3"), 1000.0f);
    EXPECT_EQ(objl::leadingFloat(""), 0.0f);
    EXPECT_EQ(objl::leadingFloat("abc"), 0.0f);
    // Too large a float becomes infinity, while the integer readers below stop at the limits of
    // their type.
    EXPECT_TRUE(std::isinf(objl::leadingFloat("1e999")));

    EXPECT_EQ(objl::leadingInteger("2\r"), 2);
    EXPECT_EQ(objl::leadingInteger("-1"), -1);
    EXPECT_EQ(objl::leadingInteger("+7x"), 7);
    EXPECT_EQ(objl::leadingInteger("x7"), 0);
    EXPECT_EQ(objl::leadingInteger(""), 0);
    EXPECT_EQ(objl::leadingInteger("99999999999999999999999"),
              std::numeric_limits<std::int64_t>::max());
    // 99999999999 fits into 64 bits but not into 32, so this checks the narrower limit rather than
    // a cut-off of the upper bits.
    EXPECT_EQ(objl::leadingInteger32("99999999999"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(objl::leadingInteger32("-99999999999"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(objl::leadingInteger32("2"), 2);
}

TEST(ObjlTextOperations, ElementByObjIndexCountsFromOneAndFromTheEnd) {
    // No element is 0, so the default value 0 in the table below can only mean that nothing was
    // found.
    const std::vector<int> list = {10, 20, 30};
    // For three elements the valid indices are 1 to 3 and -1 to -3. The 64-bit extremes are
    // included because turning them into a position must not wrap round into the list.
    const std::vector<std::pair<std::string, int>> cases = {
        {"1", 10},
        {"3", 30},
        {"-1", 30},
        {"-3", 10},
        {"2/", 20},
        {" 2", 20},
        // Outside the list or no number at all: the default element.
        {"0", 0},
        {"4", 0},
        {"-4", 0},
        {"", 0},
        {"x", 0},
        {"9223372036854775807", 0},
        {"-9223372036854775808", 0},
        {"99999999999999999999", 0},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(objl::elementByObjIndex(list, text), expected) << "index \"" << text << "\"";
    }
    // In an empty list even -1, otherwise the last element, finds nothing.
    EXPECT_EQ(objl::elementByObjIndex(std::vector<int>{}, "1"), 0);
    EXPECT_EQ(objl::elementByObjIndex(std::vector<int>{}, "-1"), 0);
}

}  // namespace
