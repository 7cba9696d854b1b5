"""Small textures: the track links that scroll along every tank's tracks, and the sprites of the effects."""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "lib"))
from png import write_png  # noqa: E402


def track_links(path, size=64):
    """One link per repeat along U (x); V (y) runs across the track. The top rows stay dark for the band's edges."""

    def px(x, y):
        u, v = x / size, y / size
        base = 46
        # the link plate with a raised grouser across the middle
        edge = min(u, 1 - u)
        shade = base + 26 * min(1.0, edge * 8)
        if 0.36 < u < 0.64:
            shade += 34 * (1 - abs(u - 0.5) / 0.14)
        # the pins and the guide horn at the middle of the track
        if abs(v - 0.5) < 0.07 and 0.2 < u < 0.8:
            shade = 92
        if v < 0.08 or v > 0.92:
            shade *= 0.7
        if u < 0.04 or u > 0.96:
            shade = 24
        return (shade * 1.02, shade, shade * 0.96)

    write_png(path, size, size, px)


def _noise2(x, y, seed):
    """Smooth value noise on a 8-cell lattice that wraps, enough to break up soft sprites."""
    def h(i, j):
        n = (i * 374761393 + j * 668265263 + seed * 982451653) & 0xFFFFFFFF
        n = (n ^ (n >> 13)) * 1274126177 & 0xFFFFFFFF
        return (n & 0xFFFF) / 65535.0

    xi, yi = int(math.floor(x)), int(math.floor(y))
    fx, fy = x - xi, y - yi
    sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    a, b = h(xi % 8, yi % 8), h((xi + 1) % 8, yi % 8)
    c, d = h(xi % 8, (yi + 1) % 8), h((xi + 1) % 8, (yi + 1) % 8)
    return a + (b - a) * sx + (c - a) * sy + (a - b - c + d) * sx * sy


def sprite(path, size, colour, shape, seed=1):
    """A premultiplied-free RGBA sprite: colour (r, g, b) with alpha from shape(u, v, n) in 0..1."""

    def px(x, y):
        u, v = (x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1
        n = 0.8 * _noise2(x / size * 4, y / size * 4, seed) + 0.2 * _noise2(x / size * 8, y / size * 8, seed + 7)
        a, tint = shape(u, v, n)
        r, g, b = colour
        return (r * tint, g * tint, b * tint, 255 * max(0.0, min(1.0, a)))

    write_png(path, size, size, px, alpha=True)


def effects(out):
    """The sprites of the effects: smoke, dust, fire, flash, sparks, tracer, shock ring and the blob shadow."""
    os.makedirs(out, exist_ok=True)
    radial = lambda u, v: math.sqrt(u * u + v * v)  # noqa: E731
    sprite(os.path.join(out, "Smoke.png"), 64, (225, 225, 228),
           lambda u, v, n: (max(0, 1 - radial(u, v) * (1.1 - 0.4 * n)) ** 1.5 * 0.9, 0.8 + 0.2 * n), 1)
    sprite(os.path.join(out, "Dust.png"), 64, (196, 170, 128),
           lambda u, v, n: (max(0, 1 - radial(u, v) * (1.15 - 0.45 * n)) ** 1.6 * 0.8, 0.85 + 0.15 * n), 2)
    sprite(os.path.join(out, "Fire.png"), 64, (255, 170, 60),
           lambda u, v, n: (max(0, 1 - radial(u, v) * (1.2 - 0.5 * n)) ** 1.2, 0.75 + 0.25 * (1 - radial(u, v))), 3)
    sprite(os.path.join(out, "Flash.png"), 64, (255, 236, 190),
           lambda u, v, n: (max(0, 1 - radial(u, v)) ** 2.2 + 0.8 * max(0, 1 - abs(u) * 9) * max(0, 1 - abs(v))
                            + 0.8 * max(0, 1 - abs(v) * 9) * max(0, 1 - abs(u)), 1.0), 4)
    sprite(os.path.join(out, "Spark.png"), 32, (255, 214, 140),
           lambda u, v, n: (max(0, 1 - abs(v) * 6) * max(0, 1 - abs(u)) ** 0.5, 1.0), 5)
    sprite(os.path.join(out, "Tracer.png"), 32, (255, 226, 160),
           lambda u, v, n: (max(0, 1 - abs(v) * 3) ** 2 * (0.5 + 0.5 * (u + 1) / 2), 1.0), 6)
    sprite(os.path.join(out, "Shockwave.png"), 64, (255, 240, 220),
           lambda u, v, n: (max(0, 1 - abs(radial(u, v) - 0.8) * 8) ** 1.5, 1.0), 7)
    sprite(os.path.join(out, "Debris.png"), 32, (70, 64, 58),
           lambda u, v, n: (1.0 if abs(u) + abs(v) * 1.4 < 0.8 + 0.3 * n else 0.0, 0.7 + 0.3 * n), 8)
    sprite(os.path.join(out, "BlobShadow.png"), 64, (0, 0, 0),
           lambda u, v, n: (max(0, 1 - radial(u, v)) ** 1.4 * 0.75, 1.0), 9)


if __name__ == "__main__":
    assets = sys.argv[1]
    os.makedirs(os.path.join(assets, "Tanks"), exist_ok=True)
    track_links(os.path.join(assets, "Tanks", "Track.png"))
    effects(os.path.join(assets, "Media", "Effects"))
