"""Shells, the automatic turret, chests, capture poles, the covered empty slot and the lobby garage.

Run: blender -b -noaudio --python-exit-code 1 -P art/blender/props.py -- ASSETS_DIR [NAME ...]
"""

import math
import os
import random
import sys

import bmesh
import bpy

sys.path.insert(0, os.path.dirname(__file__))
import kit  # noqa: E402

BASE, SECOND, DARK, RUBBER, TRIM, METAL = range(6)


def finish(objs, palette, rays=16, camo=None):
    bpy.context.view_layer.update()
    kit.bake_occlusion(objs, [kit.srgb(c) for c in palette], rays=rays, camo=camo)
    mat = kit.vertex_colour_material("Paint")
    for o in objs:
        kit.assign_material(o, mat)


def mesh(name, build, parent=None, bevel=0.0):
    bm = bmesh.new()
    build(bm)
    obj = kit.new_object(name, bm, parent)
    kit.bevel(obj, bevel, 1, 30)
    return obj


def picture(scene, path, size, cam_loc, target, lens=50, samples=64):
    kit.render_setup(scene, size[0], size[1], samples=samples, sun_dir=(0.6, -0.9, 1.2))
    kit.shadow_catcher(scene)
    kit.add_camera(scene, cam_loc, target, lens)
    scene.render.filepath = path
    bpy.ops.render.render(write_still=True)


# ------------------------------------------------------------------ shells

SHELLS = {
    # name: (body colour, band colour, tip colour, length, radius, fins)
    "Shell": ("#B08A3A", "#6E5A2A", "#C9C9C0", 0.55, 0.06, False),
    "ShellPiercing": ("#3A3F46", "#FFB62E", "#E8EEF2", 0.75, 0.05, True),
    "ShellSmoke": ("#8C96A0", "#F2F5F8", "#5B6470", 0.55, 0.065, False),
    "ShellArea": ("#8A3A2A", "#FFB62E", "#3A3A3A", 0.6, 0.07, False),
    "ShellHoming": ("#3E5C7E", "#FF5246", "#F2F5F8", 0.7, 0.055, True),
    "ShellArtillery": ("#5A6440", "#FFE14A", "#3A3C36", 0.8, 0.08, True),
    "ShellStun": ("#3A66C8", "#FFE14A", "#E8F0FF", 0.55, 0.06, False),
    "ShellIncendiary": ("#B8401A", "#FFD36A", "#2A2A2A", 0.55, 0.065, False),
    "ShellNapalm": ("#6A2A12", "#FF7A2E", "#FFB62E", 0.65, 0.075, True),
}


def shell(name, out):
    body, band, tip, length, r, fins = SHELLS[name]
    scene = kit.reset_scene()
    root = kit.new_empty(name)

    def build(bm):
        # nose towards -y, the direction of flight in the file's forward axis
        kit.cylinder(bm, r, length * 0.55, (0, length * 0.2, 0), "y", 10, BASE)
        kit.cylinder(bm, r * 1.05, length * 0.08, (0, length * 0.4, 0), "y", 10, SECOND)
        kit.cylinder(bm, r, length * 0.35, (0, -length * 0.25, 0), "y", 10, TRIM, radius_end=r * 0.15)
        kit.cylinder(bm, r * 1.02, length * 0.06, (0, -length * 0.05, 0), "y", 10, SECOND)
        if fins:
            kit.box(bm, (r * 3.2, length * 0.18, 0.012), (0, length * 0.42, 0), DARK)
            kit.box(bm, (0.012, length * 0.18, r * 3.2), (0, length * 0.42, 0), DARK)

    obj = mesh(name + "_Mesh", build, root)
    finish([obj], (body, band, "#2A2C2E", "#1A1A1A", tip, "#9AA0A8"), rays=8)
    os.makedirs(out, exist_ok=True)
    kit.export_glb(os.path.join(out, name + ".glb"), [root, obj])


# ------------------------------------------------------------------ automatic turret


def auto_turret(out):
    scene = kit.reset_scene()
    root = kit.new_empty("AutoTurret")
    base = kit.new_empty("Base", parent=root)
    turret = kit.new_empty("Turret", (0, 0, 0.9), parent=base)
    gun = kit.new_empty("Gun", (0, -0.35, 0.25), parent=turret)

    def legs(bm):
        kit.cylinder(bm, 0.3, 0.3, (0, 0, 0.72), "z", 12, DARK)
        kit.cylinder(bm, 0.12, 0.6, (0, 0, 0.4), "z", 8, METAL)
        for k in range(3):
            a = math.radians(90 + k * 120)
            kit.box(bm, (0.12, 1.0, 0.1), (0.42 * math.cos(a), 0.42 * math.sin(a), 0.3), BASE, rot_x=math.radians(-32), rot_z=a - math.pi / 2)
            kit.box(bm, (0.3, 0.3, 0.06), (0.8 * math.cos(a), 0.8 * math.sin(a), 0.03), DARK, rot_z=a)

    def head(bm):
        kit.loft(bm, [kit.polygon_ring(kit.chamfer_plan(0.45, 0.55, 0.45, 0.2, 0.1), 0),
                      kit.polygon_ring(kit.chamfer_plan(0.45, 0.55, 0.45, 0.2, 0.1), 0.5, (0.85, 0.85), (0, 0.05))], BASE)
        kit.box(bm, (0.5, 0.35, 0.3), (0, 0.55, 0.25), SECOND)
        kit.box(bm, (0.3, 0.06, 0.12), (0.2, -0.52, 0.42), TRIM)
        kit.cylinder(bm, 0.02, 0.7, (-0.25, 0.3, 0.85), "z", 4, DARK)

    def barrel(bm):
        kit.box(bm, (0.3, 0.25, 0.28), (0, 0, 0), SECOND)
        for x in (-0.07, 0.07):
            kit.cylinder(bm, 0.045, 1.1, (x, -0.6, 0), "y", 8, DARK)
        kit.cylinder(bm, 0.08, 0.16, (0, -1.15, 0), "y", 8, METAL)

    parts = [mesh("Base_Mesh", legs, base), mesh("Turret_Mesh", head, turret, 0.03), mesh("Gun_Mesh", barrel, gun)]
    kit.new_empty("Muzzle", (0, -1.25, 0), parent=gun)
    finish(parts, ("#5E6B78", "#46525E", "#2C3036", "#18191B", "#3FA9FF", "#9AA0A8"))
    os.makedirs(out, exist_ok=True)
    kit.export_glb(os.path.join(out, "AutoTurret.glb"), list(scene.objects))
    picture(scene, os.path.join(out, "AutoTurret.png"), (256, 256), (3.2, -3.4, 2.6), (0, -0.3, 0.8))


# ------------------------------------------------------------------ chests

CHESTS = {
    # name, as the game database's chests name them by rarity: (wood or plate, bands, trim, gem or emblem, size)
    "WoodenChest": ("#8A5A32", "#5A5F66", "#C9CFD6", "#AEB9C6", 1.0),
    "IronChest": ("#3F7A4A", "#2A3A2E", "#C9D3A0", "#5BCB6B", 1.05),
    "GoldChest": ("#2F58A8", "#1E2C4A", "#FFCF6A", "#4C8DFF", 1.1),
    "CrystalChest": ("#5A2F8A", "#2A1A3E", "#FFCF6A", "#D08BFF", 1.15),
}


def chest(name, out):
    wood, band, trim, gem, s = CHESTS[name]
    scene = kit.reset_scene()
    root = kit.new_empty(name)
    w, dpt, h = 1.2 * s, 0.8 * s, 0.55 * s
    lid = kit.new_empty("Lid", (0, dpt / 2, h), parent=root)  # hinge along the back edge

    def body(bm):
        kit.box(bm, (w, dpt, h), (0, 0, h / 2), BASE)
        for x in (-w * 0.32, w * 0.32):
            kit.box(bm, (0.09 * s, dpt + 0.04, h + 0.02), (x, 0, h / 2), SECOND)
        for x in (-w / 2, w / 2):
            kit.box(bm, (0.05, dpt * 0.9, 0.07), (x * 1.02, 0, h * 0.55), TRIM)
        kit.box(bm, (w + 0.04, dpt + 0.04, 0.06), (0, 0, 0.03), SECOND)
        kit.box(bm, (0.22 * s, 0.06, 0.26 * s), (0, -dpt / 2 - 0.02, h * 0.78), TRIM)
        kit.box(bm, (0.08 * s, 0.03, 0.1 * s), (0, -dpt / 2 - 0.05, h * 0.72), DARK)

    def top(bm):
        # an arched lid built from a half-cylinder, pivoted at the hinge: local y runs from the back
        arch = []
        for i in range(9):
            a = math.pi * i / 8
            arch.append((-dpt / 2 * math.cos(a) - dpt / 2, 0.28 * s * math.sin(a)))
        prof = [(-dpt, 0.0)] + [(y, z) for y, z in arch[1:-1]] + [(0.0, 0.0)]
        kit.profile_solid(bm, prof, w / 2, w / 2, BASE)
        for x in (-w * 0.32, w * 0.32):
            band_prof = [(y - 0.0, z) for y, z in prof]
            kit.profile_solid(bm, [(y * 1.04 + 0.015, z * 1.1) for y, z in band_prof], 0.05 * s, 0.05 * s, SECOND, x_offset=x)
        kit.box(bm, (0.3 * s, 0.3 * s, 0.08), (0, -dpt / 2, 0.29 * s), TRIM)
        kit.cylinder(bm, 0.11 * s, 0.08, (0, -dpt / 2, 0.33 * s), "z", 6, TRIM, phase=0)

    b = mesh("Body", body, root, 0.015)
    l = mesh("Lid_Mesh", top, lid, 0.015)
    finish([b, l], (wood, band, "#2A2C2E", "#1A1A1A", trim, gem))
    os.makedirs(out, exist_ok=True)
    kit.export_glb(os.path.join(out, name + ".glb"), list(scene.objects))
    lid.rotation_euler.x = 0.0
    picture(scene, os.path.join(out, name + ".png"), (256, 256), (1.85 * s, -2.05 * s, 1.5 * s), (0, 0, 0.36 * s), 50)


# ------------------------------------------------------------------ capture pole


def capture_pole(out):
    scene = kit.reset_scene()
    root = kit.new_empty("CapturePole")
    flag_node = kit.new_empty("Flag", (0, 0, 5.4), parent=root)
    palette = ("#AEB9C6", "#5A6470", "#2C3036", "#18191B", "#FFB62E", "#C9CFD6")

    # Twelve poles ring each point, so most of them are seen from afar: the far level keeps the outline and drops
    # the roundness and the feet that only show up close.
    def pole(bm, far):
        kit.cylinder(bm, 1.2, 0.25, (0, 0, 0.12), "z", 8 if far else 16, SECOND)
        kit.cylinder(bm, 0.8, 0.25, (0, 0, 0.37), "z", 6 if far else 12, BASE)
        kit.cylinder(bm, 0.07, 6.4, (0, 0, 3.4), "z", 4 if far else 8, METAL)
        kit.cylinder(bm, 0.14, 0.2, (0, 0, 6.65), "z", 4 if far else 8, TRIM)
        if far:
            return
        for k in range(4):
            a = math.radians(45 + 90 * k)
            kit.box(bm, (0.35, 0.12, 0.35), (0.95 * math.cos(a), 0.95 * math.sin(a), 0.3), DARK, rot_z=a)

    def cloth(bm, far):
        # a waving banner in white, for the game to tint with the owner's colour
        rings = []
        steps = 3 if far else 6
        for i in range(steps + 1):
            t = i * 6 / steps
            x = 0.1 + 1.8 * t / 6
            wave = 0.12 * math.sin(t * 1.1)
            rings.append([(x, wave - 0.02, 0.0), (x, wave + 0.02, 0.0), (x, wave + 0.02, -1.1 + 0.08 * t), (x, wave - 0.02, -1.1 + 0.08 * t)])
        kit.loft(bm, rings, 0)

    for level, far in enumerate((False, True)):
        p = mesh(f"Pole_LOD{level}", lambda bm: pole(bm, far), root)
        f = mesh(f"Flag_LOD{level}", lambda bm: cloth(bm, far), flag_node)
        finish([p, f], palette, rays=16 if level == 0 else 10)
    os.makedirs(out, exist_ok=True)
    kit.export_glb(os.path.join(out, "CapturePole.glb"), list(scene.objects))


# ------------------------------------------------------------------ the empty slot


def closed_tank(out):
    scene = kit.reset_scene()
    root = kit.new_empty("ClosedTank")
    rng = random.Random(5)

    def tarp(bm):
        # a canvas sheet draped over a tank-sized shape, with ropes
        rings = []
        for i in range(13):
            y = -3.4 + 6.8 * i / 12
            hump = 1.0 if abs(y) > 1.6 else 1.0 + 0.55 * math.cos((y - 0.2) / 1.6 * math.pi / 2)
            ring = []
            for k in range(14):
                a = math.pi * k / 13
                rx = 1.75 + 0.05 * rng.uniform(-1, 1)
                rz = (1.05 * hump + 0.05 * rng.uniform(-1, 1)) * (1.0 - 0.25 * max(0, abs(y) - 2.6))
                ring.append((rx * math.cos(a), y, 0.15 + rz * max(0.0, math.sin(a)) ** 0.8))
            ring += [(-1.8, y, 0.0), (1.8, y, 0.0)]
            rings.append(ring)
        kit.loft(bm, rings, BASE)
        for y in (-2.2, 0.0, 2.2):
            kit.box(bm, (3.7, 0.06, 0.06), (0, y, 1.05 + (0.5 if y == 0 else 0)), SECOND)
        kit.cylinder(bm, 0.08, 2.8, (0, -4.2, 1.3), "y", 6, DARK)
        kit.box(bm, (0.9, 0.6, 0.08), (0, 0, 0.04), DARK)

    t = mesh("Tarp", tarp, root)
    finish([t], ("#4A5560", "#C9A15A", "#2C3036", "#18191B", "#FFB62E", "#9AA0A8"))
    os.makedirs(out, exist_ok=True)
    kit.export_glb(os.path.join(out, "ClosedTank.glb"), list(scene.objects))
    picture(scene, os.path.join(out, "ClosedTank.png"), (512, 320), (8.4, -8.6, 4.4), (0, -0.6, 0.9), 50)


# ------------------------------------------------------------------ the garage


def garage(out):
    """A lit hangar bay with a turntable at its centre; the camera looks in from the open front (-y)."""
    scene = kit.reset_scene()
    root = kit.new_empty("Garage")
    rng = random.Random(9)

    def shell_mesh(bm):
        kit.box(bm, (30, 26, 0.3), (0, 4, -0.15), BASE)  # floor
        kit.box(bm, (30, 0.5, 10), (0, 16.5, 5), SECOND)  # back wall
        for x in (-15, 15):
            kit.box(bm, (0.5, 26, 10), (x, 4, 5), SECOND)
        for i in range(6):
            y = -7 + i * 4.4
            kit.box(bm, (30, 0.5, 0.7), (0, y, 9.6), DARK)  # roof beams
            for x in (-14.6, 14.6):
                kit.box(bm, (0.6, 0.6, 10), (x, y, 5), DARK)  # pillars
        kit.box(bm, (30.5, 26.5, 0.3), (0, 4, 10.1), DARK)  # roof
        # floor markings: a hazard ring around the turntable and lane stripes
        for k in range(24):
            a = 2 * math.pi * k / 24
            kit.box(bm, (0.9, 0.25, 0.02), (5.6 * math.cos(a), 5.6 * math.sin(a), 0.01), TRIM if k % 2 else DARK, rot_z=a + math.pi / 2)
        for x in (-9, 9):
            kit.box(bm, (0.25, 20, 0.02), (x, 4, 0.01), TRIM)
        # back wall panels and a big team emblem
        for i in range(7):
            kit.box(bm, (3.6, 0.1, 6.5), (-12 + i * 4, 16.2, 4), BASE)
        kit.cylinder(bm, 2.4, 0.1, (0, 16.1, 6.2), "y", 24, TRIM)
        kit.cylinder(bm, 1.9, 0.12, (0, 16.05, 6.2), "y", 24, DARK)

    def turntable(bm):
        kit.cylinder(bm, 5.0, 0.25, (0, 0, 0.12), "z", 32, METAL)
        kit.cylinder(bm, 4.4, 0.06, (0, 0, 0.27), "z", 32, DARK)
        for k in range(8):
            a = 2 * math.pi * k / 8
            kit.box(bm, (4.2, 0.12, 0.04), (2.1 * math.cos(a), 2.1 * math.sin(a), 0.31), METAL, rot_z=a)

    def dressing(bm):
        # shelves with crates and barrels along the walls, tyres, a workbench and lamps
        for side in (-1, 1):
            x = side * 13.2
            for level in range(3):
                kit.box(bm, (2.2, 9, 0.12), (x, 9, 0.8 + level * 1.8), DARK)
            for yy in (4.8, 13.2):
                kit.box(bm, (0.12, 0.12, 5.4), (x + side * 1.0, yy, 2.7), DARK)
                kit.box(bm, (0.12, 0.12, 5.4), (x - side * 1.0, yy, 2.7), DARK)
            for level in range(3):
                for k in range(4):
                    if rng.random() < 0.75:
                        sz = rng.uniform(0.7, 1.2)
                        kit.box(bm, (sz, sz * 1.2, sz * 0.8), (x + rng.uniform(-0.3, 0.3), 5.6 + k * 2.1, 0.86 + level * 1.8 + sz * 0.4),
                                SECOND if rng.random() < 0.5 else TRIM)
            for k in range(3):
                kit.cylinder(bm, 0.45, 1.2, (side * 10.5, -2 + k * 1.1, 0.6), "z", 12, BASE if k % 2 else TRIM)
            for k in range(3):
                kit.cylinder(bm, 0.7, 0.35, (side * 11.2, 2.5, 0.18 + k * 0.36), "z", 14, RUBBER)
        kit.box(bm, (5, 1.4, 0.15), (-6, 15, 1.05), SECOND)
        for x in (-8.2, -3.8):
            kit.box(bm, (0.15, 1.2, 1.0), (x, 15, 0.5), DARK)
        kit.box(bm, (1.2, 0.9, 0.7), (6.5, 14.8, 0.35), TRIM)
        kit.box(bm, (1.2, 0.9, 0.7), (6.5, 14.8, 1.05), SECOND)
        for i in range(3):
            for x in (-6, 6):
                kit.box(bm, (2.8, 0.5, 0.15), (x, -2 + i * 6, 9.1), TRIM)

    parts = [mesh("Hall", shell_mesh, root), mesh("Turntable", turntable, root), mesh("Dressing", dressing, root)]
    kit.new_empty("TankSpot", (0, 0, 0.33), parent=root)
    kit.new_empty("CameraSpot", (7.5, -12.5, 3.6), parent=root)
    finish(parts, ("#5C6672", "#3A4452", "#262C34", "#151719", "#FFB62E", "#8D97A3"), rays=14)
    os.makedirs(out, exist_ok=True)
    kit.export_glb(os.path.join(out, "Garage.glb"), list(scene.objects))
    # a preview with the start tank at the centre, lit by the roof lamps
    import numpy

    numpy.bool = bool  # the bundled glTF importer still names this alias
    bpy.ops.import_scene.gltf(filepath=os.path.join(out, "..", "..", "Tanks", "BulwarkTank", "BulwarkTank.glb"))
    for o in list(scene.objects):
        if "_LOD1" in o.name or "_LOD2" in o.name:
            o.hide_render = True
        if o.name == "BulwarkTank":
            o.location.z = 0.33
            o.rotation_euler.z = math.radians(-25)
    kit.render_setup(scene, 960, 540, samples=48, transparent=False, sun_dir=(0.3, -1.0, 0.8))
    for i in range(3):
        for x in (-6, 6):
            ld = bpy.data.lights.new(f"Lamp{i}{x}", "AREA")
            ld.energy = 900
            ld.size = 2.5
            ld.color = (1.0, 0.93, 0.82)
            lo = bpy.data.objects.new(ld.name, ld)
            scene.collection.objects.link(lo)
            lo.location = (x, -2 + i * 6, 8.8)
    kit.add_camera(scene, (7.5, -12.5, 3.6), (0, 0.5, 1.3), 32)
    scene.render.filepath = os.path.join(out, "GaragePreview.png")
    bpy.ops.render.render(write_still=True)


def main():
    argv = sys.argv[sys.argv.index("--") + 1 :] if "--" in sys.argv else []
    assets = argv[0]
    jobs = {
        "shells": lambda: [shell(n, os.path.join(assets, "Bullets", n)) for n in SHELLS],
        "turret": lambda: auto_turret(os.path.join(assets, "Models", "AutoTurret")),
        "chests": lambda: [chest(n, os.path.join(assets, "Chests")) for n in CHESTS],
        "pole": lambda: capture_pole(os.path.join(assets, "Models", "CapturePole")),
        "closed": lambda: closed_tank(os.path.join(assets, "Tanks")),
        "garage": lambda: garage(os.path.join(assets, "Models", "Garage")),
    }
    for name in argv[1:] or list(jobs):
        jobs[name]()


if __name__ == "__main__":
    main()
