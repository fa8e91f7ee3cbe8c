/*
 * Turns a BMP file or packed DIB held in memory into a description of its format or into 32-bit
 * pixels. Both public functions go through parseHeader, which finds the info header and the pixel
 * offset and rejects values out of range. decodeBmp then accepts just uncompressed 24- and 32-bit
 * data, checks that all rows fit in the remaining bytes, and copies them into a buffer of its own.
 */
#include "platform/bmp_reader.h"

#include <cstdint>
#include <cstring>

namespace veltarion::platform {
namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::uint32_t coreInfoHeaderSize = 40;  // BITMAPINFOHEADER; V4/V5 extend it
constexpr std::uint32_t largestInfoHeaderSize = 124;
constexpr std::uint32_t compressionRgb = 0;
// Far beyond any resource; keeps width * height * 4 well inside 64 bits and a vector.
constexpr std::int64_t largestSide = 1 << 15;

// Put together byte by byte, so neither the machine's byte order nor the pointer's alignment
// matters. The caller checks the bounds first.
std::uint16_t readU16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t readU32(const unsigned char* p) {
    // Each byte is widened before its shift: as a plain int, a top byte of 128 or more shifted by
    // 24 would not fit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Copies the bit pattern, so FF FF FF FF reads as -1; a top-down bitmap's height arrives negative
// this way.
std::int32_t readI32(const unsigned char* p) {
    std::uint32_t bits = readU32(p);
    std::int32_t value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

struct ParsedHeader {
    BmpFormat format;
    std::uint64_t pixelOffset = 0;  // from the start of the data
};

std::optional<ParsedHeader> parseHeader(const unsigned char* data, std::size_t size) {
    if (data == nullptr) return std::nullopt;
    std::size_t infoStart = 0;
    std::optional<std::uint64_t> fileOffset;
    // Without the "BM" mark the data counts as a packed DIB, whose info header starts at byte 0.
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
        if (size < FileHeaderSize) return std::nullopt;
        infoStart = FileHeaderSize;
        fileOffset = readU32(data + 10);
    }
    // infoStart is at most size here, so the subtraction cannot wrap. The 40 bytes cover each
    // field read below, the last one ending at byte 36.
    if (size - infoStart < coreInfoHeaderSize) return std::nullopt;
    const unsigned char* info = data + infoStart;
    std::uint32_t headerSize = readU32(info);
    if (headerSize < coreInfoHeaderSize || headerSize > largestInfoHeaderSize ||
        headerSize > size - infoStart) {
        return std::nullopt;
    }
    std::int64_t width = readI32(info + 4);
    std::int64_t height = readI32(info + 8);
    std::uint16_t planes = readU16(info + 12);
    std::uint16_t bitsPerPixel = readU16(info + 14);
    std::uint32_t compression = readU32(info + 16);
    std::uint32_t coloursUsed = readU32(info + 32);
    if (planes != 1 || width <= 0 || height == 0 || width > largestSide || height > largestSide ||
        height < -largestSide || bitsPerPixel == 0 || bitsPerPixel > 32) {
        return std::nullopt;
    }

    ParsedHeader parsed;
    parsed.format.width = static_cast<int>(width);
    parsed.format.height = static_cast<int>(height < 0 ? -height : height);
    parsed.format.bitsPerPixel = bitsPerPixel;
    parsed.format.topDown = height < 0;
    parsed.format.uncompressed = compression == compressionRgb;
    if (fileOffset) {
        parsed.pixelOffset = *fileOffset;
    } else {
        // Packed DIB: pixels follow the colour table, whose default length depends on depth.
        std::uint64_t colours = coloursUsed;
        // A count of 0 means a full table: at 8 bits 256 entries of 4 bytes, so after a 40-byte
        // header the pixels start at 1064. Above 8 bits it means no table.
        if (colours == 0 && bitsPerPixel <= 8) colours = std::uint64_t{1} << bitsPerPixel;
        parsed.pixelOffset = infoStart + std::uint64_t{headerSize} + colours * 4;
    }
    // An offset equal to size passes, since the format can be told without pixels; decodeBmp then
    // fails its own size check.
    if (parsed.pixelOffset < infoStart + headerSize || parsed.pixelOffset > size) {
        return std::nullopt;
    }
    return parsed;
}

}  // namespace

std::optional<BmpFormat> readBmpFormat(const unsigned char* data, std::size_t size) {
    auto parsed = parseHeader(data, size);
    if (!parsed) return std::nullopt;
    return parsed->format;
}

std::optional<BitmapPixels> decodeBmp(const unsigned char* data, std::size_t size) {
    auto parsed = parseHeader(data, size);
    if (!parsed) return std::nullopt;
    const BmpFormat& format = parsed->format;
    if (!format.uncompressed || (format.bitsPerPixel != 24 && format.bitsPerPixel != 32)) {
        return std::nullopt;
    }
    const std::uint64_t bytesPerPixel = static_cast<std::uint64_t>(format.bitsPerPixel) / 8;
    const std::uint64_t width = static_cast<std::uint64_t>(format.width);
    const std::uint64_t height = static_cast<std::uint64_t>(format.height);
    // Stored rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits take 9 bytes and a
    // stride of 12.
    const std::uint64_t stride = (width * bytesPerPixel + 3) / 4 * 4;
    // parseHeader kept pixelOffset within size, so this cannot wrap. The last row's padding must
    // be present too.
    if (stride * height > size - parsed->pixelOffset) return std::nullopt;

    BitmapPixels pixels;
    pixels.width = format.width;
    pixels.height = format.height;
    pixels.bgra.resize(static_cast<std::size_t>(width * height * 4));
    for (std::uint64_t row = 0; row < height; ++row) {
        // For a top-down bitmap of height 3, output row 0 comes from stored row 2.
        const std::uint64_t storedRow = format.topDown ? height - 1 - row : row;
        const unsigned char* source = data + parsed->pixelOffset + storedRow * stride;
        std::uint8_t* target = pixels.bgra.data() + row * width * 4;
        for (std::uint64_t x = 0; x < width; ++x) {
            const unsigned char* pixel = source + x * bytesPerPixel;
            target[x * 4 + 0] = pixel[0];
            target[x * 4 + 1] = pixel[1];
            target[x * 4 + 2] = pixel[2];
            target[x * 4 + 3] = bytesPerPixel == 4 ? pixel[3] : 0;
        }
    }
    return pixels;
}

}  // namespace veltarion::platform
