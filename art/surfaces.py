"""Surface textures of the arenas: snow, grass, sand and concrete under the tanks, rippled water, and corrugated siding
or cast concrete on sheds, wagons, containers and bunkers. Each texture is a seamless tile that multiplies the vertex colours (which keep the
palette and the baked occlusion), mapped by the mesh's own metres: the ground from above, boxes from their faces.

    surfaces.py ASSETS       paints every arena model in ASSETS/Arenas/Meshes in place

The models' geometry is left as it is: texture coordinates, pictures and materials are added, and in the rail
yard the vertex colours of faces that look up are set to snow. Running it again replaces what an earlier run
added, so the files stay the same size and the result the same.
"""

import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "lib"))
from glb import Glb  # noqa: E402
from png import write_png  # noqa: E402


# ---------------------------------------------------------------------------------------------------------------
# Seamless noise


def _hash(i, j, seed):
    n = (i * 374761393 + j * 668265263 + seed * 982451653) & 0xFFFFFFFF
    n = (n ^ (n >> 13)) * 1274126177 & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65535.0


def _value(x, y, period, seed):
    """Smooth value noise whose lattice repeats every `period` cells, so that a tile of `period` cells is seamless."""
    xi, yi = math.floor(x), math.floor(y)
    fx, fy = x - xi, y - yi
    sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    x0, x1, y0, y1 = xi % period, (xi + 1) % period, yi % period, (yi + 1) % period
    a, b = _hash(x0, y0, seed), _hash(x1, y0, seed)
    c, d = _hash(x0, y1, seed), _hash(x1, y1, seed)
    return a + (b - a) * sx + (c - a) * sy + (a - b - c + d) * sx * sy


def fbm(u, v, base, octaves, seed):
    """Fractal noise in 0..1 at (u, v) in 0..1 of the tile; `base` lattice cells across at the first octave."""
    total, weight, norm = 0.0, 1.0, 0.0
    cells = base
    for o in range(octaves):
        total += weight * _value(u * cells, v * cells, cells, seed + 31 * o)
        norm += weight
        weight *= 0.5
        cells *= 2
    return total / norm


def _smooth(e0, e1, x):
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def _mix(a, b, t):
    return tuple(p + (q - p) * t for p, q in zip(a, b))


# ---------------------------------------------------------------------------------------------------------------
# The tiles. Each returns (r, g, b) in 0..255 for (u, v) in 0..1; white leaves the vertex colour as it is.


def snow(u, v):
    """Wind-packed snow: soft drifts with blue hollows, ripples the wind combed across, and a glint here and there."""
    drift = fbm(u, v, 7, 4, 11)
    warp = fbm(u, v, 4, 2, 12) * 3.0
    ripple = 0.5 + 0.5 * math.sin((v * 30 + u * 6 + warp) * 2 * math.pi)
    grain = _hash(int(u * 512), int(v * 512), 13)
    # Kept well under white: the sun on snow is bright enough to wash out anything paler.
    shade = 0.72 + 0.16 * _smooth(0.25, 0.8, drift) + 0.06 * ripple
    colour = (shade, shade, shade * 1.02)
    hollow = _smooth(0.5, 0.15, drift)
    colour = _mix(colour, (0.64, 0.7, 0.82), 0.45 * hollow)
    if grain > 0.996:
        colour = tuple(min(1.0, c + 0.1) for c in colour)
    elif grain < 0.06:
        colour = tuple(c * 0.97 for c in colour)
    return tuple(255 * c for c in colour)


def grain(u, v):
    """Grass and beaten earth: clumps, worn patches and a fine grain, for whatever colour the ground is painted."""
    clumps = fbm(u, v, 6, 4, 21)
    patches = fbm(u, v, 2, 3, 22)
    fine = _hash(int(u * 256), int(v * 256), 23)
    shade = 0.74 + 0.22 * clumps + 0.05 * _smooth(0.4, 0.7, patches) + 0.05 * (fine - 0.5)
    return (255 * shade, 255 * min(1.0, shade * 1.01), 255 * shade * 0.97)


def sand(u, v):
    """Sand the wind has combed into ripples, with darker grit in their troughs."""
    warp = fbm(u, v, 3, 3, 31) * 3.0
    ripple = 0.5 + 0.5 * math.sin((u * 18 + v * 4 + warp) * 2 * math.pi)
    drift = fbm(u, v, 4, 3, 32)
    fine = _hash(int(u * 256), int(v * 256), 33)
    shade = 0.84 + 0.08 * ripple + 0.07 * drift + 0.03 * (fine - 0.5)
    return (255 * min(1.0, shade * 1.01), 255 * shade, 255 * shade * 0.96)


def slabs(u, v):
    """Quayside concrete: slabs with sealed seams, oil stains, patched cracks and grit."""
    n = 2  # slabs across the tile
    su, sv = u * n, v * n
    cu, cv = su - math.floor(su), sv - math.floor(sv)
    slab = int(math.floor(su)) + 7 * int(math.floor(sv))
    seam = min(cu, 1 - cu, cv, 1 - cv)
    tone = 0.86 + 0.08 * _hash(slab, 3, 41)
    wear = fbm(u, v, 5, 4, 42)
    stain = _smooth(0.62, 0.8, fbm(u, v, 3, 3, 43))
    crack = abs(fbm(u, v, 4, 4, 44) - 0.5)
    fine = _hash(int(u * 256), int(v * 256), 45)
    shade = tone + 0.08 * (wear - 0.5) + 0.04 * (fine - 0.5)
    shade *= 1 - 0.28 * stain
    if crack < 0.012:
        shade *= 0.78
    if seam < 0.012:
        shade *= 0.6
    elif seam < 0.022:
        shade *= 0.88
    return (255 * shade, 255 * shade, 255 * min(1.0, shade * 1.02))


def water(u, v):
    """Open water: long swells, a chop of small ripples across them and pale crests, deeper and greener between."""
    warp = fbm(u, v, 2, 3, 51) * 2.0
    swell = 0.5 + 0.5 * math.sin((v * 6 + u * 2 + warp) * 2 * math.pi)
    chop = fbm(u, v, 8, 3, 52)
    crest = _smooth(0.8, 0.97, swell * 0.6 + chop * 0.55)
    deep = (0.62, 0.74, 0.80)
    light = (0.90, 0.95, 1.0)
    colour = _mix(deep, light, 0.35 * swell + 0.35 * chop)
    colour = _mix(colour, (1.0, 1.0, 1.0), 0.8 * crest)
    return tuple(255 * c for c in colour)


def siding(u, v):
    """Corrugated sheet: ridges across U, lighter on their crowns, streaks of weather and grime at the foot (V = 0)."""
    ridge = 0.5 + 0.5 * math.cos(u * 6 * 2 * math.pi)
    streak = fbm(u * 0.25, v, 4, 3, 61)
    foot = _smooth(0.12, 0.0, v)
    fine = _hash(int(u * 64), int(v * 256), 62)
    shade = 0.78 + 0.2 * ridge + 0.06 * (streak - 0.5) + 0.02 * (fine - 0.5)
    shade *= 1 - 0.3 * foot
    return (255 * shade, 255 * shade, 255 * shade)


def concrete(u, v):
    """Cast concrete: the marks of its formwork boards, mottling, and rain streaks running down from the top."""
    boards = 4  # boards up the tile
    bv = v * boards
    joint = min(bv - math.floor(bv), 1 - (bv - math.floor(bv)))
    tone = 0.9 + 0.05 * _hash(int(math.floor(bv)), 5, 71)
    mottle = fbm(u, v, 6, 4, 72)
    streak = fbm(u * 6, v * 0.5, 8, 2, 73) * _smooth(0.3, 1.0, v)
    pits = _hash(int(u * 256), int(v * 256), 74)
    shade = tone + 0.1 * (mottle - 0.5) - 0.12 * _smooth(0.5, 0.8, streak)
    if joint < 0.02:
        shade *= 0.82
    if pits > 0.992:
        shade *= 0.8
    return (255 * shade, 255 * shade, 255 * shade * 0.98)


TILES = {
    # name: (painter, width, height)
    "Snow": (snow, 512, 512),
    "Grain": (grain, 256, 256),
    "Sand": (sand, 256, 256),
    "Slabs": (slabs, 256, 256),
    "Water": (water, 256, 256),
    "Siding": (siding, 64, 256),
    "Concrete": (concrete, 256, 256),
}

# The claddings: a material of the props' paint with a tile, and the tile's size in metres across and up.
CLADDINGS = {"Siding": (2.0, 8.0), "Concrete": (4.0, 4.0)}

# The ground's tile and its size in metres, the water's tile size, and the meshes of each cladding (by name prefix).
ARENAS = {
    "TrainingGround": {"ground": ("Grain", 12.0), "clad": {"Concrete": ["Landmark."]}},
    "DesertRefinery": {
        "ground": ("Sand", 14.0),
        "clad": {"Siding": ["Proto_container", "Proto_silo", "Landmark."], "Concrete": ["Proto_concrete"]},
    },
    "SnowRailYard": {
        "ground": ("Snow", 40.0),
        "clad": {"Siding": ["Proto_container", "Proto_wagon", "Landmark."], "Concrete": ["Proto_concrete"]},
        # the meshes that snow lies on, on the faces that look up
        "snow": ["Proto_container", "Proto_wagon", "Landmark.", "Proto_concrete", "Proto_rock", "Proto_barrels",
                 "Proto_crate"],
    },
    "RiverVillage": {"ground": ("Grain", 12.0), "water": 14.0, "clad": {}},
    "HarbourDusk": {
        "ground": ("Slabs", 8.0),
        "water": 16.0,
        "clad": {"Siding": ["Proto_container", "Proto_building_", "Landmark."], "Concrete": ["Proto_concrete"]},
    },
}


def tile_png(name):
    painter, width, height = TILES[name]
    with tempfile.NamedTemporaryFile(suffix=".png", delete=False) as f:
        path = f.name
    try:
        write_png(path, width, height, lambda x, y: painter((x + 0.5) / width, (y + 0.5) / height))
        with open(path, "rb") as f:
            return f.read()
    finally:
        os.remove(path)


def planar_uvs(positions, size):
    """From above: metres along x and z over the tile's size."""
    return [(p[0] / size, p[2] / size) for p in positions]


def box_uvs(positions, normals, width, height):
    """Each vertex mapped on the face it looks out of: walls run U along the wall and V up it, tops lie flat."""
    uvs = []
    for p, n in zip(positions, normals):
        ax, ay, az = abs(n[0]), abs(n[1]), abs(n[2])
        if ay > max(ax, az) and ay > 0.85:
            uvs.append((p[0] / width, p[2] / width))
        elif ax >= az:
            uvs.append((p[2] / width, p[1] / height))
        else:
            uvs.append((p[0] / width, p[1] / height))
    return uvs


SNOW = (0.64, 0.68, 0.75)  # linear, as the snowy ground's vertex colours
SNOW_SLOPE = 0.6  # faces looking up at least this much (the normal's y) hold snow


def snowcap(glb, primitive, uvs=None):
    """Lays snow on the faces of the primitive that look up: their vertices take the snow's colour, and their texture
    coordinates (if any) a flat spot of the tile, so that the snow is smooth. Returns the coordinates."""
    attributes = primitive["attributes"]
    normals = glb.read(attributes["NORMAL"])
    colours = glb.read(attributes["COLOR_0"])
    for i, n in enumerate(normals):
        if n[1] >= SNOW_SLOPE:
            colours[i] = SNOW + tuple(colours[i][3:])
            if uvs is not None:
                uvs[i] = (0.0, 0.5)
    glb.write(attributes["COLOR_0"], colours)
    return uvs


def paint(path, arena, tiles):
    glb = Glb(path)
    settings = ARENAS[arena]
    meshes = glb.json["meshes"]

    def primitives(named):
        for mesh in meshes:
            if named(mesh["name"]):
                yield from mesh["primitives"]

    def textured(material, picture):
        glb.json["materials"][material]["pbrMetallicRoughness"]["baseColorTexture"] = {"index": glb.texture(picture, tiles[picture])}

    snowy_names = settings.get("snow", [])
    snowy = {id(p) for p in primitives(lambda n: any(n.startswith(prefix) for prefix in snowy_names))}

    def is_snowy(primitive):
        return id(primitive) in snowy

    picture, size = settings["ground"]
    for primitive in primitives(lambda n: n == "Ground" or n.startswith("Ground_")):
        glb.set_uvs(primitive, planar_uvs(glb.read(primitive["attributes"]["POSITION"]), size))
    textured(glb.material("Ground"), picture)

    if "water" in settings:
        for primitive in primitives(lambda n: n == "Water" or n.startswith("Water_")):
            glb.set_uvs(primitive, planar_uvs(glb.read(primitive["attributes"]["POSITION"]), settings["water"]))
        textured(glb.material("Water"), "Water")

    for cladding, prefixes in settings["clad"].items():
        clad = glb.material(cladding, like="Paint")
        paint_index = glb.material("Paint")
        for primitive in primitives(lambda n: any(n.startswith(prefix) for prefix in prefixes)):
            if primitive.get("material") not in (paint_index, clad):
                continue
            attributes = primitive["attributes"]
            positions, normals = glb.read(attributes["POSITION"]), glb.read(attributes["NORMAL"])
            uvs = box_uvs(positions, normals, *CLADDINGS[cladding])
            if is_snowy(primitive):
                uvs = snowcap(glb, primitive, uvs)
            glb.set_uvs(primitive, uvs)
            primitive["material"] = clad
        textured(clad, cladding)

    # Snow on everything else that carries it.
    for primitive in primitives(lambda n: any(n.startswith(prefix) for prefix in snowy_names)):
        if primitive.get("material") == glb.material("Paint"):
            snowcap(glb, primitive)
    glb.save(path)


def main():
    assets = sys.argv[1]
    tiles = {name: tile_png(name) for name in TILES}
    folder = os.path.join(assets, "Arenas", "Meshes")
    for arena in ARENAS:
        path = os.path.join(folder, arena + ".glb")
        paint(path, arena, tiles)
        print(f"  {arena}: {os.path.getsize(path) // 1024} KiB")


if __name__ == "__main__":
    main()
