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


def sprite_rgba(path, size, shade, seed=1):
    """An RGBA sprite whose colour changes across it: shade(u, v, n) gives (r, g, b, a), colour 0..255, alpha 0..1."""

    def px(x, y):
        u, v = (x + 0.5) / size * 2 - 1, 1 - (y + 0.5) / size * 2  # v grows upwards
        n = 0.65 * _noise2(x / size * 4, y / size * 4, seed) + 0.35 * _noise2(x / size * 8, y / size * 8, seed + 7)
        r, g, b, a = shade(u, v, n)
        return (min(255, r), min(255, g), min(255, b), 255 * max(0.0, min(1.0, a)))

    write_png(path, size, size, px, alpha=True)


def _smoothstep(e0, e1, x):
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def _billow(seed, lobes):
    """A cauliflower puff: the union of soft round lobes round the middle."""
    rng = [(_noise2(k * 1.7, 0.3, seed), _noise2(0.6, k * 2.3, seed + 3)) for k in range(lobes)]
    centres = []
    for k, (a, b) in enumerate(rng):
        ang = 2 * math.pi * (k + 0.4 * a) / lobes
        d = 0.28 + 0.12 * b
        centres.append((d * math.cos(ang), d * math.sin(ang), 0.34 + 0.14 * a))
    centres.append((0.0, 0.0, 0.5))

    def density(u, v, n):
        best = 0.0
        for cx, cy, r in centres:
            d = math.hypot(u - cx, v - cy) / r
            best = max(best, 1 - d)
        return best + 0.35 * (n - 0.5)

    def light(u, v):
        # lit from above and to one side, so a puff reads round
        return 0.78 + 0.22 * max(-1.0, min(1.0, (v * 0.8 - u * 0.4) * 1.4))

    return density, light


def effects(out):
    """The sprites of the effects: smoke, dust, fire, flash, sparks, tracer, shock ring, debris and the blob shadow."""
    os.makedirs(out, exist_ok=True)
    radial = lambda u, v: math.sqrt(u * u + v * v)  # noqa: E731

    smoke, smoke_light = _billow(11, 7)

    def smoke_px(u, v, n):
        d = smoke(u, v, n)
        a = _smoothstep(0.0, 0.45, d) * 0.92 * (1 - _smoothstep(0.8, 0.98, radial(u, v)))
        t = smoke_light(u, v) * (0.88 + 0.12 * n)
        return (232 * t, 232 * t, 236 * t, a)

    sprite_rgba(os.path.join(out, "Smoke.png"), 128, smoke_px, 1)

    dust, dust_light = _billow(23, 6)

    def dust_px(u, v, n):
        d = dust(u, v * 1.25 + 0.1, n)  # a low, wide cloud thrown up from the ground
        grain = _noise2((u + 1) * 12, (v + 1) * 12, 5)
        a = _smoothstep(0.0, 0.6, d) * (0.78 + 0.12 * grain) * (1 - _smoothstep(0.8, 0.98, radial(u, v)))
        t = dust_light(u, v) * (0.86 + 0.14 * n)
        return (206 * t, 178 * t, 134 * t, a)

    sprite_rgba(os.path.join(out, "Dust.png"), 128, dust_px, 2)

    def fire_px(u, v, n):
        # a flame: wide and round at the foot, licking up into tongues
        h = max(0.0, min(1.0, (v + 0.8) / 1.7))  # 0 at the foot, 1 at the tip
        width = 0.62 * (1 - h) ** 0.7 * (0.75 + 0.5 * n) + 0.05
        lick = abs(u + 0.12 * math.sin(h * 9 + n * 5) * h) / max(width, 1e-3)
        body = max(0.0, 1 - lick) * _smoothstep(-0.92, -0.6, v) * (1 - _smoothstep(0.75, 1.05, h + 0.25 * (n - 0.5)))
        heat = body ** 0.6 * (1 - 0.55 * h)
        r = 255
        g = 90 + 165 * min(1.0, heat * 1.5)
        b = 20 + 200 * max(0.0, heat - 0.6) * 2.5
        return (r, g, b, min(1.0, body * 1.6))

    sprite_rgba(os.path.join(out, "Fire.png"), 128, fire_px, 3)

    def flash_px(u, v, n):
        # a star of flame petals round a white-hot core
        r = radial(u, v)
        ang = math.atan2(v, u)
        petals = 0.55 + 0.45 * abs(math.cos(ang * 2.5 + 0.3)) ** 3 * (0.7 + 0.6 * n)
        petal = max(0.0, 1 - r / (0.95 * petals)) ** 1.4
        core = max(0.0, 1 - r / 0.28) ** 1.5
        spikes = max(0.0, 1 - abs(u) * 14) * max(0.0, 1 - abs(v)) + max(0.0, 1 - abs(v) * 14) * max(0.0, 1 - abs(u))
        a = min(1.0, petal * 1.3 + core + 0.7 * spikes)
        hot = min(1.0, core * 2 + petal * 0.5)
        return (255, 160 + 95 * hot, 60 + 190 * hot, a)

    sprite_rgba(os.path.join(out, "Flash.png"), 128, flash_px, 4)

    def spark_px(u, v, n):
        # a hot streak, widest and whitest at its head (+u)
        t = (u + 1) / 2
        width = 0.04 + 0.12 * t
        a = max(0.0, 1 - abs(v) / width) ** 1.5 * _smoothstep(0.0, 0.6, t) * (1 - _smoothstep(0.93, 1.0, t))
        hot = t ** 2
        return (255, 170 + 85 * hot, 70 + 185 * hot, a)

    sprite_rgba(os.path.join(out, "Spark.png"), 64, spark_px, 5)

    def tracer_px(u, v, n):
        # a white-hot head at +u trailing off into an orange tail
        t = (u + 1) / 2
        width = 0.05 + 0.25 * t ** 2
        line = max(0.0, 1 - abs(v) / width) ** 1.6
        head = max(0.0, 1 - math.hypot((u - 0.82) * 2.2, v * 3.0)) ** 1.5
        a = min(1.0, line * (0.15 + 0.85 * t) * (1 - _smoothstep(0.96, 1.0, t)) + head)
        hot = min(1.0, head * 1.5 + t ** 3)
        return (255, 150 + 105 * hot, 50 + 205 * hot, a)

    sprite_rgba(os.path.join(out, "Tracer.png"), 64, tracer_px, 6)

    def shock_px(u, v, n):
        # a blast ring: a sharp outer front with a haze of dust falling away inside it
        r = radial(u, v) * (1 + 0.06 * (n - 0.5))
        front = max(0.0, 1 - abs(r - 0.82) / 0.07) ** 1.3
        haze = _smoothstep(0.2, 0.8, r) * (1 - _smoothstep(0.8, 0.9, r)) * 0.35
        return (255, 244, 228, min(1.0, front + haze))

    sprite_rgba(os.path.join(out, "Shockwave.png"), 128, shock_px, 7)

    corners = [(-0.78, 0.10), (-0.35, 0.62), (0.18, 0.48), (0.70, 0.76), (0.82, -0.05), (0.30, -0.55), (-0.42, -0.70)]

    def inside(u, v):
        hit = False
        for (x0, y0), (x1, y1) in zip(corners, corners[1:] + corners[:1]):
            if (y0 > v) != (y1 > v) and u < x0 + (v - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
        return hit

    def debris_px(u, v, n):
        # a torn plate: scorched paint, a lit top edge and a bright bend across it
        if not inside(u, v):
            return (0, 0, 0, 0.0)
        lit = 0.55 + 0.45 * _smoothstep(-0.2, 0.6, v - 0.3 * u)
        bend = max(0.0, 1 - abs(u * 0.6 + v - 0.05) * 10) * 0.5
        t = lit * (0.8 + 0.2 * n) + bend
        return (92 * t, 86 * t, 78 * t, 1.0)

    sprite_rgba(os.path.join(out, "Debris.png"), 64, debris_px, 8)
    sprite(os.path.join(out, "BlobShadow.png"), 64, (0, 0, 0),
           lambda u, v, n: (max(0, 1 - radial(u, v)) ** 1.4 * 0.75, 1.0), 9)


if __name__ == "__main__":
    assets = sys.argv[1]
    os.makedirs(os.path.join(assets, "Tanks"), exist_ok=True)
    track_links(os.path.join(assets, "Tanks", "Track.png"))
    effects(os.path.join(assets, "Media", "Effects"))
