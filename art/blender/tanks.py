"""The fifteen tanks: one builder of shared parts, fifteen sets of proportions and parts.

Run: blender -b -noaudio --python-exit-code 1 -P art/blender/tanks.py -- OUT_DIR [PREFAB ...]
"""

import math
import os
import sys

import bmesh
import bpy
from mathutils import Vector

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402

# Paint slots of every tank part.
BASE, SECOND, DARK, RUBBER, TRIM, METAL = range(6)

LOD_SEGMENTS = {0: (12, 10, 1), 1: (8, 7, 0), 2: (6, 5, 0)}  # wheel, barrel, bevel segments

# ------------------------------------------------------------------ designs
# Lengths in metres. The front of the hull is towards -y. "turret_y" is the ring's place along the hull.

COMMON = dict(
    length=6.4, width=3.3, track=0.62, wheels=5, wheel_r=0.36, fender_z=1.0, hull_top=1.55, nose=0.45, glacis=1.5,
    rear_drop=0.15, side_slope=0.12, turret="box", turret_y=0.15, turret_size=(2.3, 2.6, 0.75), turret_taper=0.85,
    bustle=0.0, gun_len=4.2, gun_r=0.1, gun_z=0.4, brake="none", fume=False, mantlet=(0.6, 0.45, 0.5),
    skirts=False, stowage=False, plates=False, exhausts=0, mast=False, hatch="cupola", trim=False, antenna=True,
    camo=False, bevel=0.05, rollers=0, lights=True, tools=False, roof_slope=0.0, smoke=False,
    # the biggest tanks spend fewer triangles on each wheel and camouflage band, to stay near 3,000 up close
    wheel_segments=12, camo_cuts=9,
)

TANKS = {
    # main battle tanks: broad hulls, heavy turrets
    "BulwarkTank": dict(
        palette=("#6F7A4A", "#5A6440", "#3A3C36", "#1E1F1F", "#C9B27A", "#8A8D86"),
        skirts=True, turret="box", turret_size=(3.0, 2.9, 0.92), brake="box", tools=True, turret_y=0.25,
    ),
    "WardenTank": dict(
        palette=("#8C7C58", "#6E6245", "#3C3A33", "#1F1E1C", "#D8CFA8", "#8E8B80"),
        turret="cast", turret_size=(3.0, 3.0, 1.0), glacis=2.1, nose=0.35, stowage=True, fume=True, wheels=6,
        rollers=3, turret_y=0.25,
    ),
    "RampartTank": dict(
        palette=("#5B6B73", "#46545B", "#30363A", "#1B1D1F", "#E2E7EA", "#8C949A"),
        turret="wedge", turret_size=(3.2, 3.1, 0.92), plates=True, smoke=True, exhausts=2, skirts=True, brake="box",
        camo=True, camo_colour="#3F4B52", length=6.8, width=3.45, wheels=6, tools=True,
    ),
    "CitadelTank": dict(
        palette=("#7A5B3E", "#5F4630", "#33302C", "#1C1B1A", "#E8B04A", "#9A948C"),
        turret="box", turret_size=(3.5, 3.2, 1.02), bustle=1.0, smoke=True, wheels=7, brake="round", length=7.4, width=3.6,
        wheel_r=0.34, skirts=True, stowage=True, camo=True, camo_colour="#4C3A29", exhausts=2, mast=True,
        trim=True, fume=True, gun_len=5.0, gun_r=0.12, turret_y=0.25, hull_top=1.6, tools=True,
        wheel_segments=10, camo_cuts=5,
    ),
    "MonolithTank": dict(
        palette=("#4A4F5A", "#383C45", "#2A2B2F", "#18191B", "#FFB62E", "#9AA0AA"),
        turret="slab", turret_size=(3.4, 3.5, 1.12), smoke=True, length=7.2, width=3.7, wheels=7, wheel_r=0.34, hull_top=1.7,
        glacis=1.0, nose=0.8, side_slope=0.0, skirts=True, plates=True, brake="round", gun_len=4.8, gun_r=0.13,
        exhausts=2, trim=True, camo=True, camo_colour="#2F333B", bevel=0.04, stowage=True, tools=True,
        wheel_segments=10, camo_cuts=5,
    ),
    # light tanks: small and rounded
    "HornetTank": dict(
        palette=("#9DA65C", "#7E8748", "#3B3D33", "#1F201C", "#E9E3B8", "#90928A"),
        length=4.6, width=2.6, track=0.48, wheels=4, wheel_r=0.34, fender_z=0.8, hull_top=1.2, nose=0.35, glacis=1.4,
        turret="cast", turret_size=(1.45, 1.5, 0.6), turret_y=0.0, gun_len=2.4, gun_r=0.065, gun_z=0.3,
        mantlet=(0.35, 0.3, 0.3), bevel=0.12, hatch="round", antenna=True, lights=True,
    ),
    "MartenTank": dict(
        palette=("#B99A62", "#9A7E4D", "#3F3A32", "#1F1D1A", "#EFE2C2", "#8F8A80"),
        length=4.9, width=2.7, track=0.45, wheels=4, wheel_r=0.42, fender_z=0.85, hull_top=1.15, nose=0.4, glacis=1.2,
        turret="cast", turret_size=(1.6, 1.7, 0.55), turret_y=0.2, gun_len=2.6, gun_r=0.06, gun_z=0.28,
        mantlet=(0.3, 0.3, 0.28), bevel=0.11, hatch="open", stowage=True, antenna=True,
    ),
    "LynxTank": dict(
        palette=("#5E7F86", "#4A666C", "#31393B", "#1B1E1F", "#F2F5F8", "#8D979A"),
        length=5.3, width=2.8, track=0.5, wheels=5, wheel_r=0.32, fender_z=0.8, hull_top=1.2, nose=0.25, glacis=2.4,
        turret="cast", turret_size=(1.5, 1.8, 0.55), turret_y=0.85, gun_len=2.9, gun_r=0.065, gun_z=0.28,
        mantlet=(0.34, 0.3, 0.3), bevel=0.1, skirts=True, brake="round", antenna=True, hatch="round", tools=True,
    ),
    "KestrelTank": dict(
        palette=("#6E7E5C", "#58674A", "#34382F", "#1D1F1B", "#F0D36A", "#8C9086"),
        length=5.4, width=3.2, track=0.52, wheels=5, wheel_r=0.31, fender_z=0.75, hull_top=1.05, nose=0.3, glacis=1.6,
        turret="flat", turret_size=(1.7, 1.9, 0.45), turret_y=0.3, smoke=True, gun_len=3.8, gun_r=0.055, gun_z=0.25,
        mantlet=(0.32, 0.28, 0.28), bevel=0.09, mast=True, camo=True, camo_colour="#46523A", stowage=True,
        brake="round", tools=True,
    ),
    "WraithTank": dict(
        palette=("#3A3F4A", "#2C3039", "#24262B", "#141517", "#48E0FF", "#7C8593"),
        length=5.6, width=3.1, track=0.5, wheels=5, wheel_r=0.3, fender_z=0.75, hull_top=1.12, nose=0.22, glacis=2.2,
        side_slope=0.35, turret="facet", turret_size=(1.9, 2.1, 0.42), smoke=True, turret_y=0.35, gun_len=3.3, gun_r=0.065,
        gun_z=0.22, mantlet=(0.36, 0.3, 0.26), bevel=0.02, skirts=True, trim=True, antenna=False, hatch="none",
        camo=True, camo_colour="#454B58", brake="box", lights=False,
    ),
    # tank destroyers: low, with a long gun
    "LancerTank": dict(
        palette=("#7B7F5A", "#646848", "#393B33", "#1E1F1C", "#D6CC9C", "#8E9088"),
        length=6.4, width=3.1, wheels=5, wheel_r=0.34, fender_z=0.8, hull_top=0.95, nose=0.3, glacis=1.0,
        turret="casemate", turret_size=(2.6, 2.9, 0.6), turret_y=-0.6, gun_len=5.6, gun_r=0.09, gun_z=0.28,
        mantlet=(0.75, 0.35, 0.5), hatch="round", skirts=False, tools=True,
    ),
    "PikeTank": dict(
        palette=("#A28A5C", "#7F6C48", "#3E3A33", "#1F1D1B", "#F2E2B0", "#8E8A80"),
        length=5.2, width=2.8, track=0.5, wheels=4, wheel_r=0.4, fender_z=0.8, hull_top=1.05, nose=0.35, glacis=1.4,
        turret="shield", turret_size=(1.9, 2.0, 0.75), turret_y=0.55, gun_len=4.2, gun_r=0.075, gun_z=0.4,
        mantlet=(0.3, 0.3, 0.3), bevel=0.06, hatch="none", stowage=True, brake="round",
    ),
    "HalberdTank": dict(
        palette=("#5F6E55", "#4C5944", "#32362F", "#1B1D1A", "#E4DFC4", "#8A8F86"),
        length=6.4, width=3.1, wheels=5, wheel_r=0.34, fender_z=0.8, hull_top=1.0, nose=0.3, glacis=2.6,
        turret="flat", turret_size=(2.0, 2.3, 0.55), turret_y=1.5, gun_len=6.4, gun_r=0.085, gun_z=0.3,
        mantlet=(0.5, 0.35, 0.36), brake="box", fume=True, skirts=True, exhausts=2, antenna=True, rollers=2,
    ),
    "BasiliskTank": dict(
        palette=("#6B5E4B", "#554A3B", "#35312B", "#1C1A18", "#E9C87A", "#948D82"),
        length=6.8, width=3.4, wheels=6, wheel_r=0.36, fender_z=0.85, hull_top=1.1, nose=0.4, glacis=1.4,
        turret="hunch", turret_size=(2.9, 3.1, 0.95), turret_y=-0.2, gun_len=5.2, gun_r=0.12, gun_z=0.35,
        mantlet=(0.9, 0.45, 0.65), brake="heavy", smoke=True, skirts=True, camo=True, camo_colour="#4A4035", exhausts=2,
        stowage=True, plates=True, tools=True,
        wheel_segments=10, camo_cuts=5,
    ),
    "ObeliskTank": dict(
        palette=("#59606B", "#444A53", "#2C2F34", "#17181A", "#FF6B3D", "#9AA1AB"),
        length=7.6, width=3.6, wheels=7, wheel_r=0.34, fender_z=0.85, hull_top=1.15, nose=0.4, glacis=1.3,
        turret="tall", turret_size=(3.2, 3.2, 1.35), turret_y=0.1, gun_len=6.6, gun_r=0.14, gun_z=0.55,
        mantlet=(1.0, 0.5, 0.7), brake="heavy", smoke=True, skirts=True, camo=True, camo_colour="#3A4049", trim=True,
        exhausts=2, mast=True, fume=True, tools=True, stowage=True,
        wheel_segments=10, camo_cuts=5,
    ),
}


def design(prefab):
    d = dict(COMMON)
    d.update(TANKS[prefab])
    return d


# ------------------------------------------------------------------ parts


def wheel_layout(d):
    """Road wheels, then the front idler and the rear drive sprocket, as (y, z, radius)."""
    n, r, half = d["wheels"], d["wheel_r"], d["length"] / 2
    first, last = -half + 0.55 + r, half - 0.55 - r
    road = [(first + (last - first) * i / (n - 1), r, r) for i in range(n)]
    idler = (-half + 0.32, r + 0.22, r * 0.72)
    sprocket = (half - 0.3, r + 0.26, r * 0.78)
    rollers = []
    if d["rollers"]:
        for i in range(d["rollers"]):
            t = (i + 1) / (d["rollers"] + 1)
            rollers.append((first + (last - first) * t, 2 * r + 0.13, 0.09))
    return road, idler, sprocket, rollers


def build_hull(bm, bm2, d, lod):
    L, W, half = d["length"], d["width"], d["length"] / 2
    fz, top = d["fender_z"], d["hull_top"]
    inner_hw = W / 2 - d["track"] - 0.03
    # the tub between the tracks
    belly = 2 * d["wheel_r"] * 0.55
    kit.profile_solid(
        bm,
        [(-half + 0.65, belly), (half - 0.45, belly), (half - 0.1, fz), (-half + 0.1, fz)],
        inner_hw, inner_hw, BASE,
    )
    # the upper hull over the tracks, sloped glacis and side plates
    nose_z = fz + d["nose"] * (top - fz)
    prof = [
        (-half, fz - 0.05),
        (half + 0.02, fz - 0.05),
        (half + 0.05, top - d["rear_drop"] - 0.05),
        (half - 0.15, top - 0.02 - d["roof_slope"]),
        (-half + d["glacis"], top),
        (-half - 0.05, nose_z),
    ]
    kit.profile_solid(bm, prof, W / 2, W / 2 - d["side_slope"] * (top - fz) * 2, BASE)
    skirts(bm, d, lod)
    bm = bm2
    # engine deck grille and rear plate
    deck_y = half - 0.9
    kit.box(bm, (W * 0.45, 1.0, 0.06), (0, deck_y, top - 0.03 - d["roof_slope"] * 0.6), DARK)
    if lod < 2:
        for i in range(5 if lod == 0 else 3):
            x = -W * 0.18 + i * W * 0.36 / (4 if lod == 0 else 2)
            kit.box(bm, (0.05, 0.9, 0.05), (x, deck_y, top + 0.02 - d["roof_slope"] * 0.6), METAL)
    if d["lights"] and lod < 2:
        for s in (-1, 1):
            kit.cylinder(bm, 0.09, 0.12, (s * W * 0.36, -half + 0.05, nose_z + 0.08), "y", 8 if lod == 0 else 6, TRIM)
    if d["tools"] and lod == 0:
        # tow cable, shovel and tool box on the fenders
        kit.box(bm, (0.28, 1.3, 0.2), (W / 2 - 0.2, 0.6, fz + 0.06), SECOND)
        kit.box(bm, (0.12, 1.0, 0.05), (-W / 2 + 0.14, -0.2, fz + 0.0), METAL)
        kit.cylinder(bm, 0.05, 1.6, (-W / 2 + 0.32, 0.9, fz + 0.02), "y", 6, DARK)
    if d["exhausts"]:
        seg = 8 if lod == 0 else 6
        for s in (-1, 1)[: d["exhausts"]]:
            kit.cylinder(bm, 0.11, 0.6, (s * W * 0.28, half + 0.05, top - 0.35), "y", seg, DARK)
            if lod == 0:
                kit.cylinder(bm, 0.14, 0.12, (s * W * 0.28, half + 0.32, top - 0.35), "y", seg, METAL)
    if d["trim"] and lod < 2:
        for s in (-1, 1):
            kit.box(bm, (0.04, L * 0.55, 0.05), (s * (W / 2 + 0.08 if d["skirts"] else W / 2 + 0.01), -0.2, fz - 0.02), TRIM)


def skirts(bm, d, lod):
    L, W, fz = d["length"], d["width"], d["fender_z"]
    if d["skirts"]:
        panels = 4 if lod == 0 else 1
        span = L * 0.86
        for s in (-1, 1):
            for i in range(panels):
                w = span / panels - (0.04 if panels > 1 else 0)
                y = -span / 2 + span * (i + 0.5) / panels
                kit.box(bm, (0.06, w, 0.5), (s * (W / 2 + 0.04), y, fz - 0.22), SECOND if i % 2 else BASE, rot_x=0.0)


def build_running_gear(bm_wheels, bm_track, d, lod, side):
    seg = d["wheel_segments"] if lod == 0 else LOD_SEGMENTS[lod][0]
    x = side * (d["width"] / 2 - d["track"] / 2)
    road, idler, sprocket, rollers = wheel_layout(d)
    wide = d["track"] * 0.78
    for y, z, r in road:
        kit.cylinder(bm_wheels, r - 0.06, wide, (x, y, z), "x", seg, DARK, cap_start=False)
        if lod < 2:
            kit.cylinder(bm_wheels, r * 0.4, 0.06, (x + side * wide / 2, y, z), "x", max(6, seg - 6), METAL, cap_start=False)
    for y, z, r in (idler, sprocket):
        kit.cylinder(bm_wheels, r, wide * 0.9, (x, y, z), "x", seg, DARK, cap_start=False)
        if lod < 2:
            kit.cylinder(bm_wheels, r * 0.45, 0.08, (x + side * wide * 0.45, y, z), "x", 6, METAL, cap_start=False)
    for y, z, r in rollers:
        if lod < 2:
            kit.cylinder(bm_wheels, r, wide * 0.5, (x, y, z), "x", 8, DARK)
    wheels = road + [idler, sprocket] + rollers
    path = kit.track_path(wheels, segments={0: 8, 1: 5, 2: 3}[lod])
    kit.track_band(bm_track, path, x, d["track"], 0.09, 0.75, 0)


def turret_shape(bm, d, lod):
    tl, tw, th = d["turret_size"]
    kind, taper = d["turret"], d["turret_taper"]
    hw, front, back = tw / 2, tl * 0.55, tl * 0.45
    if kind == "box":
        plan = kit.chamfer_plan(hw, front, back, 0.45, 0.2)
        kit.loft(bm, [kit.polygon_ring(plan, 0), kit.polygon_ring(plan, th, (taper, 0.88), (0, 0.08))], BASE)
    elif kind == "slab":
        plan = kit.chamfer_plan(hw, front, back, 0.15, 0.1)
        kit.loft(bm, [kit.polygon_ring(plan, 0), kit.polygon_ring(plan, th, (0.95, 0.95))], BASE)
    elif kind in ("cast", "facet"):
        seg = {0: 14, 1: 10, 2: 7}[lod] if kind == "cast" else 8
        plan = [(x, y * 1.0 + (0.12 * tl if y < 0 else 0)) for x, y in kit.circle_plan(hw, tl / 2, seg)]
        if kind == "facet":
            plan = [(x * 1.05, y) for x, y in kit.circle_plan(hw, tl / 2, 6, 0.0)]
            rings = [kit.polygon_ring(plan, 0), kit.polygon_ring(plan, th, (0.72, 0.8), (0, 0.1))]
        else:
            steps = [(0.0, 1.0), (0.45, 0.98), (0.8, 0.86), (1.0, 0.62)] if lod < 2 else [(0.0, 1.0), (0.6, 0.95), (1.0, 0.66)]
            rings = [kit.polygon_ring(plan, th * h, (s, s), (0, 0.05 * h)) for h, s in steps]
        kit.loft(bm, rings, BASE)
    elif kind == "wedge":
        plan = [(0, -front - 0.5), (hw * 0.9, -front * 0.4), (hw, back * 0.5), (hw * 0.8, back), (-hw * 0.8, back),
                (-hw, back * 0.5), (-hw * 0.9, -front * 0.4)]
        kit.loft(bm, [kit.polygon_ring(plan, 0), kit.polygon_ring(plan, th, (0.85, 0.85), (0, 0.1))], BASE)
    elif kind == "flat":
        plan = kit.chamfer_plan(hw, front, back, 0.55, 0.3)
        kit.loft(bm, [kit.polygon_ring(plan, 0), kit.polygon_ring(plan, th, (0.8, 0.82), (0, 0.1))], BASE)
    elif kind in ("casemate", "hunch", "tall"):
        cut = {"casemate": 0.4, "hunch": 0.6, "tall": 0.5}[kind]
        plan = kit.chamfer_plan(hw, front, back, cut, 0.15)
        top = {"casemate": (0.82, 0.7, 0.18), "hunch": (0.75, 0.62, 0.25), "tall": (0.7, 0.55, 0.3)}[kind]
        rings = [kit.polygon_ring(plan, -0.12), kit.polygon_ring(plan, th, top[:2], (0, top[2]))]
        kit.loft(bm, rings, BASE)
    elif kind == "shield":
        # an open-topped gun shield: a sloped front plate and two cheeks on a low ring
        kit.cylinder(bm, hw * 0.75, 0.22, (0, 0, 0.11), "z", {0: 14, 1: 10, 2: 7}[lod], BASE)
        kit.box(bm, (tw * 0.9, 0.08, th), (0, -front * 0.55, th * 0.55), BASE, rot_x=math.radians(-18))
        for s in (-1, 1):
            kit.box(bm, (0.07, tl * 0.6, th * 0.7), (s * tw * 0.44, -front * 0.2, th * 0.45), SECOND)
        kit.box(bm, (tw * 0.5, 0.5, 0.3), (0, back * 0.6, 0.35), SECOND)
    if d["bustle"]:
        b = d["bustle"]
        plan = kit.chamfer_plan(hw * 0.85, 0.2, b, 0.05, 0.2)
        kit.loft(bm, [kit.polygon_ring(plan, th * 0.15, (1, 1), (0, back - 0.05)),
                      kit.polygon_ring(plan, th * 0.92, (0.92, 0.95), (0, back - 0.05))], SECOND)


def build_turret(bm, bm2, d, lod):
    tl, tw, th = d["turret_size"]
    front, back = tl * 0.55, tl * 0.45
    turret_shape(bm, d, lod)
    bm = bm2
    roof = th * (1.0 if d["turret"] not in ("cast",) else 1.0)
    # the ring collar that hides the join with the hull
    if d["turret"] not in ("casemate", "hunch", "tall"):
        kit.cylinder(bm, min(tw, tl) * 0.42, 0.14, (0, 0, 0.02), "z", {0: 14, 1: 10, 2: 6}[lod], DARK, cap_start=False)
    if lod < 2:
        if d["hatch"] == "cupola":
            kit.cylinder(bm, 0.34, 0.22, (-tw * 0.22, back * 0.25, roof + 0.08), "z", 10 if lod == 0 else 7, SECOND)
            kit.cylinder(bm, 0.28, 0.07, (-tw * 0.22, back * 0.25, roof + 0.22), "z", 10 if lod == 0 else 7, METAL)
            if lod == 0:
                for a in range(4):
                    ang = math.radians(a * 90 + 45)
                    kit.box(bm, (0.1, 0.05, 0.06), (-tw * 0.22 + 0.34 * math.cos(ang), back * 0.25 + 0.34 * math.sin(ang), roof + 0.16), TRIM)
        elif d["hatch"] == "round":
            kit.cylinder(bm, 0.26, 0.08, (-tw * 0.18, back * 0.2, roof + 0.02), "z", 10 if lod == 0 else 7, SECOND)
        elif d["hatch"] == "open":
            kit.cylinder(bm, 0.3, 0.06, (-tw * 0.15, back * 0.15, roof + 0.02), "z", 10, DARK)
            kit.box(bm, (0.56, 0.06, 0.5), (-tw * 0.15, back * 0.15 + 0.34, roof + 0.26), SECOND, rot_x=math.radians(-12))
            if lod == 0:
                kit.cylinder(bm, 0.025, 0.7, (tw * 0.12, back * 0.1, roof + 0.35), "z", 5, DARK)
                kit.box(bm, (0.35, 0.25, 0.12), (tw * 0.12, back * 0.1, roof + 0.72), DARK)
        if d["turret"] in ("box", "slab", "wedge", "flat", "casemate", "hunch", "tall") and lod == 0:
            kit.box(bm, (0.5, 0.32, 0.22), (tw * 0.22, -front * 0.1, roof + 0.1), DARK)  # sight block
            kit.box(bm, (0.44, 0.06, 0.14), (tw * 0.22, -front * 0.1 - 0.17, roof + 0.12), TRIM)
    if d["stowage"] and lod < 2 and d["turret"] != "shield":
        yb = back + d["bustle"] - 0.05
        kit.box(bm, (tw * 0.8, 0.55, 0.05), (0, yb + 0.25, th * 0.25), DARK)
        if lod == 0:
            for s in (-1, 1):
                kit.box(bm, (0.05, 0.55, 0.4), (s * tw * 0.4, yb + 0.25, th * 0.45), DARK)
            kit.box(bm, (0.05, 0.05, 0.4), (0, yb + 0.52, th * 0.45), DARK)
            kit.box(bm, (tw * 0.8, 0.05, 0.05), (0, yb + 0.52, th * 0.65), DARK)
        kit.box(bm, (tw * 0.34, 0.45, 0.3), (-tw * 0.2, yb + 0.25, th * 0.42), SECOND)
        kit.box(bm, (tw * 0.3, 0.42, 0.26), (tw * 0.2, yb + 0.25, th * 0.4), TRIM if d["trim"] else BASE)
        if lod == 0:
            kit.cylinder(bm, 0.14, tw * 0.5, (0, yb + 0.25, th * 0.72), "x", 8, SECOND)
    if d["plates"] and lod < 2:
        for s in (-1, 1):
            kit.box(bm, (0.08, tl * 0.62, th * 0.78), (s * (tw / 2 + 0.14), -0.1, th * 0.48), SECOND, rot_z=s * math.radians(6))
    if d["smoke"] and lod < 2 and d["turret"] != "shield":
        for side in (-1, 1):
            for k in range(3 if lod == 0 else 2):
                kit.cylinder(bm, 0.075, 0.34, (side * (tw * 0.42), -front * 0.35 + k * 0.2, th * 0.62), "y", 6, DARK, radius_end=0.07)
    if d["mast"] and lod < 2:
        kit.cylinder(bm, 0.05, 1.2, (tw * 0.3, back * 0.6, roof + 0.6), "z", 6, DARK)
        kit.box(bm, (0.45, 0.3, 0.25), (tw * 0.3, back * 0.6, roof + 1.25), SECOND)
        kit.box(bm, (0.38, 0.05, 0.15), (tw * 0.3, back * 0.6 - 0.16, roof + 1.25), TRIM)
    if d["antenna"] and lod < 2:
        kit.cylinder(bm, 0.015, 1.8, (-tw * 0.35, back * 0.8, roof + 0.9), "z", 4, DARK, radius_end=0.008)
    if d["trim"] and lod < 2 and d["turret"] != "shield":
        for s in (-1, 1):
            kit.box(bm, (0.04, tl * 0.5, 0.05), (s * tw * 0.47 * (0.95 if d["turret"] != "facet" else 0.8), -0.05, th * 0.35), TRIM)


def build_gun(bm, d, lod):
    seg = LOD_SEGMENTS[lod][1]
    r, gl = d["gun_r"], d["gun_len"]
    mw, md, mh = d["mantlet"]
    kit.box(bm, (mw, md, mh), (0, -md / 2 + 0.05, 0), SECOND)
    kit.cylinder(bm, r * 1.25, 0.5, (0, -md - 0.2, 0), "y", seg, DARK)
    kit.cylinder(bm, r, gl - 0.3, (0, -md - (gl - 0.3) / 2, 0), "y", seg, DARK, radius_end=r * 0.92)
    tip = -md - gl + 0.3
    if d["fume"] and lod < 2:
        kit.cylinder(bm, r * 1.6, 0.6, (0, -md - gl * 0.55, 0), "y", seg, DARK)
    brake = d["brake"]
    if brake == "box":
        kit.box(bm, (r * 3.2, 0.45, r * 2.2), (0, tip - 0.2, 0), METAL)
        if lod == 0:
            kit.box(bm, (r * 3.4, 0.08, r * 1.2), (0, tip - 0.22, 0), DARK)
        tip -= 0.42
    elif brake == "round":
        kit.cylinder(bm, r * 1.5, 0.45, (0, tip - 0.2, 0), "y", seg, METAL)
        tip -= 0.42
    elif brake == "heavy":
        kit.box(bm, (r * 3.6, 0.7, r * 2.6), (0, tip - 0.32, 0), METAL)
        if lod == 0:
            for k in range(3):
                kit.box(bm, (r * 3.8, 0.07, r * 1.4), (0, tip - 0.12 - k * 0.2, 0), DARK)
        tip -= 0.66
    else:
        kit.cylinder(bm, r * 1.12, 0.2, (0, tip - 0.08, 0), "y", seg, METAL)
        tip -= 0.18
    return tip


# ------------------------------------------------------------------ assembly


def build(prefab, out_dir, render=True):
    d = design(prefab)
    scene = kit.reset_scene()
    palette = [kit.srgb(c) for c in d["palette"]]
    camo_col = kit.srgb(d.get("camo_colour", d["palette"][1]))
    os.makedirs(out_dir, exist_ok=True)
    track_png = os.path.join(out_dir, "..", "Track.png")
    paint = kit.vertex_colour_material("Paint")
    tread = kit.texture_material("Track", os.path.abspath(track_png))

    root = kit.new_empty(prefab)
    hull = kit.new_empty("Hull", parent=root)
    tl, tw, th = d["turret_size"]
    ring_z = d["hull_top"] - (0.0 if d["turret"] not in ("casemate", "hunch", "tall") else 0.02)
    turret = kit.new_empty("Turret", (0, -d["turret_y"] if False else d["turret_y"], ring_z), parent=hull)
    gun_y = -tl * 0.55 + 0.08
    gun = kit.new_empty("Gun", (0, gun_y, d["gun_z"]), parent=turret)
    nodes = {n: kit.new_empty(n, parent=hull) for n in ("WheelsLeft", "WheelsRight", "TrackLeft", "TrackRight")}
    muzzle = None
    counts = {}
    for lod in range(3):
        bevel_w = d["bevel"] if LOD_SEGMENTS[lod][2] else 0.0
        parts = {}
        for name, builder, node in (("Hull", build_hull, hull), ("Turret", build_turret, turret)):
            bm, bm2 = bmesh.new(), bmesh.new()
            builder(bm, bm2, d, lod)
            if d["camo"] and lod < 2:
                kit.camo_cuts(bm, len(prefab) + lod, d["camo_cuts"] if lod == 0 else 5)
            main = kit.new_object(f"{name}_LOD{lod}", bm, node)
            kit.bevel(main, bevel_w, 1, 30.0)
            detail = kit.new_object(f"{name}_detail", bm2, node)
            kit.join_into(main, [detail])
            parts[name] = (main, 0.0)
        bm = bmesh.new()
        tip = build_gun(bm, d, lod)
        parts["Gun"] = (kit.new_object(f"Gun_LOD{lod}", bm, gun), bevel_w * 0.4)
        for side, suffix in ((1, "Left"), (-1, "Right")):
            bw, bt = bmesh.new(), bmesh.new()
            build_running_gear(bw, bt, d, lod, side)
            parts["Wheels" + suffix] = (kit.new_object(f"Wheels{suffix}_LOD{lod}", bw, nodes["Wheels" + suffix]), 0.0)
            parts["Track" + suffix] = (kit.new_object(f"Track{suffix}_LOD{lod}", bt, nodes["Track" + suffix]), 0.0)
        if muzzle is None:
            muzzle = kit.new_empty("Muzzle", (0, tip, 0), parent=gun)
        for name, (obj, bw) in parts.items():
            if bw > 0:
                kit.bevel(obj, bw, 1, 30.0)
        bpy.context.view_layer.update()
        objs = [p[0] for p in parts.values()]
        camo = kit.band_camo({BASE}, camo_col, seed=len(prefab)) if d["camo"] else None
        kit.bake_occlusion(objs, palette, rays=20 if lod == 0 else 10, camo=camo)
        for name, (obj, _) in parts.items():
            if name.startswith("Track"):
                kit.assign_material(obj, tread)
            else:
                kit.assign_material(obj, paint)
        counts[lod] = sum(kit.triangles(o) for o in objs)
    print(prefab, "triangles per level", counts)
    every = [o for o in scene.objects]
    kit.export_glb(os.path.join(out_dir, prefab + ".glb"), every)
    if render:
        card(scene, d, os.path.join(out_dir, prefab + ".png"))
    return counts


def card(scene, d, path):
    for o in scene.objects:
        if "_LOD1" in o.name or "_LOD2" in o.name:
            o.hide_render = True
    kit.render_setup(scene, 512, 320, samples=64, sun_dir=(0.6, -0.9, 1.2))
    kit.shadow_catcher(scene)
    L = 0.5 * (d["length"] + d["gun_len"] * 0.7) + 0.5 * 11.0
    dist = L * 1.3
    aim = (0, -d["gun_len"] * 0.42 - 0.3, 0.9)
    kit.add_camera(scene, (dist * 0.8, aim[1] - dist * 0.58, dist * 0.4), aim, lens=46)
    scene.render.filepath = path
    bpy.ops.render.render(write_still=True)


def main():
    argv = sys.argv[sys.argv.index("--") + 1 :] if "--" in sys.argv else []
    out_root = argv[0]
    names = argv[1:] or list(TANKS)
    for prefab in names:
        build(prefab, os.path.join(out_root, prefab))


if __name__ == "__main__":
    main()
