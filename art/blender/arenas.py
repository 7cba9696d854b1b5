"""The five arenas: rolling ground with roads, three lanes, a landmark at each capture point, cover, things to
crush and scenery beyond the boundary. One layout, turned through 180 degrees between the two sides, so neither
side has the advantage; each arena dresses it with its own palette and props.

Run: blender -b -noaudio --python-exit-code 1 -P art/blender/arenas.py -- ASSETS_DIR [CODE ...]
"""

import math
import os
import random
import sys

import bmesh
import bpy
from mathutils import Vector, noise
from mathutils.bvhtree import BVHTree

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402

HALF = 100.0  # the play area is 200 x 200 m; the ground runs on to 180 m for the scenery
OUTER = 180.0
BASE_Y = 84.0
POINTS = {"A": (-58.0, 4.0), "B": (0.0, 0.0), "C": (58.0, -4.0)}

# Roads of side A (south, y < 0); side B's are the same turned through 180 degrees.
ROADS_A = [
    [(0, -96), (0, -64), (-16, -42), (-4, -16), (0, 0)],  # middle lane, jogging round the berm
    [(0, -64), (-34, -60), (-56, -34), (-58, 4)],  # west lane
    [(0, -64), (34, -58), (56, -32), (58, -4)],  # east lane
    [(-56, -34), (-16, -42)],  # crossing
    [(56, -32), (24, -26), (-4, -16)],  # crossing
]
BERMS_A = [((12, -40), 40, 7, 4.2)]  # centre, length along x, width, height


def turn(p):
    return (-p[0], -p[1])


def roads():
    out = [list(r) for r in ROADS_A]
    out += [[turn(p) for p in r] for r in ROADS_A]
    return out


def berms():
    return BERMS_A + [(turn(c), length, w, h) for c, length, w, h in BERMS_A]


THEMES = {
    "TrainingGround": dict(
        ground=("#587A36", "#66843F", "#86744C"), road="#9C8660", sky=((0.62, 0.72, 0.86), (0.30, 0.46, 0.75)),
        sun=(1.0, 0.93, 0.8), sun_dir=(0.5, -0.7, 1.0), props=("sandbags", "hay", "tyres", "rock"), scenery="trees",
        landmarks=("tower", "bunker", "watertower"), paint=("#7D6B4A", "#5E6B3E", "#3A3C36", "#C9B27A", "#AEB9C6"),
        water=None, fog=(80, 300, 0.45),
    ),
    "DesertRefinery": dict(
        ground=("#B8925C", "#AC8652", "#9C7A4A"), road="#5A5550", sky=((0.95, 0.82, 0.62), (0.45, 0.62, 0.85)),
        sun=(1.0, 0.88, 0.7), sun_dir=(0.7, -0.4, 0.6), props=("container", "pipe", "rock", "barrels"), scenery="dunes",
        landmarks=("tanks", "column", "piperack"), paint=("#C9C2B4", "#B8402E", "#4A4A4A", "#FFB62E", "#E8E2D4"),
        water=None, fog=(60, 260, 0.55),
    ),
    "SnowRailYard": dict(
        ground=("#D2DAE4", "#C2CEDC", "#A9B7C8"), road="#6E6A66", sky=((0.82, 0.86, 0.92), (0.55, 0.63, 0.76)),
        sun=(1.0, 0.95, 0.9), sun_dir=(0.4, -0.8, 0.6), props=("wagon", "concrete", "rock", "barrels"), scenery="pines",
        landmarks=("signal", "shed", "watertower"), paint=("#8A3A2A", "#3E5C7E", "#3A3C40", "#FFCF4A", "#E8EEF4"),
        water=None, fog=(40, 220, 0.65),
    ),
    "RiverVillage": dict(
        ground=("#5A8238", "#6A8E44", "#747E42"), road="#A89270", sky=((0.70, 0.80, 0.90), (0.35, 0.52, 0.80)),
        sun=(1.0, 0.92, 0.78), sun_dir=(0.6, -0.6, 0.9), props=("house", "house2", "hay", "wall"), scenery="village",
        landmarks=("mill", "church", "barn"), paint=("#E6DCC8", "#A8503A", "#4A3A2E", "#6E8F45", "#C9B27A"),
        water="river", fog=(80, 300, 0.45),
    ),
    "HarbourDusk": dict(
        ground=("#8E9094", "#84868A", "#9A968C"), road="#3E4046", flat=True, sky=((0.98, 0.62, 0.42), (0.30, 0.26, 0.48)),
        sun=(1.0, 0.5, 0.28), sun_dir=(0.9, -0.35, 0.13), props=("container", "container_red", "concrete", "barrels"),
        berm="containers", fog=(60, 280, 0.5),
        scenery="harbour", landmarks=("crane", "warehouse", "lighthouse"),
        paint=("#3E6E9E", "#B8402E", "#3A3C40", "#FFB62E", "#D6D0C4"), water="sea",
    ),
}


# ------------------------------------------------------------------ ground


def dist_to_polyline(p, line):
    best = 1e9
    px, py = p
    for (x0, y0), (x1, y1) in zip(line, line[1:]):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy + 1e-9)))
        best = min(best, math.hypot(px - x0 - t * dx, py - y0 - t * dy))
    return best


def river_y(x):
    return 0.0


def height(x, y, theme, rd):
    """Gentle rolls inside the boundary, hills rising outside it, flat roads, bases and points."""
    n = noise.noise(Vector((x * 0.018, y * 0.018, 0.5))) * 1.6 + noise.noise(Vector((x * 0.05, y * 0.05, 3.1))) * 0.45
    if theme.get("flat"):
        n *= 0.15  # quays and yards are paved flat
    edge = max(abs(x), abs(y)) - HALF
    if edge > 0:
        rise = 0.25 if theme.get("flat") else 1.0  # quays stay nearly level out to the town
        n += rise * min(1.0, edge / 40) ** 1.5 * (14 + 10 * noise.noise(Vector((x * 0.02, y * 0.02, 7.0))))
    flat = min(1.0, max(0.0, (rd - 4.0) / 8.0))
    for px, py in list(POINTS.values()) + [(0, -BASE_Y), (0, BASE_Y)]:
        d = math.hypot(x - px, y - py)
        flat = min(flat, max(0.0, (d - 12) / 14))
    h = n * (0.25 + 0.75 * flat)
    for (cx, cy), length, w, bh in berms() if theme.get("berm") != "containers" else []:
        u = max(0.0, abs(x - cx) - length / 2) / 6
        v = abs(y - cy) / (w / 2 + 4)
        h += bh * max(0.0, 1 - (u * u + v * v)) ** 1.2
    if theme["water"] == "river":
        d = abs(y - river_y(x))
        bridge = min(dist_to_polyline((x, y), r) for r in roads())
        if bridge > 6:
            h -= 3.2 * max(0.0, 1 - d / 11) ** 1.4
    if theme["water"] == "sea" and x > HALF + 6:
        h = min(h, -3.0) if x > HALF + 14 else h - (x - HALF - 6) * 0.5
    return h


def build_ground(theme):
    rd_lines = roads()
    bm = bmesh.new()
    col = bm.verts.layers.float_color.new("Col")
    size = 2 * OUTER
    n = 96
    verts = {}
    # a grid of 96 x 96 over 360 m: 3.75 m cells, fine enough for roads and berms
    g0, g1, g2 = (kit.srgb(c) for c in theme["ground"])
    road = kit.srgb(theme["road"])
    for j in range(n + 1):
        for i in range(n + 1):
            x = -OUTER + size * i / n
            y = -OUTER + size * j / n
            rd = min(dist_to_polyline((x, y), r) for r in rd_lines)
            h = height(x, y, theme, rd)
            v = bm.verts.new((x, y, h))
            patch = noise.noise(Vector((x * 0.025, y * 0.025, 11.0)))
            mix_a = max(0.0, min(1.0, (patch + 0.25) / 0.5))
            mix_b = max(0.0, min(1.0, (patch - 0.25) / 0.35))
            c = tuple(g0[k] * (1 - mix_a) + g1[k] * mix_a for k in range(3))
            c = tuple(c[k] * (1 - mix_b) + g2[k] * mix_b for k in range(3))
            c = tuple(a * (0.94 + 0.06 * noise.noise(Vector((x * 0.15, y * 0.15, 2.0)))) for a in c)
            t = max(0.0, min(1.0, (rd - 3.0) / 2.5))
            c = tuple(road[k] * (1 - t) + c[k] * t for k in range(3))
            if theme["water"] == "river" and h < -0.8:
                c = tuple(a * 0.75 for a in kit.srgb("#8A7A5A"))
            v[col] = (*c, 1.0)
            verts[i, j] = v
    for j in range(n):
        for i in range(n):
            a, b, c_, d = verts[i, j], verts[i + 1, j], verts[i + 1, j + 1], verts[i, j + 1]
            bm.faces.new((a, b, c_, d))
    for f in bm.faces:
        f.smooth = True
    mesh = bpy.data.meshes.new("Ground")
    bm.to_mesh(mesh)
    bm.free()
    obj = bpy.data.objects.new("Ground", mesh)
    bpy.context.scene.collection.objects.link(obj)
    return obj


def ground_height_at(ground_tree, x, y):
    hit = ground_tree.ray_cast(Vector((x, y, 200)), Vector((0, 0, -1)), 500)
    return hit[0].z if hit[0] is not None else 0.0


# ------------------------------------------------------------------ props, built once and placed many times

S0, S1, S2, S3, S4 = range(5)  # the theme's paint slots


def prop_mesh(kind, rng):
    bm = bmesh.new()
    bevel = 0.0
    if kind == "rock":
        b = bmesh.ops.create_icosphere(bm, subdivisions=2, radius=1.0)
        for v in bm.verts:
            v.co = Vector((v.co.x * 3.4, v.co.y * 2.4, max(-0.3, v.co.z) * 2.4)) * (1 + 0.22 * noise.noise(v.co * 2.3))
        for f in bm.faces:
            f.material_index = 7
    elif kind == "sandbags":
        for row in range(3):
            for k in range(5 - row):
                kit.box(bm, (1.1, 0.7, 0.38), (-2.2 + k * 1.1 + row * 0.55, 0, 0.2 + row * 0.36), S3 if (k + row) % 2 else S0)
        bevel = 0.08
    elif kind == "hay":
        for k in range(3):
            kit.cylinder(bm, 0.8, 1.4, (-1.6 + k * 1.6, 0, 0.8), "y", 10, S3)
        kit.cylinder(bm, 0.8, 1.4, (-0.8, 0, 2.2), "y", 10, S3)
    elif kind == "tyres":
        for k in range(4):
            for h in range(3):
                kit.cylinder(bm, 0.55, 0.3, (-1.8 + k * 1.2, 0, 0.15 + h * 0.3), "z", 10, S2)
    elif kind in ("container", "container_red", "container_amber", "wagon"):
        L, W, H = (6.0, 2.4, 2.6)
        z0 = 1.0 if kind == "wagon" else 0
        shell = {"container": S0, "container_red": S1, "container_amber": S3}.get(kind, S0 if rng.random() < 0.5 else S1)
        kit.box(bm, (L, W, H), (0, 0, z0 + H / 2), shell)
        if kind != "wagon":
            for x in (-L / 2 - 0.02, L / 2 + 0.02):  # door ends with their locking bars
                kit.box(bm, (0.06, W - 0.3, H - 0.3), (x, 0, H / 2), S2)
        for k in range(7):
            kit.box(bm, (0.08, W + 0.06, H - 0.2), (-L / 2 + 0.5 + k * (L - 1) / 6, 0, z0 + H / 2), S2)
        if kind == "wagon":
            kit.box(bm, (L + 0.4, W * 0.8, 0.3), (0, 0, 0.9), S2)
            for x in (-2.0, 2.0):
                for y in (-0.8, 0.8):
                    kit.cylinder(bm, 0.42, 0.16, (x, y, 0.42), "y", 10, S2)
    elif kind == "pipe":
        kit.cylinder(bm, 0.7, 10.0, (0, 0, 1.4), "x", 12, S4)
        for x in (-3.5, 3.5):
            kit.box(bm, (0.4, 1.6, 1.0), (x, 0, 0.5), S2)
        kit.cylinder(bm, 0.85, 0.3, (0, 0, 1.4), "x", 12, S1)
    elif kind == "barrels":
        for k, (x, y) in enumerate(((0, 0), (0.8, 0.2), (0.4, -0.7), (-0.7, 0.5))):
            kit.cylinder(bm, 0.38, 1.0, (x, y, 0.5), "z", 10, S1 if k % 2 else S3)
    elif kind == "concrete":
        for k in range(3):
            kit.loft(bm, [kit.polygon_ring([(-1.0, -0.5), (1.0, -0.5), (1.0, 0.5), (-1.0, 0.5)], 0, (1, 1), (-2.1 + 2.1 * k, 0)),
                          kit.polygon_ring([(-1.0, -0.5), (1.0, -0.5), (1.0, 0.5), (-1.0, 0.5)], 1.6, (0.95, 0.4), (-2.1 + 2.1 * k, 0))], S4)
        bevel = 0.05
    elif kind == "wall":
        kit.box(bm, (8, 0.7, 1.6), (0, 0, 0.8), S4)
        for k in range(5):
            kit.box(bm, (0.8, 0.8, 0.3), (-3.6 + k * 1.8, 0, 1.7), S0)
        bevel = 0.06
    elif kind == "house":
        kit.box(bm, (8, 6, 4), (0, 0, 2), S0)
        kit.profile_solid(bm, [(-3.4, 4), (3.4, 4), (0, 6.4)], 4.4, 4.4, S1)
        kit.box(bm, (1.2, 0.2, 2.2), (0, -3.05, 1.1), S2)
        for x in (-2.5, 2.5):
            kit.box(bm, (1.2, 0.2, 1.1), (x, -3.05, 2.3), S2)
        kit.box(bm, (0.8, 0.8, 1.6), (2.2, 1.2, 6.0), S4)
    elif kind == "house2":  # a narrow two-storey house with timber framing and a dark roof
        kit.box(bm, (6, 5.4, 6), (0, 0, 3), S4)
        kit.profile_solid(bm, [(-3.4, 6), (3.4, 6), (0, 8.6)], 3.2, 3.2, S2)
        for z in (0.3, 3.0, 5.8):
            kit.box(bm, (6.1, 5.5, 0.22), (0, 0, z), S2)
        for x in (-2.9, 0, 2.9):
            kit.box(bm, (0.22, 5.5, 6), (x, 0, 3), S2)
        kit.box(bm, (1.1, 0.2, 2.1), (-1.45, -2.75, 1.05), S1)
        for x in (-1.45, 1.45):
            kit.box(bm, (1.0, 0.2, 1.1), (x, -2.75, 4.2), S0)
        kit.box(bm, (0.7, 0.7, 1.4), (-1.6, 0.8, 8.0), S1)
    elif kind == "silo":  # a squat storage tank with a coned roof, a stair band and a walkway rail
        kit.cylinder(bm, 4.0, 6.0, (0, 0, 3.0), "z", 16, S0)
        kit.cylinder(bm, 4.08, 0.5, (0, 0, 4.2), "z", 16, S1)
        kit.cylinder(bm, 4.0, 1.2, (0, 0, 6.6), "z", 16, S4, radius_end=1.0)
        kit.box(bm, (0.9, 0.3, 6.2), (0, -4.1, 3.1), S2, rot_x=0.0)
        kit.cylinder(bm, 0.5, 3.0, (-2.0, 1.0, 8.2), "z", 8, S2)
    elif kind == "crane_small":
        kit.box(bm, (3, 3, 0.6), (0, 0, 0.3), S2)
        kit.box(bm, (0.6, 0.6, 7), (0, 0, 3.8), S3)
        kit.box(bm, (8, 0.5, 0.5), (2.5, 0, 7.2), S3)
        kit.box(bm, (1.6, 1.4, 1.2), (-1.0, 0, 6.4), S1)
    elif kind == "crate":
        kit.box(bm, (1.4, 1.4, 1.4), (0, 0, 0.7), S3)
        for z in (0.1, 1.3):
            kit.box(bm, (1.46, 1.46, 0.12), (0, 0, z), S2)
        kit.box(bm, (0.14, 1.46, 1.46), (0, 0, 0.7), S2)
    elif kind == "fence":
        for x in (-2, 0, 2):
            kit.box(bm, (0.16, 0.16, 1.4), (x, 0, 0.7), S2)
        for z in (0.45, 1.05):
            kit.box(bm, (4.2, 0.08, 0.22), (0, 0, z), S3)
    elif kind == "tree":
        kit.cylinder(bm, 0.3, 3.0, (0, 0, 1.5), "z", 6, S2)
        # a broad crown of three stacked frusta, in the foliage paint
        kit.cylinder(bm, 1.3, 1.4, (0, 0, 3.5), "z", 7, 5, radius_end=2.6)
        kit.cylinder(bm, 2.6, 1.8, (0, 0, 5.1), "z", 7, 5, radius_end=2.0)
        kit.cylinder(bm, 2.0, 1.7, (0, 0, 6.85), "z", 7, 5, radius_end=0.35)
    elif kind == "pine":
        kit.cylinder(bm, 0.3, 2.0, (0, 0, 1.0), "z", 6, S2)
        for k, (r, z) in enumerate(((2.6, 2.0), (2.0, 4.0), (1.3, 5.8))):
            kit.cylinder(bm, r, 2.6, (0, 0, z + 1.3), "z", 8, 5, radius_end=0.1)
    elif kind == "dune":
        b = bmesh.ops.create_icosphere(bm, subdivisions=2, radius=1.0)
        for v in bm.verts:
            v.co = Vector((v.co.x * 22, v.co.y * 12, max(0.0, v.co.z) * 7))
        for f in bm.faces:
            f.material_index = 6
    elif kind.startswith("building"):
        h = {"building_a": 9, "building_b": 14, "building_c": 18}[kind]
        wall = {"building_a": S4, "building_b": S0, "building_c": S1}[kind]
        kit.box(bm, (14, 10, h), (0, 0, h / 2), wall)
        for z in range(2, int(h) - 1, 3):
            kit.box(bm, (14.1, 10.1, 0.5), (0, 0, z), S2)
            kit.box(bm, (11.5, 10.16, 0.9), (0, 0, z + 1.4), S3)  # rows of lit windows
        kit.box(bm, (4, 3, 2), (3, 2, h + 1), S2)
    elif kind == "rails":
        for k in range(8):
            kit.box(bm, (2.6, 0.28, 0.16), (0, -2.625 + k * 0.75, 0.08), S2)
        for x in (-0.72, 0.72):
            kit.box(bm, (0.1, 6.0, 0.16), (x, 0, 0.24), S4)
    elif kind == "boundary":
        for k in range(2):
            kit.box(bm, (0.3, 0.3, 2.0), (-3 + 6 * k, 0, 1.0), S2)
        kit.box(bm, (6.0, 0.12, 1.4), (0, 0, 1.1), S4)
    obj = kit.new_object("Proto_" + kind, bm)
    kit.bevel(obj, bevel, 1, 30)
    return obj


def landmark(kind, rng):
    """A landmark big enough to read from across the map, built round a capture point at its origin."""
    bm = bmesh.new()
    if kind == "tower":  # a timber watch tower beside the point
        for x in (-1.8, 1.8):
            for y in (-1.8, 1.8):
                kit.box(bm, (0.35, 0.35, 9), (x + 9, y, 4.5), S2)
        kit.box(bm, (5, 5, 0.4), (9, 0, 8.5), S0)
        kit.box(bm, (5.2, 5.2, 1.0), (9, 0, 9.2), S0)
        kit.profile_solid(bm, [(-3, 11), (3, 11), (0, 13)], 3.0, 3.0, S1, x_offset=9)
        kit.box(bm, (5.6, 5.6, 0.2), (9, 0, 11), S1)
        for k in range(6):
            a = 2 * math.pi * k / 6
            kit.box(bm, (3.2, 1.0, 0.9), (-8 + 3 * math.cos(a), 8 + 3 * math.sin(a), 0.45), S3, rot_z=a + math.pi / 2)
    elif kind == "bunker":
        kit.loft(bm, [kit.polygon_ring(kit.chamfer_plan(10, 6, 6, 3, 3), 0), kit.polygon_ring(kit.chamfer_plan(10, 6, 6, 3, 3), 4, (0.8, 0.7))], S4)
        kit.box(bm, (9, 0.5, 0.8), (0, -4.6, 3.0), S2)
        kit.cylinder(bm, 0.15, 6, (6, 2, 7), "z", 6, S2)
        kit.box(bm, (3, 0.1, 1.8), (7.5, 2, 9), S1)
        for x in (-14, 14):
            kit.box(bm, (6, 1.2, 1.2), (x, 8, 0.6), S3)
            kit.box(bm, (6, 1.2, 1.2), (-x, -8, 0.6), S3)
    elif kind == "watertower":
        for k in range(4):
            a = math.pi / 4 + k * math.pi / 2
            kit.box(bm, (0.4, 0.4, 10), (10 + 2.4 * math.cos(a), 2.4 * math.sin(a), 5), S2)
        kit.cylinder(bm, 3.2, 4.0, (10, 0, 12), "z", 16, S0)
        kit.cylinder(bm, 3.4, 1.2, (10, 0, 14.6), "z", 16, S1, radius_end=0.4)
        kit.box(bm, (7, 7, 0.3), (10, 0, 9.9), S2)
    elif kind == "tanks":
        for (x, y, r, h) in ((10, 4, 5, 9), (-9, -6, 4, 7), (-2, 12, 3, 6)):
            kit.cylinder(bm, r, h, (x, y, h / 2), "z", 20, S0)
            kit.cylinder(bm, r * 1.02, 0.5, (x, y, h * 0.7), "z", 20, S1)
            kit.cylinder(bm, r * 0.98, 0.6, (x, y, h + 0.3), "z", 20, S4, radius_end=r * 0.6)
            kit.box(bm, (0.3, 0.3, h), (x + r, y, h / 2), S2)
    elif kind == "column":
        kit.cylinder(bm, 2.2, 24, (9, 0, 12), "z", 14, S4)
        for z in (5, 11, 17, 23):
            kit.cylinder(bm, 2.6, 0.6, (9, 0, z), "z", 14, S1)
        kit.cylinder(bm, 0.4, 10, (-9, 4, 5), "z", 8, S2)
        kit.cylinder(bm, 0.8, 1.2, (-9, 4, 10.6), "z", 8, S3)
        kit.box(bm, (12, 4, 3), (-2, -10, 1.5), S0)
        kit.cylinder(bm, 0.6, 18, (0, -6, 4), "x", 10, S4)
    elif kind == "piperack":
        for k in range(5):
            x = -12 + k * 6
            for y in (-2, 2):
                kit.box(bm, (0.4, 0.4, 6), (x, y + 9, 3), S2)
            kit.box(bm, (0.4, 4.4, 0.4), (x, 9, 6), S2)
        for y, r in ((-1, 0.5), (0, 0.6), (1.2, 0.45)):
            kit.cylinder(bm, r, 26, (0, 9 + y, 6.6 + r), "x", 10, S0 if y else S1)
        kit.cylinder(bm, 3, 5, (-10, -8, 2.5), "z", 16, S4)
    elif kind == "signal":
        kit.box(bm, (4, 4, 8), (9, 0, 4), S0)
        kit.box(bm, (5, 5, 3), (9, 0, 9.5), S4)
        kit.profile_solid(bm, [(-3, 11), (3, 11), (0, 13)], 3, 3, S1, x_offset=9)
        for x in range(-3, 4, 2):
            kit.box(bm, (1.0, 0.1, 1.6), (9 + x * 0.6, -2.55, 9.6), S3)
        for x in (-6, 6):
            kit.cylinder(bm, 0.2, 6, (x, -10, 3), "z", 6, S2)
            kit.box(bm, (0.8, 0.4, 1.6), (x, -10, 6.5), S1)
    elif kind == "shed":
        kit.box(bm, (22, 12, 7), (0, 12, 3.5), S0)
        kit.profile_solid(bm, [(-7, 7), (7, 7), (0, 10)], 11.4, 11.4, S1)
        for x in (-6, 0, 6):
            kit.box(bm, (4, 0.3, 5.5), (x, 5.9, 2.75), S2)
        kit.box(bm, (1.2, 1.2, 4), (8, 14, 10), S4)
    elif kind == "mill":
        kit.cylinder(bm, 3.5, 10, (10, 0, 5), "z", 12, S0, radius_end=2.6)
        kit.cylinder(bm, 2.9, 3, (10, 0, 11.5), "z", 12, S1, radius_end=0.3)
        for k in range(4):
            a = math.pi / 4 + k * math.pi / 2
            cx, cz = 10 + 4.6 * math.cos(a), 10.5 + 4.6 * math.sin(a)
            kit.box(bm, (1.4, 0.2, 8.5), (cx, -3.3, cz), S3)
        kit.box(bm, (0.6, 0.6, 0.6), (10, -3.2, 10.5), S2)
    elif kind == "church":
        kit.box(bm, (8, 16, 6), (0, 10, 3), S0)
        kit.profile_solid(bm, [(2, 6), (18, 6), (10, 9.5)], 4.4, 4.4, S1)
        kit.box(bm, (5, 5, 14), (0, 0, 7), S0)
        kit.loft(bm, [kit.polygon_ring([(-2.8, -2.8), (2.8, -2.8), (2.8, 2.8), (-2.8, 2.8)], 14), kit.polygon_ring([(-0.1, -0.1), (0.1, -0.1), (0.1, 0.1), (-0.1, 0.1)], 21)], S1)
        kit.box(bm, (1.4, 0.2, 2.4), (0, -2.55, 10.5), S2)
    elif kind == "barn":
        kit.box(bm, (10, 14, 5), (-11, 0, 2.5), S1)
        kit.profile_solid(bm, [(-7.5, 5), (7.5, 5), (4, 8), (-4, 8)], 5.4, 5.4, S2, x_offset=-11)
        kit.box(bm, (0.2, 5, 4), (-5.9, 0, 2), S3)
        for k in range(4):
            kit.cylinder(bm, 0.9, 1.6, (8, -6 + k * 3, 0.9), "y", 10, S3)
    elif kind == "crane":
        for x in (-4, 4):
            for y in (-3, 3):
                kit.box(bm, (0.8, 0.8, 14), (x + 9, y, 7), S3)
        kit.box(bm, (10, 8, 2), (9, 0, 15), S3)
        kit.box(bm, (4, 4, 3), (9, 2, 17.5), S0)
        kit.box(bm, (2, 30, 1.6), (9, -8, 18.5), S3)
        kit.cylinder(bm, 0.08, 10, (9, -20, 13), "z", 4, S2)
        kit.box(bm, (6, 2.6, 2.6), (9, -20, 7), S1)
    elif kind == "warehouse":
        kit.box(bm, (24, 14, 8), (0, 14, 4), S4)
        for x in range(-10, 12, 4):
            kit.box(bm, (0.3, 14.2, 8.2), (x, 14, 4.1), S2)
        kit.box(bm, (24.4, 14.4, 0.6), (0, 14, 8.2), S0)
        for x in (-6, 6):
            kit.box(bm, (6, 0.3, 5.5), (x, 6.9, 2.75), S1)
    elif kind == "lighthouse":
        kit.cylinder(bm, 2.6, 16, (10, 0, 8), "z", 14, S4, radius_end=1.8)
        for z in (3, 8, 13):
            kit.cylinder(bm, 2.7 - z * 0.05, 1.6, (10, 0, z), "z", 14, S1)
        kit.cylinder(bm, 1.6, 2.2, (10, 0, 17.1), "z", 10, S3)
        kit.cylinder(bm, 2.0, 1.4, (10, 0, 18.9), "z", 10, S1, radius_end=0.2)
    obj = kit.new_object("Landmark", bm)
    kit.bevel(obj, 0.06, 1, 30)
    return obj


def scenery_kinds(theme):
    return {"trees": ["tree", "tree", "rock"], "pines": ["pine", "pine", "rock"], "dunes": ["rock", "silo", "pipe", "container", "container_red", "rock", "silo"],
            "village": ["tree", "tree", "house", "house2", "tree", "rock"],
            "harbour": ["building_a", "building_b", "building_c", "building_a", "container", "container_red", "crane_small"]}[theme["scenery"]]


# ------------------------------------------------------------------ assembly


def paint_palette(theme):
    foliage = {"trees": "#4E7A34", "village": "#4E7A34", "pines": "#3E6A4A", "dunes": "#D2B27C", "harbour": "#3E6E9E"}[theme["scenery"]]
    rock = {"trees": "#7A7468", "village": "#7A7468", "pines": "#6E737A", "dunes": "#A08660", "harbour": "#6A6C70"}[theme["scenery"]]
    return [kit.srgb(c) for c in theme["paint"]] + [kit.srgb(foliage), kit.srgb(theme["ground"][1]), kit.srgb(rock)]


def place(proto, name, loc, rot, parent):
    obj = bpy.data.objects.new(name, proto.data)
    bpy.context.scene.collection.objects.link(obj)
    obj.location = loc
    obj.rotation_euler.z = rot
    obj.parent = parent
    return obj


def build(code, assets):
    theme = THEMES[code]
    scene = kit.reset_scene()
    rng = random.Random(sum(map(ord, code)))
    root = kit.new_empty(code)
    ground = build_ground(theme)
    ground.parent = root
    bpy.context.view_layer.update()
    gtree = BVHTree.FromObject(ground, bpy.context.evaluated_depsgraph_get())
    palette = paint_palette(theme)
    rock_palette = list(palette)
    rock_palette[S4] = tuple(c * 0.8 for c in palette[S4])
    protos = {}

    def proto(kind):
        if kind not in protos:
            p = prop_mesh(kind, rng)
            bpy.context.view_layer.update()
            kit.bake_occlusion([p], palette, rays=10)
            kit.assign_material(p, kit.vertex_colour_material("Paint", 0.8))
            p.location = (0, 0, -500)  # the prototype itself sits out of sight and is not exported
            protos[kind] = p
        return protos[kind]

    groups = {n: kit.new_empty(n, parent=root) for n in ("Landmarks", "Cover", "Destructibles", "Scenery", "Markers")}
    rd_lines = roads()
    solid = []  # (x, y, radius) kept clear

    # landmarks, turned so the side of each facing the nearer base is the same for both sides
    # the centre point keeps its middle clear: its landmark stands twice, once each side, turned half round
    for (label, (px, py)), kind in zip(POINTS.items(), theme["landmarks"]):
        spots = [(px, py, 0.0 if px <= 0 else math.pi, "")] if label != "B" else [(17, 0, 0.0, "_1"), (-17, 0, math.pi, "_2")]
        for k, (lx, ly, rot, suffix) in enumerate(spots):
            lm = landmark(kind, random.Random(len(code) * 10 + k))
            bpy.context.view_layer.update()
            lm.parent = groups["Landmarks"]
            lm.name = "Landmark_" + label + suffix
            lm.location = (lx, ly, ground_height_at(gtree, lx, ly) - 0.05)
            lm.rotation_euler.z = rot
        solid.append((px, py, 26))
    solid += [(0, -BASE_Y, 22), (0, BASE_Y, 22)]
    if theme.get("berm") == "containers":
        solid += [(cx, cy, 16) for (cx, cy), _, _, _ in berms()]

    # cover every 20 to 30 m: a jittered grid over side A, turned for side B
    kinds = theme["props"]
    cover = []
    for gx in range(-4, 5):
        for gy in range(-4, 0):
            x = gx * 22 + rng.uniform(-6, 6)
            y = gy * 22 + 11 + rng.uniform(-6, 6)
            if any(math.hypot(x - sx, y - sy) < r for sx, sy, r in solid):
                continue
            if min(dist_to_polyline((x, y), r) for r in rd_lines) < 7:
                continue
            if abs(x) > HALF - 6 or abs(y) > HALF - 6:
                continue
            kind = kinds[rng.randrange(len(kinds))]
            cover.append((kind, x, y, rng.uniform(0, math.pi)))
    cover += [(k, -x, -y, r + math.pi) for k, x, y, r in cover]
    extras = {"rock": "rock", "sandbags": "crate_stack", "hay": "fence", "tyres": "sandbags", "container": "container_red",
              "pipe": "barrels", "barrels": "container", "wagon": "concrete", "concrete": "rock", "wall": "tree",
              "house": "tree", "house2": "tree", "crane_small": "container", "container_red": "container_amber"}
    n = 0
    for i, (kind, x, y, r) in enumerate(cover):
        group = [(kind, 0.0, 0.0, 0.0)]
        second = extras.get(kind, "rock")
        if second in ("crate_stack", "fence"):
            second = "rock"
        if second == "tree" and theme["scenery"] not in ("trees", "pines", "village"):
            second = "rock"
        group.append((second, 4.5, 3.0, 0.6))
        if (i * 7) % 3 == 0:
            group.append(("rock", -4.0, 2.5, 1.3))
        for kind2, dx, dy, dr in group:
            c, s_ = math.cos(r), math.sin(r)
            px, py = x + dx * c - dy * s_, y + dx * s_ + dy * c
            n += 1
            place(proto(kind2), f"Cover_{n:03d}_{kind2}", (px, py, ground_height_at(gtree, px, py) - 0.1), r + dr, groups["Cover"])

    # a harbour walls its middle lane with stacked containers where the other arenas raise earth berms
    if theme.get("berm") == "containers":
        colours = ("container", "container_red", "container_amber")
        for (cx, cy), length, w, bh in berms():
            count = int(length / 6.2) + 1
            for row, dy in enumerate((-1.3, 1.3)):
                for tier in range(2):
                    for k in range(count - row):
                        px = cx - (count - 1) * 3.1 + k * 6.2 + row * 3.1
                        py = cy + dy
                        kind2 = colours[rng.randrange(3)]
                        n += 1
                        place(proto(kind2), f"Cover_{n:03d}_{kind2}", (px, py, ground_height_at(gtree, px, py) - 0.05 + tier * 2.6),
                              rng.uniform(-0.03, 0.03), groups["Cover"])

    # things to crush: fences along the roads near the points and crate stacks by the cover
    crush = []
    for line in ROADS_A[1:3]:
        for (x0, y0), (x1, y1) in zip(line, line[1:]):
            seglen = math.hypot(x1 - x0, y1 - y0)
            ang = math.atan2(y1 - y0, x1 - x0)
            nx, ny = -math.sin(ang), math.cos(ang)
            for k in range(2, int(seglen / 4.2) - 2, 3):
                t = k * 4.2 / seglen
                for side in (-1, 1):
                    if rng.random() < 0.5:
                        crush.append(("fence", x0 + (x1 - x0) * t + side * nx * 6.5, y0 + (y1 - y0) * t + side * ny * 6.5, ang))
    for kind, x, y, r in cover[: len(cover) // 2 : 3]:
        crush.append(("crate", x + 4 * math.cos(r), y + 4 * math.sin(r), r))
    crush += [(k, -x, -y, r + math.pi) for k, x, y, r in crush]
    counts = {"fence": 0, "crate": 0}
    for kind, x, y, r in crush:
        counts[kind] += 1
        place(proto(kind), f"{kind.capitalize()}_{counts[kind]:02d}", (x, y, ground_height_at(gtree, x, y) - 0.05), r, groups["Destructibles"])

    # a rail yard lays its lanes with track
    if code == "SnowRailYard":
        k = 0
        for line in [l for l in rd_lines if l in ROADS_A[:3] or l in [[turn(p) for p in r] for r in ROADS_A[:3]]]:
            for (x0, y0), (x1, y1) in zip(line, line[1:]):
                seglen = math.hypot(x1 - x0, y1 - y0)
                ang = math.atan2(y1 - y0, x1 - x0) - math.pi / 2
                for j in range(int(seglen / 6)):
                    t = (j * 6 + 3) / seglen
                    x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
                    place(proto("rails"), f"Rails_{k:03d}", (x, y, ground_height_at(gtree, x, y) - 0.05), ang, groups["Scenery"])
                    k += 1

    # the boundary and the scenery beyond it
    k = 0
    for side in range(4):
        for i in range(34):
            t = -HALF + 3 + i * 6
            x, y, r = [(t, -HALF - 1, 0), (HALF + 1, t, math.pi / 2), (-t, HALF + 1, 0), (-HALF - 1, -t, math.pi / 2)][side]
            if theme["water"] == "sea" and side == 1:
                continue
            place(proto("boundary"), f"Boundary_{k:03d}", (x, y, ground_height_at(gtree, x, y) - 0.1), r, groups["Scenery"])
            k += 1
    skinds = scenery_kinds(theme)
    for i in range({"harbour": 460, "village": 460, "trees": 420}.get(theme["scenery"], 320)):
        a = rng.uniform(0, 2 * math.pi)
        d = rng.uniform(HALF + 8, OUTER - 10)
        x, y = d * math.cos(a), d * math.sin(a)
        x, y = max(-OUTER + 8, min(OUTER - 8, x * 1.3)), max(-OUTER + 8, min(OUTER - 8, y * 1.3))
        if max(abs(x), abs(y)) < HALF + 8:
            continue
        if theme["water"] == "sea" and x > HALF + 6:
            continue
        kind = skinds[rng.randrange(len(skinds))]
        place(proto(kind), f"Scenery_{i:03d}", (x, y, ground_height_at(gtree, x, y) - 0.2), rng.uniform(0, 6.28), groups["Scenery"])

    # markers for the scene author: bases, points and the spawn paths
    for label, (x, y) in POINTS.items():
        kit.new_empty(f"Point{label}", (x, y, ground_height_at(gtree, x, y)), groups["Markers"])
    for team, sy in (("A", -1), ("B", 1)):
        kit.new_empty(f"Base{team}", (0, sy * BASE_Y, ground_height_at(gtree, 0, sy * BASE_Y)), groups["Markers"])
        for lane, line in zip(("Middle", "West", "East"), ROADS_A[:3]):
            pts = line if team == "A" else [turn(p) for p in line]
            for j, (x, y) in enumerate(pts):
                kit.new_empty(f"Path{team}_{lane}_{j}", (x, y, ground_height_at(gtree, x, y)), groups["Markers"])

    water = None
    if theme["water"]:
        bm = bmesh.new()
        if theme["water"] == "river":
            kit.box(bm, (2 * OUTER, 24, 0.1), (0, 0, -1.3), 0)
        else:
            kit.box(bm, (OUTER - HALF, 2 * OUTER, 0.1), ((OUTER + HALF) / 2 + 3, 0, -1.2), 0)
        water = kit.new_object("Water", bm, root)
        c = kit.srgb("#3E7AA0" if theme["water"] == "river" else "#3A4E7A")
        attr = water.data.color_attributes.new("Col", "BYTE_COLOR", "CORNER")
        for d in attr.data:
            d.color = (*c, 1.0)
        kit.assign_material(water, kit.vertex_colour_material("Water", 0.15))

    # ground occlusion: darken the ground under and around every object
    bpy.context.view_layer.update()
    bake_ground(ground, [o for o in scene.objects if o.type == "MESH" and o is not ground and not o.name.startswith("Proto_") and o is not water])
    kit.assign_material(ground, kit.vertex_colour_material("Ground", 0.9))
    for lm in groups["Landmarks"].children:
        kit.bake_occlusion([lm], palette, rays=12)
        kit.assign_material(lm, kit.vertex_colour_material("Paint", 0.8))

    check_lines_of_fire(scene, ground)
    out = os.path.join(assets, "Arenas")
    os.makedirs(os.path.join(out, "Meshes"), exist_ok=True)
    export = [o for o in scene.objects if not o.name.startswith("Proto_")]
    kit.export_glb(os.path.join(out, "Meshes", code + ".glb"), export)
    for p in protos.values():
        p.hide_render = True
    render_pictures(scene, theme, code, out)


def bake_ground(ground, objects, rays=10, distance=14.0):
    verts, polys = [], []
    for o in objects + [ground]:
        mw = o.matrix_world
        base = len(verts)
        verts.extend(mw @ v.co for v in o.data.vertices)
        polys.extend([base + i for i in p.vertices] for p in o.data.polygons)
    tree = BVHTree.FromPolygons(verts, polys)
    rng = random.Random(3)
    dirs = []
    while len(dirs) < rays:
        v = Vector((rng.uniform(-1, 1), rng.uniform(-1, 1), rng.uniform(0.15, 1)))
        if v.length <= 1:
            dirs.append(v.normalized())
    me = ground.data
    src = me.attributes["Col"]
    attr = me.color_attributes.new("Col2", "BYTE_COLOR", "POINT")
    for v in me.vertices:
        o = v.co + v.normal * 0.15
        open_rays = 0.0
        for d in dirs:
            hit = tree.ray_cast(o, d, distance)
            open_rays += 1.0 if hit[0] is None else (hit[3] / distance) ** 0.7
        ao = 0.45 + 0.55 * (open_rays / rays)
        c = src.data[v.index].color
        attr.data[v.index].color = (c[0] * ao, c[1] * ao, c[2] * ao, 1.0)
    me.attributes.remove(src)
    attr.name = "Col"
    me.color_attributes.active_color = me.color_attributes["Col"]


def check_lines_of_fire(scene, ground, tries=400):
    """Fails the build if a gun in one base can see any part of the other base."""
    verts, polys = [], []
    for o in scene.objects:
        if o.type != "MESH" or o.name.startswith("Proto_") or o.name == "Water":
            continue
        mw = o.matrix_world
        base = len(verts)
        verts.extend(mw @ v.co for v in o.data.vertices)
        polys.extend([base + i for i in p.vertices] for p in o.data.polygons)
    tree = BVHTree.FromPolygons(verts, polys)
    rng = random.Random(1)
    clear = 0
    for _ in range(tries):
        a = Vector((rng.uniform(-14, 14), -BASE_Y + rng.uniform(-8, 8), 0))
        b = Vector((rng.uniform(-14, 14), BASE_Y + rng.uniform(-8, 8), 0))
        for p in (a, b):
            hit = tree.ray_cast(Vector((p.x, p.y, 200)), Vector((0, 0, -1)), 500)
            p.z = (hit[0].z if hit[0] else 0) + 2.4
        d = b - a
        hit = tree.ray_cast(a, d.normalized(), d.length - 0.5)
        if hit[0] is None:
            clear += 1
    print(f"lines of fire from base to base: {clear} of {tries} clear")
    if clear:
        raise SystemExit("a base can see the other base")


def add_fog(scene, theme):
    """Haze in the sky's own colour blended in with the distance. The environment pass holds the sky only where
    it shows, so the haze colour everywhere is the sky spread across from the nearby open parts of the frame
    (spread over the sky too, so that no edge of an object keeps a dark rim)."""
    start, depth, most = theme.get("fog", (60, 240, 0.6))
    scene.world.mist_settings.start = start
    scene.world.mist_settings.depth = depth
    scene.world.mist_settings.falloff = "QUADRATIC"
    layer = scene.view_layers[0]
    layer.use_pass_mist = True
    layer.use_pass_environment = True
    scene.use_nodes = True
    nt = scene.node_tree
    for node in list(nt.nodes):
        nt.nodes.remove(node)

    def node(kind, **settings):
        n = nt.nodes.new(kind)
        for key, value in settings.items():
            setattr(n, key, value)
        return n

    def blur(source):
        b = node("CompositorNodeBlur", filter_type="FAST_GAUSS", use_relative=True, factor_x=60, factor_y=20)
        nt.links.new(source, b.inputs["Image"])
        return b.outputs["Image"]

    passes = node("CompositorNodeRLayers")
    grey = node("CompositorNodeRGBToBW")
    nt.links.new(passes.outputs["Env"], grey.inputs[0])
    open_sky = node("CompositorNodeMath", operation="GREATER_THAN")
    open_sky.inputs[1].default_value = 1e-4
    nt.links.new(grey.outputs[0], open_sky.inputs[0])
    weight = node("CompositorNodeMath", operation="MAXIMUM")
    weight.inputs[1].default_value = 1e-3
    nt.links.new(blur(open_sky.outputs[0]), weight.inputs[0])
    spread = node("CompositorNodeMixRGB", blend_type="DIVIDE")
    spread.inputs["Fac"].default_value = 1.0
    nt.links.new(blur(passes.outputs["Env"]), spread.inputs[1])
    nt.links.new(weight.outputs[0], spread.inputs[2])
    amount = node("CompositorNodeMath", operation="MULTIPLY")
    amount.inputs[1].default_value = most
    nt.links.new(passes.outputs["Mist"], amount.inputs[0])
    mix = node("CompositorNodeMixRGB")
    nt.links.new(amount.outputs[0], mix.inputs["Fac"])
    nt.links.new(passes.outputs["Image"], mix.inputs[1])
    nt.links.new(spread.outputs["Image"], mix.inputs[2])
    out = node("CompositorNodeComposite")
    nt.links.new(mix.outputs["Image"], out.inputs["Image"])
    scene.render.use_compositing = True


def render_pictures(scene, theme, code, out):
    sun = kit.render_setup(scene, 1280, 720, samples=96, transparent=False, sun_dir=theme["sun_dir"])
    sun.data.color = theme["sun"]
    sun.data.energy = 3.6
    nt = scene.world.node_tree
    sky = nt.nodes.new("ShaderNodeTexSky")
    sky.sky_type = "NISHITA"
    sd = Vector(theme["sun_dir"]).normalized()
    sky.sun_elevation = math.asin(sd.z)
    sky.sun_rotation = math.atan2(sd.y, sd.x) + math.pi / 2
    sky.altitude = 200
    sky.air_density = 1.2
    sky.dust_density = 1.2 if theme["water"] != "sea" else 4.0
    bg = nt.nodes["Background"]
    nt.links.new(sky.outputs["Color"], bg.inputs["Color"])
    bg.inputs["Strength"].default_value = 0.1 if sd.z > 0.4 else 0.16
    sun.data.energy = 2.4 if sd.z > 0.4 else 1.8
    scene.view_settings.exposure = -0.3
    scene.cycles.max_bounces = 2
    scene.cycles.sample_clamp_indirect = 1.5
    scene.cycles.sample_clamp_direct = 4.0
    scene.cycles.samples = 160  # enough to keep the shaded walls clean without a denoiser
    scene.cycles.sample_clamp_indirect = 1.0
    add_fog(scene, theme)
    # loading picture: low over side A's middle lane, looking at the centre landmark
    kit.add_camera(scene, (-34, -70, 16), (4, 0, 3), 28)
    scene.render.filepath = os.path.join(out, code + "Loading.png")
    bpy.ops.render.render(write_still=True)
    # minimap: straight down over the play area, without haze, under a high sun so that short shadows keep it clear
    scene.render.use_compositing = False
    sun.rotation_euler = Vector((sd.x * 0.35, sd.y * 0.35, 1.0)).to_track_quat("Z", "Y").to_euler()
    sun.data.energy = 2.4
    scene.render.resolution_x = scene.render.resolution_y = 512
    scene.cycles.samples = 16
    kit.add_camera(scene, (0, 0, 300), (0, 0.001, 0), ortho_scale=2 * HALF)
    scene.render.filepath = os.path.join(out, code + "Minimap.png")
    bpy.ops.render.render(write_still=True)


def main():
    argv = sys.argv[sys.argv.index("--") + 1 :] if "--" in sys.argv else []
    for code in argv[1:] or list(THEMES):
        build(code, argv[0])


if __name__ == "__main__":
    main()
