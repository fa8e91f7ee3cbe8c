"""Builds the icon file: the monitor picture at 32 x 32 and 16 x 16, each at 4, 8 and
32 bits per pixel. Paletted images have a one-bit mask and no partial transparency, so
their pixels are cut at half coverage and mapped to the nearest palette colour."""

import bmp_files
import monitor_picture as picture

BASE_COLOURS = [picture.FRAME, picture.TOP_LEFT, picture.TOP_RIGHT, picture.BOTTOM_LEFT,
                picture.BOTTOM_RIGHT]
QUADRANTS = BASE_COLOURS[1:]


def blend(a: tuple, b: tuple, weight_b: int, steps: int) -> tuple:
    return tuple((a[c] * (steps - weight_b) + b[c] * weight_b + steps // 2) // steps
                 for c in range(3))


def palette_for(bits_per_pixel: int) -> list:
    """Black (the transparent pixels' colour), the five picture colours, and blends of the
    frame with each quadrant for the anti-aliased inner frame edge."""
    palette = [(0, 0, 0)] + BASE_COLOURS
    steps = 2 if bits_per_pixel == 4 else 8
    for quadrant in QUADRANTS:
        palette += [blend(picture.FRAME, quadrant, w, steps) for w in range(1, steps)]
    length = 1 << bits_per_pixel
    return palette + [(0, 0, 0)] * (length - len(palette))


def nearest(palette: list, colour: tuple) -> int:
    def distance(entry):
        return sum((entry[c] - colour[c]) ** 2 for c in range(3))
    return min(range(len(palette)), key=lambda i: (distance(palette[i]), i))


def image(size: int, bits_per_pixel: int) -> tuple:
    rows = picture.render(size)
    if bits_per_pixel == 32:
        transparent = [[a == 0 for (_, _, _, a) in row] for row in rows]
        data = bmp_files.icon_image(size, 32, rows, [], transparent)
        return (size, 32, 0, data)
    palette = palette_for(bits_per_pixel)
    transparent = [[a < 128 for (_, _, _, a) in row] for row in rows]
    indices = [[0 if a < 128 else nearest(palette, (r, g, b)) for (r, g, b, a) in row]
               for row in rows]
    data = bmp_files.icon_image(size, bits_per_pixel, indices, palette, transparent)
    return (size, bits_per_pixel, len(palette), data)


def icon_file() -> bytes:
    return bmp_files.ico_file([image(size, bits) for size in (32, 16) for bits in (4, 8, 32)])
