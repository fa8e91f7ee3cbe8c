"""The monitor picture of the program's icons: a light-blue monitor on its foot, its screen
split into four coloured quadrants, on a transparent background.

The same design is drawn in C++ for the window icon (src/host/window_icon.cpp); keep the
two in step. The shapes live on a 64 x 64 grid; each pixel is sampled 8 x 8 times, and the
frame's edge pixels get their coverage as alpha. Only exact arithmetic is used (dyadic
sample positions, integer averages), so the output is the same on every machine."""

FRAME = (72, 194, 255)
TOP_LEFT = (255, 72, 72)
TOP_RIGHT = (0, 217, 70)
BOTTOM_LEFT = (72, 72, 255)
BOTTOM_RIGHT = (240, 240, 0)

GRID = 64
SAMPLES_PER_AXIS = 8

# (left, top, right, bottom, corner radius) on the 64-unit grid.
FRAME_OUTER = (4, 6, 60, 46, 4)
SCREEN = (9, 11, 55, 41, 0)
NECK = (27, 46, 37, 53, 0)
BASE = (16, 53, 48, 58, 2)
SCREEN_SPLIT_X = 32
SCREEN_SPLIT_Y = 26


def inside_rounded_rect(x: float, y: float, shape: tuple) -> bool:
    left, top, right, bottom, radius = shape
    if x < left or x >= right or y < top or y >= bottom:
        return False
    # Distance past the straight part of the edge, per axis; zero away from corners.
    dx = max(left + radius - x, x - (right - radius), 0.0)
    dy = max(top + radius - y, y - (bottom - radius), 0.0)
    return dx * dx + dy * dy <= radius * radius


def colour_at(x: float, y: float):
    """Colour of the picture at a grid point, or None for the background."""
    if inside_rounded_rect(x, y, SCREEN):
        if y < SCREEN_SPLIT_Y:
            return TOP_LEFT if x < SCREEN_SPLIT_X else TOP_RIGHT
        return BOTTOM_LEFT if x < SCREEN_SPLIT_X else BOTTOM_RIGHT
    if any(inside_rounded_rect(x, y, shape) for shape in (FRAME_OUTER, NECK, BASE)):
        return FRAME
    return None


def render(size: int) -> list:
    """Top-down rows of (r, g, b, a) with straight (not premultiplied) alpha.
    size must divide into the grid by a power of two (16, 32 or 64)."""
    n = SAMPLES_PER_AXIS
    total = n * n
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            sums = [0, 0, 0]
            covered = 0
            for sy in range(n):
                for sx in range(n):
                    # Sample centres at (2s + 1) / 2n inside the pixel, scaled to the grid.
                    gx = (px * 2 * n + 2 * sx + 1) * GRID / (2 * n * size)
                    gy = (py * 2 * n + 2 * sy + 1) * GRID / (2 * n * size)
                    colour = colour_at(gx, gy)
                    if colour is not None:
                        covered += 1
                        for c in range(3):
                            sums[c] += colour[c]
            if covered == 0:
                row.append((0, 0, 0, 0))
                continue
            r, g, b = ((s + covered // 2) // covered for s in sums)
            alpha = (covered * 255 + total // 2) // total
            row.append((r, g, b, alpha))
        rows.append(row)
    return rows
