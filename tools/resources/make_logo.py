"""The About window's logo: 110 x 83, 24 bits per pixel, a sky with a low sun over a layer
of clouds. Value noise from PCG32 shapes the clouds. Only +, -, *, / and comparisons are
used on floats (no library transcendental functions), so the bytes do not depend on the
machine's maths library."""

import bmp_files
from pcg32 import Pcg32

WIDTH = 110
HEIGHT = 83
HORIZON = 44          # row (from the top) where the cloud layer starts to thicken
SUN = (78.0, 30.0)    # centre, in pixels from the top left
SUN_RADIUS = 6.0
LATTICE = 16          # value-noise lattice cells per axis (wraps)

SKY_TOP = (38.0, 92.0, 176.0)
SKY_HORIZON = (196.0, 214.0, 232.0)
SUN_COLOUR = (255.0, 244.0, 214.0)
CLOUD_LIT = (255.0, 250.0, 242.0)
CLOUD_SHADE = (150.0, 162.0, 186.0)


def clamp01(v: float) -> float:
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


def smooth(t: float) -> float:
    return t * t * (3.0 - 2.0 * t)


def mix(a: tuple, b: tuple, t: float) -> tuple:
    return tuple(a[c] + (b[c] - a[c]) * t for c in range(3))


class ValueNoise:
    def __init__(self, seed: int) -> None:
        generator = Pcg32(seed, 7)
        self.values = [[generator.next_unit() for _ in range(LATTICE)] for _ in range(LATTICE)]

    def at(self, x: float, y: float) -> float:
        ix, iy = int(x), int(y)
        fx, fy = smooth(x - ix), smooth(y - iy)
        v = self.values
        a = v[iy % LATTICE][ix % LATTICE]
        b = v[iy % LATTICE][(ix + 1) % LATTICE]
        c = v[(iy + 1) % LATTICE][ix % LATTICE]
        d = v[(iy + 1) % LATTICE][(ix + 1) % LATTICE]
        top = a + (b - a) * fx
        bottom = c + (d - c) * fx
        return top + (bottom - top) * fy

    def fractal(self, x: float, y: float) -> float:
        return (self.at(x, y) * 0.5 + self.at(x * 2.0 + 5.0, y * 2.0 + 3.0) * 0.3
                + self.at(x * 4.0 + 11.0, y * 4.0 + 7.0) * 0.2)


def cloud_density(noise: ValueNoise, x: float, y: float) -> float:
    # Clouds flatten toward the horizon: stretch the noise horizontally, squash it lower.
    depth = clamp01((y - (HORIZON - 10.0)) / (HEIGHT - HORIZON + 10.0))
    n = noise.fractal(x / 14.0, y / (5.0 + 3.0 * depth))
    return clamp01((n - 0.62 + 0.45 * depth) * 3.5)


def pixel(noise: ValueNoise, x: int, y: int) -> tuple:
    cx, cy = x + 0.5, y + 0.5
    sky = mix(SKY_TOP, SKY_HORIZON, clamp01(cy / HORIZON))
    dx, dy = cx - SUN[0], cy - SUN[1]
    sun_distance2 = dx * dx + dy * dy
    glow = clamp01(1.0 - sun_distance2 / (SUN_RADIUS * SUN_RADIUS * 9.0))
    sky = mix(sky, SUN_COLOUR, glow * glow * 0.7)
    if sun_distance2 <= SUN_RADIUS * SUN_RADIUS:
        sky = SUN_COLOUR
    density = cloud_density(noise, cx, cy)
    # Light from above: a cloud is brighter where the density just above it is lower.
    shade = clamp01(cloud_density(noise, cx, cy - 2.0) - density + 0.5)
    cloud = mix(CLOUD_LIT, CLOUD_SHADE, shade * 0.8)
    return mix(sky, cloud, density)


def logo_bitmap() -> bytes:
    noise = ValueNoise(0xC10D5)
    stored_rows = []
    for y in reversed(range(HEIGHT)):
        row = bytearray()
        for x in range(WIDTH):
            r, g, b = (int(v + 0.5) for v in pixel(noise, x, y))
            row += bytes((b, g, r))
        stored_rows.append(bytes(row))
    return bmp_files.bmp_file(WIDTH, HEIGHT, 24, stored_rows)
