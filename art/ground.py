"""The arenas' outer ground, made coarse: beyond the play area and its first slopes nobody drives, and from inside
it that ground is seen from far away, so there it needs a quarter of the triangles.

    ground.py ASSETS         coarsens the ground of every arena model in ASSETS/Arenas/Meshes in place

The ground comes from the arenas' Blender script as one grid of 3.75 m cells over 360 m. Within 127.5 m of the
centre on both axes the grid stays as it is, triangle for triangle and in the same order, so the ground that tanks
drive and collide with does not change. Outside, the cells are 7.5 m and share the grid's own vertices (every
other one, with their heights, normals and colours, which carry the baked occlusion). The row of coarse cells
along the fine square also keeps the middle vertex of its inner edge and is fanned from it, so the two meet
without a T-junction or a crack. Scenery standing on the coarse ground is moved up or down by the change of the
ground's height under its origin. Running it again on its own result changes nothing.
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "lib"))
from glb import Glb  # noqa: E402

OUTER = 180.0  # the ground runs from -OUTER to +OUTER on x and z
CELLS = 96  # fine cells across it
STEP = 2 * OUTER / CELLS
FINE = 127.5  # the fine cells reach this far from the centre on both axes
LO = round((OUTER - FINE) / STEP)  # the fine square's first and last grid line
HI = CELLS - LO
assert LO % 2 == 0 and abs(LO * STEP - (OUTER - FINE)) < 1e-9, "the fine square must end on a coarse grid line"


def plan_area(a, b, c):
    """Twice the signed area of the triangle seen from above, in (x, z)."""
    return (b[0] - a[0]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[0] - a[0])


class Surface:
    """Heights of a triangle mesh seen from above, found through a grid of buckets."""

    BUCKET = 2 * STEP

    def __init__(self, positions, triangles):
        self.positions = positions
        self.buckets = {}
        for t in triangles:
            xs = [positions[v][0] for v in t]
            zs = [positions[v][2] for v in t]
            for bx in range(math.floor(min(xs) / self.BUCKET), math.floor(max(xs) / self.BUCKET) + 1):
                for bz in range(math.floor(min(zs) / self.BUCKET), math.floor(max(zs) / self.BUCKET) + 1):
                    self.buckets.setdefault((bx, bz), []).append(t)

    def height(self, x, z):
        """The height of the first triangle under (x, z), or None off the mesh."""
        p = (x, 0.0, z)
        for t in self.buckets.get((math.floor(x / self.BUCKET), math.floor(z / self.BUCKET)), []):
            a, b, c = (self.positions[v] for v in t)
            area = plan_area(a, b, c)
            if area == 0:
                continue
            u, v, w = plan_area(p, b, c) / area, plan_area(a, p, c) / area, plan_area(a, b, p) / area
            if min(u, v, w) >= -1e-9:
                return u * a[1] + v * b[1] + w * c[1]
        return None


def grid_of(positions):
    """Each vertex's (i, j) on the fine grid; fails on a mesh that is not this grid."""
    grid = {}
    for index, p in enumerate(positions):
        fi, fj = (p[0] + OUTER) / STEP, (p[2] + OUTER) / STEP
        i, j = round(fi), round(fj)
        if abs(fi - i) > 1e-3 or abs(fj - j) > 1e-3 or not (0 <= i <= CELLS and 0 <= j <= CELLS) or (i, j) in grid:
            raise ValueError(f"the ground's vertex {index} at {p} is not on the {CELLS} x {CELLS} grid")
        grid[i, j] = index
    return grid


def fine(i, j):
    return LO <= i <= HI and LO <= j <= HI


def coarse_cells():
    """Each coarse cell outside the fine square as its ring of grid points, anticlockwise in (i, j), with the middle
    of an edge that it shares with the fine square."""
    for cj in range(CELLS // 2):
        for ci in range(CELLS // 2):
            i, j = 2 * ci, 2 * cj
            if fine(i, j) and fine(i + 2, j + 2):
                continue
            corners = [(i, j), (i + 2, j), (i + 2, j + 2), (i, j + 2)]
            ring = []
            for k, (a, b) in enumerate(zip(corners, corners[1:] + corners[:1])):
                ring.append(a)
                mid = ((a[0] + b[0]) // 2, (a[1] + b[1]) // 2)
                # the neighbour across this edge, by the grid point just beyond the edge's middle
                beyond = (2 * mid[0] - (i + 1), 2 * mid[1] - (j + 1))
                if fine(*beyond) and fine(*a) and fine(*b):
                    ring.append(mid)
            yield ring


def coarse_triangles(ring):
    if len(ring) == 4:
        # the same diagonal as the fine cells: from (i, j + 2) to (i + 2, j)
        a, b, c, d = ring
        return [(d, a, b), (d, b, c)]
    start = next(k for k, p in enumerate(ring) if p[0] % 2 or p[1] % 2)  # the edge's middle
    ring = ring[start:] + ring[:start]
    return [(ring[0], ring[k], ring[k + 1]) for k in range(1, len(ring) - 1)]


def coarsen(glb):
    """Coarsens the ground of one model; returns the triangles before and after."""
    mesh = next(m for m in glb.json["meshes"] if m["name"] == "Ground")
    if len(mesh["primitives"]) != 1:
        raise ValueError("the ground must be one primitive")
    primitive = mesh["primitives"][0]
    attributes = primitive["attributes"]
    positions = glb.read(attributes["POSITION"])
    grid = grid_of(positions)
    at = {v: ij for ij, v in grid.items()}
    flat = glb.indices(primitive)
    before = [tuple(flat[k : k + 3]) for k in range(0, len(flat), 3)]

    kept = [t for t in before if all(fine(*at[v]) for v in t)]
    if not kept:
        raise ValueError("the ground has no fine cells in the middle")
    upward = plan_area(*(positions[v] for v in kept[0])) > 0
    made = []
    for ring in coarse_cells():
        for corners in coarse_triangles(ring):
            if any(p not in grid for p in corners):
                raise ValueError(f"the ground has no vertex at grid point {next(p for p in corners if p not in grid)}")
            t = tuple(grid[p] for p in corners)
            if (plan_area(*(positions[v] for v in t)) > 0) != upward:
                t = (t[0], t[2], t[1])
            made.append(t)
    after = kept + made
    if after == before:
        return len(before), len(after)  # coarse already

    # Scenery on the coarse part keeps its footing: moved by the ground's change under it.
    old, new = Surface(positions, before), Surface(positions, after)
    for node in scenery_nodes(glb.json):
        x, y, z = node.get("translation", (0.0, 0.0, 0.0))
        if max(abs(x), abs(z)) <= FINE:
            continue
        was, now = old.height(x, z), new.height(x, z)
        if was is not None and now is not None:
            node["translation"] = [x, y + (now - was), z]

    # Only the vertices still used, in their old order.
    used = sorted({v for t in after for v in t})
    renumber = {v: k for k, v in enumerate(used)}
    for accessor in attributes.values():
        values = glb.read(accessor)
        glb.replace(accessor, [values[v] for v in used])
    glb.set_indices(primitive, [renumber[v] for t in after for v in t])
    return len(before), len(after)


def scenery_nodes(gltf):
    """The nodes below the "Scenery" group, which must place them straight in the model's own space."""
    nodes = gltf["nodes"]
    parent = {c: i for i, n in enumerate(nodes) for c in n.get("children", [])}
    for i, node in enumerate(nodes):
        if node.get("name") != "Scenery":
            continue
        k = i
        while k is not None:
            if any(key in nodes[k] for key in ("translation", "rotation", "scale", "matrix")):
                raise ValueError("the scenery group and those above it must not move")
            k = parent.get(k)
        stack = list(node.get("children", []))
        while stack:
            child = nodes[stack.pop()]
            yield child
            stack.extend(child.get("children", []))


def main():
    folder = os.path.join(sys.argv[1], "Arenas", "Meshes")
    for name in sorted(os.listdir(folder)):
        if name.endswith(".glb"):
            path = os.path.join(folder, name)
            glb = Glb(path)
            before, after = coarsen(glb)
            glb.save(path)
            print(f"  {name[:-4]}: ground {before} -> {after} triangles")


if __name__ == "__main__":
    main()
