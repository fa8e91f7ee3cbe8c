/*
 * Checks the wording and line structure of the notice in both encodings, the shape of the web
 * address, and the conversion from font cell height to em size. The notice tests look for key
 * fragments, not the full text, so rewording around them does not break them.
 */
#include "about/about_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace veltarion::about {
namespace {

// Always returns at least one piece: empty text gives one empty string, and a trailing CRLF adds
// an empty last piece, which the line count below would catch.
std::vector<std::string> splitAtCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

class NoticeText : public testing::TestWithParam<TextEncoding> {};

TEST_P(NoticeText, HasRightsSiteAndContactLinesSeparatedByCrLf) {
    const std::string notice = noticeText(GetParam());
    const std::vector<std::string> lines = splitAtCrLf(notice);
    // ASSERT, because the indexing below needs all three lines to exist.
    ASSERT_EQ(lines.size(), 3u) << notice;
    for (const std::string& line : lines) {
        EXPECT_FALSE(line.empty());
        // Pairs were removed by the split, so this finds a lone CR or LF.
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "stray line end in " << line;
    }
    EXPECT_NE(lines[0].find("Copyright"), std::string::npos);
    EXPECT_NE(lines[0].find("2019-2026"), std::string::npos);
    EXPECT_NE(lines[0].find("Orvanta"), std::string::npos);
    EXPECT_NE(lines[1].find("screensavers"), std::string::npos);
    EXPECT_NE(lines[1].find("orvanta.com"), std::string::npos);
    EXPECT_NE(lines[2].find('@'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Encodings, NoticeText,
                         testing::Values(TextEncoding::Ansi, TextEncoding::Utf8));

TEST(NoticeText, AnsiFormIsPureAsciiAndUtf8FormCarriesTheCopyrightSign) {
    // Read as unsigned char: where char is signed, a byte such as 0xC2 would be negative and pass
    // the comparison.
    for (unsigned char byte : noticeText(TextEncoding::Ansi)) EXPECT_LT(byte, 0x80u);
    EXPECT_NE(noticeText(TextEncoding::Ansi).find("Copyright (c) "), std::string::npos);
    EXPECT_NE(noticeText(TextEncoding::Utf8).find("Copyright \xC2\xA9 "), std::string::npos);
}

TEST(WebAddress, IsTheMakersSecureSiteWithTheAboutSource) {
    const std::string_view address = WebAddress;
    EXPECT_TRUE(address.starts_with("https://"));
    EXPECT_TRUE(address.ends_with("/?utm_source=About"));
    const std::string_view host = address.substr(8, address.size() - 8 - 18);
    EXPECT_NE(host.find("orvanta"), std::string_view::npos);
    EXPECT_EQ(host.find('/'), std::string_view::npos);
}

// The ratio is 2048 / 2288, so 14.32 matches a cell height of 16 and 16.11 one of 18.
TEST(ArialEmSize, ScalesTheCellHeightByTheFaceMetrics) {
    EXPECT_NEAR(arialEmPixelsForCellHeight(2288), 2048.0, 1e-9);
    EXPECT_NEAR(arialEmPixelsForCellHeight(TextFont.height), 14.32, 0.01);
    EXPECT_NEAR(arialEmPixelsForCellHeight(TitleFont.height), 16.11, 0.01);
}

}  // namespace
}  // namespace veltarion::about
