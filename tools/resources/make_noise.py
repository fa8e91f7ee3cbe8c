"""The noise bitmap the cloud shader samples: 256 x 256, 32 bits per pixel, rows stored
bottom-up, pixel bytes blue, green, red, 0.

With x the column and y the row in stored order (both mod 256): red is white noise,
green(x, y) = red(x - 37, y - 17), blue is a second, independent white noise. The shader
reads red and green at one texel and relies on that offset."""

import bmp_files
from pcg32 import Pcg32

SIZE = 256
GREEN_SHIFT = (37, 17)
RED_SEED = (0x5EED_C10D, 1)
BLUE_SEED = (0x5EED_B1E5, 2)


def white_noise(seed: tuple) -> list:
    generator = Pcg32(*seed)
    return [[generator.next_byte() for _ in range(SIZE)] for _ in range(SIZE)]


def noise_bitmap() -> bytes:
    red = white_noise(RED_SEED)
    blue = white_noise(BLUE_SEED)
    shift_x, shift_y = GREEN_SHIFT
    stored_rows = []
    for y in range(SIZE):
        row = bytearray()
        for x in range(SIZE):
            green = red[(y - shift_y) % SIZE][(x - shift_x) % SIZE]
            row += bytes((blue[y][x], green, red[y][x], 0))
        stored_rows.append(bytes(row))
    return bmp_files.bmp_file(SIZE, SIZE, 32, stored_rows)
