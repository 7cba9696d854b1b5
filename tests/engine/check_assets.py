#!/usr/bin/env python3
"""Measures the shipped sounds and tank models.

Sounds: every clip the game plays is there, none is silent, none is clipped, loops join without a click,
music runs a minute or more and clips of one kind sit at about the same loudness.
Tanks: every tank of the roster has its model with the named nodes, three levels of detail inside the
triangle budget, vertex colours on every part, scrolling UVs on the tracks, and a card picture with a
transparent background.
Arenas: the ground and water are textured; the ground has no crack, keeps its fine cells where tanks drive, and
the scenery stands on it.
References: every asset path that a template, scene or settings file names is a file in the folder.

Run: check_assets.py ASSETS_DIR ROSTER_YAML
"""

import ctypes
import ctypes.util
import json
import math
import os
import re
import struct
import sys
import unittest
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "art", "lib"))
from glb import Glb  # noqa: E402

ASSETS = ROSTER = None

MUSIC = ["MusicLobby", "Battle1", "Battle2"] + ["MusicFX" + n for n in (
    "CapturePoint", "LostPoint", "ChestOpen1", "ChestOpen2", "ChestClose", "ChestOpenShowCards", "LevelUp", "Lose",
    "MasteryUpgrade", "RankUp", "TankInstall", "TankUpgrade", "Versus", "Victory")]
SOUNDS = ["UITap", "UIButton", "UIBuy", "UICardFX", "UICoins", "UILevelup", "UITankLevelup", "UIResultScreen",
          "UIStartFlyChest", "UIEndFlyChest", "UIStartChestUnlock", "SoundFXCount", "BulwarkTank_TankShot",
          "ExplosionBulletDestroy", "ExplosionTankDestroy", "ExplosionBuildDestroy", "EngineStartUp", "EngineIdle",
          "EngineRunning", "Brake"]
SOUNDS += ["Ability" + kind for kind in (
    "ThroughShot", "Forsage", "Xray", "SmokeBullet", "Repair", "AreaBullet", "AutoAimBullet", "Shield", "StationaryMode",
    "Artillery", "Hide", "StunShot", "IncendiaryShot", "Napalm", "AutoTurret")]
LOOPS = {"MusicLobby", "SoundFXCount", "EngineIdle", "EngineRunning", "Brake"}
LONG_MUSIC = {"MusicLobby", "Battle1", "Battle2"}
NODES = ["Hull", "Turret", "Gun", "WheelsLeft", "WheelsRight", "TrackLeft", "TrackRight"]
LOD0_MAX, LOD0_MIN = 4200, 1500


# ------------------------------------------------------------------ sound files through libsndfile


class SfInfo(ctypes.Structure):
    _fields_ = [("frames", ctypes.c_int64), ("samplerate", ctypes.c_int), ("channels", ctypes.c_int),
                ("format", ctypes.c_int), ("sections", ctypes.c_int), ("seekable", ctypes.c_int)]


def _sndfile():
    name = ctypes.util.find_library("sndfile") or "libsndfile.so.1"
    lib = ctypes.CDLL(name)
    lib.sf_open.restype = ctypes.c_void_p
    lib.sf_open.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(SfInfo)]
    lib.sf_readf_float.restype = ctypes.c_int64
    lib.sf_readf_float.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_float), ctypes.c_int64]
    lib.sf_close.argtypes = [ctypes.c_void_p]
    lib.sf_command.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    return lib


SFC_CALC_NORM_SIGNAL_MAX = 0x1041


def read_sound(path):
    """Returns (rate, channels, mono samples as a list of floats)."""
    lib = _sndfile()
    info = SfInfo()
    handle = lib.sf_open(path.encode(), 0x10, ctypes.byref(info))
    if not handle:
        raise AssertionError(f"{path}: not readable as sound")
    buf = (ctypes.c_float * (info.frames * info.channels))()
    got = lib.sf_readf_float(handle, buf, info.frames)
    peak = ctypes.c_double()
    lib.sf_command(handle, SFC_CALC_NORM_SIGNAL_MAX, ctypes.byref(peak), ctypes.sizeof(peak))
    lib.sf_close(handle)
    ch = info.channels
    data = memoryview(buf).cast("B").cast("f")[: got * ch]
    # the first channel stands for the clip: every stereo clip here is a mix of centred parts
    mono = data[0::ch].tolist()
    return info.samplerate, ch, mono, data, peak.value


def loudness_db(x, block=2048):
    """RMS over the louder half of 2048-sample blocks, in dBFS."""
    blocks = []
    for i in range(0, max(1, len(x) - block + 1), block):
        seg = x[i : i + block : 4]
        blocks.append(sum(v * v for v in seg) / max(1, len(seg)))
    blocks.sort()
    loud = blocks[len(blocks) // 2 :] or blocks
    return 10 * math.log10(sum(loud) / len(loud) + 1e-20)


def longest_run_at(x, level):
    run = best = 0
    for v in x:
        run = run + 1 if abs(v) >= level else 0
        best = max(best, run)
    return best


# ------------------------------------------------------------------ glTF binaries


def read_glb(path):
    with open(path, "rb") as f:
        data = f.read()
    magic, version, length = struct.unpack_from("<III", data, 0)
    if magic != 0x46546C67 or version != 2:
        raise AssertionError(f"{path}: not a glTF 2 binary")
    jlen, jtype = struct.unpack_from("<II", data, 12)
    return json.loads(data[20 : 20 + jlen])


def triangles(gltf, mesh_index):
    total = 0
    for prim in gltf["meshes"][mesh_index]["primitives"]:
        if "indices" in prim:
            total += gltf["accessors"][prim["indices"]]["count"] // 3
        else:
            total += gltf["accessors"][prim["attributes"]["POSITION"]]["count"] // 3
    return total


def png_header(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError(f"{path}: not a PNG")
    width, height, depth, colour = struct.unpack_from(">IIBB", data, 16)
    idat, pos = b"", 8
    while pos < len(data):
        n, tag = struct.unpack_from(">I4s", data, pos)
        if tag == b"IDAT":
            idat += data[pos + 8 : pos + 8 + n]
        pos += 12 + n
    return width, height, depth, colour, idat


def first_pixel_alpha(idat, depth):
    # whatever the filter of the first row, its first pixel is stored as it is
    raw = zlib.decompressobj().decompress(idat, 16)
    return raw[4] if depth == 8 else raw[7]


def roster_prefabs():
    with open(ROSTER) as f:
        return re.findall(r"prefab:\s*(\w+)", f.read())


def named_paths(assets):
    """Yields (file, line number, path) for every value of a YAML file that names a file of the asset folder."""
    tops = sorted(d for d in os.listdir(assets) if os.path.isdir(os.path.join(assets, d)))
    # a value that starts with a top folder of the assets; `path:` is an animation's object path, not a file
    value = re.compile(r"""(?<![\w$/])(?<!path: )((?:%s)/[\w ./()-]*[\w)])""" % "|".join(map(re.escape, tops)))
    for root, _, files in os.walk(assets):
        for name in sorted(files):
            if not name.endswith(".yaml"):
                continue
            path = os.path.join(root, name)
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    if any(key in line for key in UNLOADED_KEYS):
                        continue
                    for found in value.findall(line.split(" #")[0]):
                        yield os.path.relpath(path, assets), number, found


# Settings fields that the game keeps but never loads as a file.
UNLOADED_KEYS = ['"botTankBehavior"']


# ------------------------------------------------------------------ tests


class Sounds(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # every clip that ships is measured, also those that templates name rather than the code
        cls.clips = {}
        for folder in ("Music", "Sounds"):
            for file in sorted(os.listdir(os.path.join(ASSETS, "Audio", folder))):
                if file.endswith(".ogg"):
                    cls.clips[file[:-4]] = (folder,) + read_sound(os.path.join(ASSETS, "Audio", folder, file))

    def test_every_clip_the_game_plays_is_there(self):
        missing = [n for n in MUSIC + SOUNDS if n not in self.clips]
        self.assertEqual(missing, [])

    def test_no_clip_is_silent_or_clipped(self):
        for name, (folder, rate, ch, mono, raw, peak) in self.clips.items():
            with self.subTest(name, peak=peak):
                self.assertEqual(rate, 44100)
                self.assertGreater(peak, 0.1, "too quiet to hear")
                self.assertGreater(loudness_db(mono), -40.0, "mostly silence")
                self.assertLess(peak, 0.99, "touches full scale")
                if peak >= 0.97:
                    self.assertLess(longest_run_at(raw, 0.97), 3, "flat-topped: clipped")

    def test_loops_join_without_a_click(self):
        for name in LOOPS:
            folder, rate, ch, mono, raw, peak = self.clips[name]
            with self.subTest(name):
                # the step across the wrap must look like a step anywhere else in the clip
                steps = sorted(abs(b - a) for a, b in zip(mono[::7], mono[1::7]))
                self.assertLessEqual(abs(mono[0] - mono[-1]), steps[int(len(steps) * 0.995)], "a jump at the wrap")

    def test_music_runs_a_minute_and_jingles_are_short(self):
        for name, (folder, rate, ch, mono, raw, peak) in self.clips.items():
            if folder != "Music":
                continue
            seconds = len(mono) / rate
            with self.subTest(name, seconds=seconds):
                if name in LONG_MUSIC:
                    self.assertGreaterEqual(seconds, 60.0)
                    self.assertEqual(ch, 2)
                else:
                    self.assertLess(seconds, 8.0)

    def test_clips_of_a_kind_are_evenly_loud(self):
        for folder in ("Music", "Sounds"):
            levels = {n: loudness_db(c[3]) for n, c in self.clips.items() if c[0] == folder}
            with self.subTest(folder, levels=levels):
                self.assertLess(max(levels.values()) - min(levels.values()), 9.0)


class Tanks(unittest.TestCase):
    def test_roster_has_fifteen_tanks(self):
        self.assertEqual(len(set(roster_prefabs())), 15)

    def test_each_tank_has_named_parts_and_three_levels_of_detail(self):
        for prefab in roster_prefabs():
            with self.subTest(prefab):
                gltf = read_glb(os.path.join(ASSETS, "Tanks", prefab, prefab + ".glb"))
                nodes = gltf["nodes"]
                by_name = {n.get("name"): i for i, n in enumerate(nodes)}
                children = {i: [nodes[c].get("name") for c in n.get("children", [])] for i, n in enumerate(nodes)}
                for name in NODES + ["Muzzle"]:
                    self.assertIn(name, by_name)
                self.assertIn("Gun", children[by_name["Turret"]])
                self.assertIn("Turret", children[by_name["Hull"]])
                self.assertIn("Muzzle", children[by_name["Gun"]])
                self.assertNotIn("mesh", nodes[by_name["Muzzle"]])
                per_lod = [0, 0, 0]
                for name in NODES:
                    for lod in range(3):
                        child = f"{name}_LOD{lod}"
                        self.assertIn(child, children[by_name[name]])
                        mesh = nodes[by_name[child]]["mesh"]
                        per_lod[lod] += triangles(gltf, mesh)
                        for prim in gltf["meshes"][mesh]["primitives"]:
                            self.assertIn("COLOR_0", prim["attributes"], child)
                            if name.startswith("Track"):
                                self.assertIn("TEXCOORD_0", prim["attributes"], child)
                                material = gltf["materials"][prim["material"]]
                                self.assertIn("baseColorTexture", material["pbrMetallicRoughness"], child)
                self.assertLessEqual(per_lod[0], LOD0_MAX)
                self.assertGreaterEqual(per_lod[0], LOD0_MIN)
                self.assertLess(per_lod[1], per_lod[0] * 0.7)
                self.assertLess(per_lod[2], per_lod[1] * 0.7)

    def test_each_tank_has_a_card_on_a_clear_background(self):
        for prefab in roster_prefabs():
            with self.subTest(prefab):
                w, h, depth, colour, idat = png_header(os.path.join(ASSETS, "Tanks", prefab, prefab + ".png"))
                self.assertEqual(colour, 6, "RGBA")
                self.assertGreaterEqual(w, 256)
                self.assertEqual(first_pixel_alpha(idat, depth), 0)


class Arenas(unittest.TestCase):
    ARENAS = ["TrainingGround", "DesertRefinery", "SnowRailYard", "RiverVillage", "HarbourDusk"]

    def test_every_textured_surface_has_coordinates_and_the_ground_and_water_are_textured(self):
        # A texture on a primitive without coordinates samples one texel: the surface would look flat again.
        for arena in self.ARENAS:
            with self.subTest(arena):
                gltf = read_glb(os.path.join(ASSETS, "Arenas", "Meshes", arena + ".glb"))
                materials = gltf["materials"]
                textured = {i for i, m in enumerate(materials) if "baseColorTexture" in m["pbrMetallicRoughness"]}
                names = {m["name"] for i, m in enumerate(materials) if i in textured}
                self.assertIn("Ground", names)
                if any(m["name"] == "Water" for m in materials):
                    self.assertIn("Water", names)
                for mesh in gltf["meshes"]:
                    for prim in mesh["primitives"]:
                        if prim.get("material") in textured:
                            self.assertIn("TEXCOORD_0", prim["attributes"], mesh["name"])
                for texture in gltf.get("textures", []):
                    image = gltf["images"][texture["source"]]
                    self.assertEqual(image.get("mimeType"), "image/png")

    # The ground: 3.75 m cells out past the boundary, where tanks drive and collide, on a square of 360 m.
    FINE_CELL, RIM, PLAY = 3.75, 180.0, 110.0

    def test_the_ground_is_whole_fine_where_tanks_drive_and_the_scenery_stands_on_it(self):
        for arena in self.ARENAS:
            with self.subTest(arena):
                glb = Glb(os.path.join(ASSETS, "Arenas", "Meshes", arena + ".glb"))
                primitive = next(m for m in glb.json["meshes"] if m["name"] == "Ground")["primitives"][0]
                positions = glb.read(primitive["attributes"]["POSITION"])
                flat = glb.indices(primitive)
                faces = [flat[k : k + 3] for k in range(0, len(flat), 3)]
                # Every edge is shared by two triangles, but on the rim: a crack or a T-junction would show the sky.
                edges = {}
                for face in faces:
                    for k in range(3):
                        edge = tuple(sorted((face[k], face[(k + 1) % 3])))
                        edges[edge] = edges.get(edge, 0) + 1
                for (a, b), count in edges.items():
                    on_rim = any(abs(abs(positions[a][axis]) - self.RIM) < 1e-3 and abs(abs(positions[b][axis]) - self.RIM) < 1e-3
                                 for axis in (0, 2))
                    self.assertEqual(count, 1 if on_rim else 2, f"edge {positions[a]} {positions[b]}")
                # Where tanks drive the cells are the fine ones.
                buckets = {}
                for face in faces:
                    xs = [positions[v][0] for v in face]
                    zs = [positions[v][2] for v in face]
                    if min(xs) < self.PLAY and max(xs) > -self.PLAY and min(zs) < self.PLAY and max(zs) > -self.PLAY:
                        self.assertAlmostEqual(max(xs) - min(xs), self.FINE_CELL, places=3)
                        self.assertAlmostEqual(max(zs) - min(zs), self.FINE_CELL, places=3)
                    for bx in range(math.floor(min(xs) / 8), math.floor(max(xs) / 8) + 1):
                        for bz in range(math.floor(min(zs) / 8), math.floor(max(zs) / 8) + 1):
                            buckets.setdefault((bx, bz), []).append(face)
                # Scenery stands 0.2 m into the ground under it, however coarse the ground is there.
                scenery = [n for n in glb.json["nodes"] if n["name"].startswith("Scenery_")]
                self.assertGreater(len(scenery), 100)
                for node in scenery:
                    x, y, z = node["translation"]
                    under = None
                    for face in buckets.get((math.floor(x / 8), math.floor(z / 8)), []):
                        (ax, ay, az), (bx, by, bz), (cx, cy, cz) = (positions[v] for v in face)
                        area = (bx - ax) * (cz - az) - (bz - az) * (cx - ax)
                        u = ((bx - x) * (cz - z) - (bz - z) * (cx - x)) / area
                        v = ((x - ax) * (cz - az) - (z - az) * (cx - ax)) / area
                        if min(u, v, 1 - u - v) >= -1e-6:
                            under = u * ay + v * by + (1 - u - v) * cy
                            break
                    self.assertIsNotNone(under, node["name"])
                    self.assertAlmostEqual(y, under - 0.2, delta=0.01, msg=node["name"])


class References(unittest.TestCase):
    def test_every_file_that_a_template_scene_or_setting_names_is_there(self):
        present = set()
        for root, _, files in os.walk(ASSETS):
            for name in files:
                relative = os.path.relpath(os.path.join(root, name), ASSETS)
                present.update((relative, os.path.splitext(relative)[0]))
        checked = 0
        for file, number, named in named_paths(ASSETS):
            checked += 1
            with self.subTest(file=file, line=number):
                self.assertIn(named, present)
        self.assertGreater(checked, 1000, "the references were found at all")


if __name__ == "__main__":
    ASSETS, ROSTER = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=1)
