/*
 * Builds small BMP files in memory, decodes them and compares the result byte by byte. Each pixel
 * encodes its own column and row, so a swapped row, a skipped pixel or a misread padding byte
 * shows up as a wrong value. The rejection tests start from a file that decodes and then overwrite
 * a header field or cut bytes off, expecting an empty optional back. The last test goes through
 * loadBitmapPixels and the static ResourceOverlay, whose contents outlast a test unless cleared.
 */
#include "platform/bmp_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace veltarion::platform {
namespace {

using Bytes = std::vector<unsigned char>;

// Stores the low 16 bits, low byte first as BMP fields require: 24 becomes the bytes 24, 0. The
// buffer must already reach past at + 1, since operator[] does not check.
void putU16(Bytes& out, std::size_t at, std::uint32_t value) {
    out[at] = static_cast<unsigned char>(value);
    out[at + 1] = static_cast<unsigned char>(value >> 8);
}

void putU32(Bytes& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

// A BMP file of width x height at 24 or 32 bpp; `height` negative makes it top-down.
// Pixel (x, row) of stored row `row` gets bytes (x, row, 100 + x + row[, 200 + x]).
Bytes makeBmpFile(int width, int height, int bitsPerPixel, std::uint32_t compression = 0) {
    const int rows = height < 0 ? -height : height;
    const int bytesPerPixel = bitsPerPixel / 8;
    // Rows are padded to a multiple of four bytes: 3 pixels at 24 bpp give (9 + 3) / 4 * 4 = 12,
    // while 2 pixels at 32 bpp stay at 8.
    const std::size_t stride = (static_cast<std::size_t>(width) * bytesPerPixel + 3) / 4 * 4;
    // The zero fill supplies the row padding and every header field not set below.
    Bytes out(14 + 40 + stride * rows, 0);
    out[0] = 'B';
    out[1] = 'M';
    putU32(out, 2, static_cast<std::uint32_t>(out.size()));
    // Pixels start right after the 14-byte file header and the 40-byte info header, hence 54.
    putU32(out, 10, 54);
    putU32(out, 14, 40);
    putU32(out, 18, static_cast<std::uint32_t>(width));
    // The cast keeps the two's complement bits, so -3 is stored as 0xFFFFFFFD and reads back as a
    // negative height.
    putU32(out, 22, static_cast<std::uint32_t>(height));
    putU16(out, 26, 1);
    putU16(out, 28, static_cast<std::uint32_t>(bitsPerPixel));
    putU32(out, 30, compression);
    for (int row = 0; row < rows; ++row) {
        for (int x = 0; x < width; ++x) {
            unsigned char* p =
                &out[54 + row * stride + static_cast<std::size_t>(x) * bytesPerPixel];
            p[0] = static_cast<unsigned char>(x);
            p[1] = static_cast<unsigned char>(row);
            p[2] = static_cast<unsigned char>(100 + x + row);
            if (bytesPerPixel == 4) p[3] = static_cast<unsigned char>(200 + x);
        }
    }
    return out;
}

std::optional<BitmapPixels> decode(const Bytes& bytes) {
    return decodeBmp(bytes.data(), bytes.size());
}

TEST(BmpReader, Reads24BitRowsWithPaddingAndZeroFourthByte) {
    // Width 3 at 24 bpp: 9 pixel bytes per row, padded to 12.
    auto pixels = decode(makeBmpFile(3, 2, 24));
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 3);
    EXPECT_EQ(pixels->height, 2);
    // The output holds four bytes per pixel and no padding. The ASSERT stops the test here on a
    // wrong size, before the loop could index past the end.
    ASSERT_EQ(pixels->bgra.size(), 3u * 2u * 4u);
    for (int row = 0; row < 2; ++row) {
        for (int x = 0; x < 3; ++x) {
            const std::uint8_t* p = &pixels->bgra[static_cast<std::size_t>(row * 3 + x) * 4];
            EXPECT_EQ(p[0], x);
            EXPECT_EQ(p[1], row);
            EXPECT_EQ(p[2], 100 + x + row);
            EXPECT_EQ(p[3], 0);
        }
    }
}

TEST(BmpReader, Reads32BitPixelsAsStoredIncludingFourthByte) {
    auto pixels = decode(makeBmpFile(2, 3, 32));
    ASSERT_TRUE(pixels);
    const std::vector<std::uint8_t> expected = {
        0, 0, 100, 200, 1, 0, 101, 201,  // stored row 0
        0, 1, 101, 200, 1, 1, 102, 201,  // stored row 1
        0, 2, 102, 200, 1, 2, 103, 201,  // stored row 2
    };
    EXPECT_EQ(pixels->bgra, expected);
}

// Both files hold identical pixel bytes in the same stored order and differ only in the sign of
// the height. Output row 0 of the top-down file must therefore equal row 2 of the other, and its
// height is reported as 3, not -3.
TEST(BmpReader, TopDownFileComesBackInBottomUpOrder) {
    auto bottomUp = decode(makeBmpFile(2, 3, 32));
    auto topDown = decode(makeBmpFile(2, -3, 32));
    ASSERT_TRUE(bottomUp && topDown);
    EXPECT_EQ(topDown->height, 3);
    // The top-down file's first stored row is the picture's top, so it lands last.
    for (int row = 0; row < 3; ++row) {
        for (int byte = 0; byte < 8; ++byte) {
            EXPECT_EQ(topDown->bgra[static_cast<std::size_t>(row * 8 + byte)],
                      bottomUp->bgra[static_cast<std::size_t>((2 - row) * 8 + byte)]);
        }
    }
}

TEST(BmpReader, PackedDibWithoutFileHeaderGivesTheSamePixels) {
    const Bytes file = makeBmpFile(5, 4, 24);
    // Without the first 14 bytes there is no stored pixel offset, so the reader has to find the
    // pixels from the info header.
    const Bytes dib(file.begin() + 14, file.end());
    auto fromFile = decode(file);
    auto fromDib = decode(dib);
    ASSERT_TRUE(fromFile && fromDib);
    EXPECT_EQ(fromDib->bgra, fromFile->bgra);
    auto format = readBmpFormat(dib.data(), dib.size());
    ASSERT_TRUE(format);
    EXPECT_EQ(format->width, 5);
    EXPECT_EQ(format->height, 4);
    EXPECT_EQ(format->bitsPerPixel, 24);
}

TEST(BmpReader, FormatIsReadForDepthsItDoesNotDecode) {
    Bytes eightBit = makeBmpFile(4, 4, 24);
    // Only the depth field changes. The 48 pixel bytes exceed the 16 that 4 x 4 one-byte pixels
    // take.
    putU16(eightBit, 28, 8);
    auto format = readBmpFormat(eightBit.data(), eightBit.size());
    ASSERT_TRUE(format);
    EXPECT_EQ(format->bitsPerPixel, 8);
    EXPECT_TRUE(format->uncompressed);
    EXPECT_FALSE(decode(eightBit));
}

TEST(BmpReader, RejectsMalformedHeadersAndShortData) {
    struct Case {
        const char* name;
        std::size_t at;  // offset of the field to overwrite; 0 = none
        int width;       // 16 or 32 bits wide field below
        std::uint32_t value;
    };
    // Each entry spoils one field of an otherwise valid 8 x 8, 32 bpp file with 256 pixel bytes.
    // Width 9 needs 36 * 8 = 288 bytes and so no longer fits, while 0x80000000 is the height whose
    // negation overflows a 32-bit int.
    const std::vector<Case> cases = {
        {"zero width", 18, 32, 0},
        {"negative width", 18, 32, 0xFFFFFFFFu},
        {"zero height", 22, 32, 0},
        {"absurd width", 18, 32, 0x7FFFFFFFu},
        {"absurd height", 22, 32, 0x7FFFFFFFu},
        {"most negative height", 22, 32, 0x80000000u},
        {"two planes", 26, 16, 2},
        {"RLE compression", 30, 32, 1},
        {"bit-field compression", 30, 32, 3},
        {"16 bits per pixel", 28, 16, 16},
        {"header size too small", 14, 32, 12},
        {"header size past the end", 14, 32, 0xFFFFFFF0u},
        {"pixel offset past the end", 10, 32, 100000},
        {"pixel offset inside the header", 10, 32, 20},
        {"rows do not fit", 18, 32, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = makeBmpFile(8, 8, 32);
        if (c.width == 16) {
            putU16(bytes, c.at, c.value);
        } else {
            putU32(bytes, c.at, c.value);
        }
        EXPECT_FALSE(decode(bytes));
    }
    // The size claims data is there, so the null pointer itself has to be checked.
    EXPECT_FALSE(decodeBmp(nullptr, 100));
    const Bytes garbage = {'B', 'M', 1, 2, 3};
    EXPECT_FALSE(decode(garbage));
}

// Every prefix of a valid file is refused; run under AddressSanitizer, this also shows
// that no check reads beyond the given size.
TEST(BmpReader, EveryTruncationIsRefused) {
    for (int bits : {24, 32}) {
        const Bytes full = makeBmpFile(7, 5, bits);
        ASSERT_TRUE(decode(full));
        for (std::size_t size = 0; size < full.size(); ++size) {
            // Copying into a vector of exactly this size puts the allocation's end at the cut,
            // where an overread can be noticed. At 24 bpp a row is 21 bytes padded to 24, so the
            // longest prefix lacks only a padding byte and must still be refused.
            const Bytes prefix(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(size));
            EXPECT_FALSE(decodeBmp(prefix.data(), prefix.size())) << bits << " bpp, " << size;
        }
    }
}

class BitmapOverlayTest : public ::testing::Test {
  protected:
    // Runs even when an ASSERT leaves the test early, so no overlay entry leaks into the next
    // test.
    void TearDown() override { ResourceOverlay::clear(); }
};

TEST_F(BitmapOverlayTest, OverlayBitmapIsDecodedAndWinsOverTheExecutable) {
    const Bytes file = makeBmpFile(3, 2, 24);
    for (int id : {4242, 223}) {
        SCOPED_TRACE(id);
        ResourceOverlay::set("BITMAP", id, std::string(file.begin(), file.end()));
        auto pixels = loadBitmapPixels(id);
        ASSERT_TRUE(pixels);
        EXPECT_EQ(pixels->width, 3);
        EXPECT_EQ(pixels->height, 2);
        EXPECT_EQ(pixels->bgra, decode(file)->bgra);
    }
    // With the overlay gone, 4242 yields nothing, which shows that its pixels above came from the
    // overlay alone.
    ResourceOverlay::clear();
    EXPECT_FALSE(loadBitmapPixels(4242));
    ResourceOverlay::set("BITMAP", 4242, "not a bitmap");
    EXPECT_FALSE(loadBitmapPixels(4242));
}

}  // namespace
}  // namespace veltarion::platform
