"""Writers for the two binary containers the resources use: uncompressed BMP files and
ICO files. Only what the resources need: BI_RGB pixels, bottom-up rows."""

import struct

BITMAPINFOHEADER_SIZE = 40
BI_RGB = 0


def row_stride(width: int, bits_per_pixel: int) -> int:
    return (width * bits_per_pixel + 31) // 32 * 4


def info_header(width: int, height: int, bits_per_pixel: int, image_size: int,
                colours_used: int = 0) -> bytes:
    return struct.pack("<IiiHHIIiiII", BITMAPINFOHEADER_SIZE, width, height, 1,
                       bits_per_pixel, BI_RGB, image_size, 2835, 2835, colours_used, 0)


def bmp_file(width: int, height: int, bits_per_pixel: int, stored_rows: list) -> bytes:
    """stored_rows: bottom row first, each the packed pixel bytes of one row (unpadded)."""
    stride = row_stride(width, bits_per_pixel)
    pixels = b"".join(row + bytes(stride - len(row)) for row in stored_rows)
    header = info_header(width, height, bits_per_pixel, len(pixels))
    offset = 14 + len(header)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return file_header + header + pixels


def pack_indices(indices: list, bits_per_pixel: int) -> bytes:
    """Packs palette indices (4 or 8 bits), most significant nibble first."""
    if bits_per_pixel == 8:
        return bytes(indices)
    packed = bytearray()
    for i in range(0, len(indices), 2):
        high = indices[i]
        low = indices[i + 1] if i + 1 < len(indices) else 0
        packed.append((high << 4) | low)
    return bytes(packed)


def pack_mask(transparent: list) -> bytes:
    packed = bytearray((len(transparent) + 7) // 8)
    for i, bit in enumerate(transparent):
        if bit:
            packed[i // 8] |= 0x80 >> (i % 8)
    return bytes(packed)


def icon_image(size: int, bits_per_pixel: int, top_down_rows: list, palette: list,
               transparent_rows: list) -> bytes:
    """One image of an ICO file: header, colour table, XOR bitmap, AND mask.

    top_down_rows: per row, palette indices (4/8 bpp) or (r, g, b, a) tuples (32 bpp).
    transparent_rows: per row, booleans for the AND mask."""
    xor_stride = row_stride(size, bits_per_pixel)
    and_stride = row_stride(size, 1)
    xor = bytearray()
    mask = bytearray()
    for row, transparent in zip(reversed(top_down_rows), reversed(transparent_rows)):
        if bits_per_pixel == 32:
            packed = b"".join(bytes((b, g, r, a)) for (r, g, b, a) in row)
        else:
            packed = pack_indices(row, bits_per_pixel)
        xor += packed + bytes(xor_stride - len(packed))
        bits = pack_mask(transparent)
        mask += bits + bytes(and_stride - len(bits))
    colour_table = b"".join(bytes((b, g, r, 0)) for (r, g, b) in palette)
    header = info_header(size, size * 2, bits_per_pixel, len(xor) + len(mask))
    return header + colour_table + bytes(xor) + bytes(mask)


def ico_file(images: list) -> bytes:
    """images: (size, bits_per_pixel, palette_length, image_bytes) tuples, in file order."""
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    for size, bits_per_pixel, palette_length, data in images:
        colour_count = palette_length if palette_length < 256 else 0
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, colour_count, 0, 1,
                               bits_per_pixel, len(data), offset)
        offset += len(data)
    return directory + entries + b"".join(image[3] for image in images)
