"""Building blocks shared by every model: bevelled solids, wheels, tracks, occlusion baking and export.

Models are built in metres with z up and the front towards -y, which the glTF exporter turns into
+y up and the front towards +z. Every helper returns a bmesh-backed object whose faces carry a paint
slot in their material index; `finish` turns the slots into vertex colours multiplied by baked occlusion.
"""

import math
import random

import bmesh
import bpy
from mathutils import Matrix, Vector, noise
from mathutils.bvhtree import BVHTree

# ---------------------------------------------------------------- scene


def reset_scene():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.render.threads_mode = "FIXED"
    scene.render.threads = 2
    return scene


def new_object(name, bm, parent=None):
    mesh = bpy.data.meshes.new(name)
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces[:])
    bm.normal_update()
    bm.to_mesh(mesh)
    bm.free()
    obj = bpy.data.objects.new(name, mesh)
    bpy.context.scene.collection.objects.link(obj)
    if parent is not None:
        obj.parent = parent
    return obj


def new_empty(name, location=(0, 0, 0), parent=None):
    obj = bpy.data.objects.new(name, None)
    obj.empty_display_size = 0.3
    bpy.context.scene.collection.objects.link(obj)
    if parent is not None:
        obj.parent = parent
    obj.location = location
    return obj


# ---------------------------------------------------------------- solids


def _set_slot(bm, faces, slot):
    for f in faces:
        f.material_index = slot


def loft(bm, rings, slot=0, cap_bottom=True, cap_top=True, matrix=None):
    """Joins closed rings of 3D points, all with the same count, into a solid."""
    verts = []
    for ring in rings:
        verts.append([bm.verts.new(matrix @ Vector(p) if matrix else Vector(p)) for p in ring])
    faces = []
    n = len(rings[0])
    for a, b in zip(verts, verts[1:]):
        for i in range(n):
            j = (i + 1) % n
            faces.append(bm.faces.new((a[i], a[j], b[j], b[i])))
    if cap_bottom:
        faces.append(bm.faces.new(list(reversed(verts[0]))))
    if cap_top:
        faces.append(bm.faces.new(verts[-1]))
    _set_slot(bm, faces, slot)
    return faces


def polygon_ring(plan, z, scale=(1.0, 1.0), offset=(0.0, 0.0)):
    return [(x * scale[0] + offset[0], y * scale[1] + offset[1], z) for x, y in plan]


def circle_plan(radius_x, radius_y, segments, phase=0.0):
    return [
        (radius_x * math.cos(phase + 2 * math.pi * i / segments), radius_y * math.sin(phase + 2 * math.pi * i / segments))
        for i in range(segments)
    ]


def chamfer_plan(half_w, front, back, cut_front, cut_back):
    """A plan seen from above, front towards -y, with its four corners cut."""
    return [
        (-half_w + cut_front, -front),
        (half_w - cut_front, -front),
        (half_w, -front + cut_front),
        (half_w, back - cut_back),
        (half_w - cut_back, back),
        (-half_w + cut_back, back),
        (-half_w, back - cut_back),
        (-half_w, -front + cut_front),
    ]


def profile_solid(bm, profile, half_w_bottom, half_w_top, slot=0, x_offset=0.0):
    """A side profile of (y, z) points, counter-clockwise seen from +x, pushed out across the width.
    The width narrows from the lowest to the highest point, which slopes the side plates."""
    zs = [p[1] for p in profile]
    z0, z1 = min(zs), max(zs)
    right, left = [], []
    for y, z in profile:
        t = 0.0 if z1 == z0 else (z - z0) / (z1 - z0)
        hw = half_w_bottom + (half_w_top - half_w_bottom) * t
        right.append(bm.verts.new((x_offset + hw, y, z)))
        left.append(bm.verts.new((x_offset - hw, y, z)))
    n = len(profile)
    faces = [bm.faces.new(right), bm.faces.new(list(reversed(left)))]
    for i in range(n):
        j = (i + 1) % n
        faces.append(bm.faces.new((left[i], left[j], right[j], right[i])))
    _set_slot(bm, faces, slot)
    return faces


def box(bm, size, center, slot=0, rot_x=0.0, rot_z=0.0):
    sx, sy, sz = (s / 2 for s in size)
    m = Matrix.Translation(center) @ Matrix.Rotation(rot_z, 4, "Z") @ Matrix.Rotation(rot_x, 4, "X")
    plan = [(-sx, -sy), (sx, -sy), (sx, sy), (-sx, sy)]
    return loft(bm, [polygon_ring(plan, -sz), polygon_ring(plan, sz)], slot, matrix=m)


def cylinder(bm, radius, length, center, axis="y", segments=12, slot=0, radius_end=None, cap=True, phase=None, cap_start=None):
    """A cylinder (or cone when radius_end differs) along a main axis."""
    radius_end = radius if radius_end is None else radius_end
    phase = math.pi / segments if phase is None else phase
    if axis == "y":
        m = Matrix.Translation(center) @ Matrix.Rotation(-math.pi / 2, 4, "X")
    elif axis == "x":
        m = Matrix.Translation(center) @ Matrix.Rotation(math.pi / 2, 4, "Y")
    else:
        m = Matrix.Translation(center)
    rings = [
        polygon_ring(circle_plan(radius, radius, segments, phase), -length / 2),
        polygon_ring(circle_plan(radius_end, radius_end, segments, phase), length / 2),
    ]
    return loft(bm, rings, slot, cap if cap_start is None else cap_start, cap, matrix=m)


def convex_hull_2d(points):
    pts = sorted(set((round(x, 5), round(y, 5)) for x, y in points))
    if len(pts) < 3:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 1e-9:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 1e-9:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def bevel(obj, width, segments=1, angle=35.0):
    if width <= 0:
        return
    mod = obj.modifiers.new("Bevel", "BEVEL")
    mod.width = width
    mod.segments = segments
    mod.limit_method = "ANGLE"
    mod.angle_limit = math.radians(angle)
    mod.harden_normals = False
    apply_modifiers(obj)


def apply_modifiers(obj):
    dg = bpy.context.evaluated_depsgraph_get()
    ev = obj.evaluated_get(dg)
    mesh = bpy.data.meshes.new_from_object(ev)
    old = obj.data
    obj.modifiers.clear()
    obj.data = mesh
    bpy.data.meshes.remove(old)


def join_into(target, others):
    """Merges the meshes of others into target, keeping target's transform."""
    bm = bmesh.new()
    bm.from_mesh(target.data)
    inv = target.matrix_world.inverted()
    for o in others:
        me = o.data.copy()
        me.transform(inv @ o.matrix_world)
        bm.from_mesh(me)
        bpy.data.meshes.remove(me)
        bpy.data.objects.remove(o)
    bm.to_mesh(target.data)
    bm.free()


def triangles(obj):
    return sum(len(p.vertices) - 2 for p in obj.data.polygons)


# ---------------------------------------------------------------- tracks


def track_path(wheels, segments=8):
    """The centre line of a track loop: the convex hull of the wheels given as (y, z, radius)."""
    pts = []
    for y, z, r in wheels:
        for i in range(segments * 2):
            a = 2 * math.pi * i / (segments * 2)
            pts.append((y + r * math.cos(a), z + r * math.sin(a)))
    return convex_hull_2d(pts)


def track_band(bm, path, x, width, thickness, link_length, slot=0):
    """A closed band along a side path. U runs along the track, one texture repeat per link_length
    metres, so scrolling the U offset moves the links; V runs across the track."""
    n = len(path)
    # outward normals of a counter-clockwise loop in (y, z)
    cum = [0.0]
    for i in range(n):
        a, b = Vector(path[i]), Vector(path[(i + 1) % n])
        cum.append(cum[-1] + (b - a).length)
    normals = []
    for i in range(n):
        a, b = Vector(path[i - 1]), Vector(path[(i + 1) % n])
        t = (b - a).normalized()
        normals.append(Vector((t.y, -t.x)))
    # orientation: make the normals point away from the loop centre
    centre = sum((Vector(p) for p in path), Vector((0, 0))) / n
    if (Vector(path[0]) - centre).dot(normals[0]) < 0:
        normals = [-v for v in normals]
    outer, inner = [], []
    for p, nrm in zip(path, normals):
        o = Vector(p) + nrm * (thickness / 2)
        i = Vector(p) - nrm * (thickness / 2)
        outer.append((o.x, o.y))
        inner.append((i.x, i.y))
    uv_layer = bm.loops.layers.uv.verify()
    hw = width / 2
    ring_specs = [(outer, -hw, 0.0), (outer, hw, 1.0), (inner, hw, 1.0), (inner, -hw, 0.0)]
    rings = [[bm.verts.new((x + dx, y, z)) for (y, z) in pts] for pts, dx, _ in ring_specs]
    faces = []
    for k in range(4):
        ra, rb = rings[k], rings[(k + 1) % 4]
        va, vb = ring_specs[k][2], ring_specs[(k + 1) % 4][2]
        if k in (1, 3):  # the two edges of the band: sample a dark strip of the texture
            va, vb = 0.02, 0.02
        for i in range(n):
            j = (i + 1) % n
            uj = cum[i + 1] / link_length
            ui = cum[i] / link_length
            f = bm.faces.new((ra[i], ra[j], rb[j], rb[i]))
            f.material_index = slot
            for loop, uv in zip(f.loops, ((ui, va), (uj, va), (uj, vb), (ui, vb))):
                loop[uv_layer].uv = uv
            faces.append(f)
    bmesh.ops.recalc_face_normals(bm, faces=faces)
    return faces


# ---------------------------------------------------------------- occlusion and paint


def bake_occlusion(objects, palette, rays=24, distance=1.6, seed=7, ground=True, camo=None, floor_z=0.0):
    """Writes palette colour times ambient occlusion into a corner colour attribute of every object.
    Occlusion is found by casting hemisphere rays against all objects (and the ground)."""
    rng = random.Random(seed)
    dirs = []
    while len(dirs) < rays:
        v = Vector((rng.uniform(-1, 1), rng.uniform(-1, 1), rng.uniform(0, 1)))
        if 0.05 < v.length <= 1:
            dirs.append(v.normalized())
    verts, polys = [], []
    for o in objects:
        mw = o.matrix_world
        base = len(verts)
        verts.extend(mw @ v.co for v in o.data.vertices)
        polys.extend([base + i for i in p.vertices] for p in o.data.polygons)
    if ground:
        base = len(verts)
        s = 60.0
        verts.extend([Vector((-s, -s, floor_z)), Vector((s, -s, floor_z)), Vector((s, s, floor_z)), Vector((-s, s, floor_z))])
        polys.append([base, base + 1, base + 2, base + 3])
    tree = BVHTree.FromPolygons(verts, polys)
    for o in objects:
        mw = o.matrix_world
        nm = mw.to_3x3().inverted().transposed()
        me = o.data
        attr = me.color_attributes.new("Col", "BYTE_COLOR", "CORNER")
        cache = {}
        for p in me.polygons:
            n_world = (nm @ p.normal).normalized()
            # a frame around the face normal
            t = n_world.orthogonal().normalized()
            b = n_world.cross(t)
            colour = palette[p.material_index % len(palette)]
            if camo is not None:
                colour = camo(o, p, mw @ p.center, colour)
            for li in p.loop_indices:
                vi = me.loops[li].vertex_index
                key = (vi, round(n_world.x, 2), round(n_world.y, 2), round(n_world.z, 2))
                ao = cache.get(key)
                if ao is None:
                    pos = mw @ me.vertices[vi].co
                    centre = mw @ p.center
                    origin = pos + (centre - pos) * 0.04 + n_world * 0.004
                    open_rays = 0.0
                    for d in dirs:
                        wd = t * d.x + b * d.y + n_world * d.z
                        hit = tree.ray_cast(origin, wd, distance)
                        if hit[0] is None:
                            open_rays += 1.0
                        else:
                            open_rays += min(1.0, hit[3] / distance) ** 2
                    ao = open_rays / len(dirs)
                    ao = 0.28 + 0.72 * ao ** 0.8
                    # faces looking down sit in the tank's own shadow
                    ao *= 0.78 + 0.22 * (0.5 + 0.5 * n_world.z)
                    cache[key] = ao
                attr.data[li].color = (colour[0] * ao, colour[1] * ao, colour[2] * ao, 1.0)
        me.color_attributes.active_color = attr


def noise_camo(palette_slots, second, scale=1.3, threshold=0.15, seed=0.0):
    """Per-face camouflage: faces painted with one of palette_slots switch to `second` in noise blotches."""

    def apply(obj, poly, centre, colour):
        if poly.material_index not in palette_slots:
            return colour
        v = noise.noise(centre * scale + Vector((seed, seed * 0.7, seed * 1.3)))
        return second if v > threshold else colour

    return apply


def camo_cuts(bm, seed, count):
    """Slices the faces along slanted planes so that camouflage bands have edges to follow."""
    rng = random.Random(seed)
    for i in range(count):
        ang = rng.uniform(0.5, 1.2) * (1 if i % 2 else -1)
        normal = Vector((math.cos(ang), math.sin(ang), rng.uniform(-0.4, 0.4))).normalized()
        co = Vector((rng.uniform(-1.5, 1.5), rng.uniform(-3.5, 3.5), 1.0))
        geom = bm.verts[:] + bm.edges[:] + bm.faces[:]
        bmesh.ops.bisect_plane(bm, geom=geom, dist=0.001, plane_co=co, plane_no=normal)


def band_camo(slots, second, seed=0):
    """Colours the pieces between the camouflage cuts: every other band by a hash of its place."""

    def apply(obj, poly, centre, colour):
        if poly.material_index not in slots:
            return colour
        v = noise.noise(Vector((centre.x * 0.35 + seed, centre.y * 0.35, centre.z * 0.5)))
        return second if v > 0.05 else colour

    return apply


def srgb(hexstr):
    h = hexstr.lstrip("#")
    c = [int(h[i : i + 2], 16) / 255.0 for i in (0, 2, 4)]
    return tuple(((x + 0.055) / 1.055) ** 2.4 if x > 0.04045 else x / 12.92 for x in c)


# ---------------------------------------------------------------- materials and export


def vertex_colour_material(name="Paint", roughness=0.65, metallic=0.0):
    mat = bpy.data.materials.get(name)
    if mat:
        return mat
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    nt = mat.node_tree
    bsdf = nt.nodes["Principled BSDF"]
    attr = nt.nodes.new("ShaderNodeVertexColor")
    attr.layer_name = "Col"
    nt.links.new(attr.outputs["Color"], bsdf.inputs["Base Color"])
    bsdf.inputs["Roughness"].default_value = roughness
    bsdf.inputs["Metallic"].default_value = metallic
    bsdf.inputs["Specular"].default_value = 0.3
    return mat


def texture_material(name, image_path, roughness=0.8):
    mat = bpy.data.materials.get(name)
    if mat:
        return mat
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    nt = mat.node_tree
    bsdf = nt.nodes["Principled BSDF"]
    tex = nt.nodes.new("ShaderNodeTexImage")
    tex.image = bpy.data.images.load(image_path)
    tex.interpolation = "Closest"
    attr = nt.nodes.new("ShaderNodeVertexColor")
    attr.layer_name = "Col"
    mix = nt.nodes.new("ShaderNodeMixRGB")
    mix.blend_type = "MULTIPLY"
    mix.inputs["Fac"].default_value = 1.0
    nt.links.new(tex.outputs["Color"], mix.inputs["Color1"])
    nt.links.new(attr.outputs["Color"], mix.inputs["Color2"])
    nt.links.new(mix.outputs["Color"], bsdf.inputs["Base Color"])
    bsdf.inputs["Roughness"].default_value = roughness
    bsdf.inputs["Specular"].default_value = 0.2
    return mat


def assign_material(obj, mat):
    obj.data.materials.clear()
    obj.data.materials.append(mat)
    for p in obj.data.polygons:
        p.material_index = 0


def export_glb(path, objects):
    bpy.ops.object.select_all(action="DESELECT")
    for o in objects:
        o.select_set(True)
    bpy.ops.export_scene.gltf(
        filepath=path,
        export_format="GLB",
        use_selection=True,
        export_yup=True,
        export_apply=False,
        export_colors=True,
        export_normals=True,
        export_texcoords=True,
        export_materials="EXPORT",
        export_cameras=False,
        export_lights=False,
        export_animations=False,
        export_extras=False,
    )


# ---------------------------------------------------------------- card renders


def render_setup(scene, width, height, samples=96, transparent=True, sun_dir=(0.9, -0.5, 1.1)):
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = samples
    scene.cycles.use_denoising = False
    scene.cycles.max_bounces = 4
    scene.cycles.seed = 3
    scene.render.resolution_x = width
    scene.render.resolution_y = height
    scene.render.resolution_percentage = 100
    scene.render.film_transparent = transparent
    scene.render.image_settings.file_format = "PNG"
    scene.render.image_settings.color_mode = "RGBA" if transparent else "RGB"
    scene.render.image_settings.compression = 90
    scene.view_settings.view_transform = "Filmic"
    scene.view_settings.look = "Very High Contrast"
    world = bpy.data.worlds.new("Sky")
    scene.world = world
    world.use_nodes = True
    bg = world.node_tree.nodes["Background"]
    sky = world.node_tree.nodes.new("ShaderNodeTexGradient")
    ramp = world.node_tree.nodes.new("ShaderNodeValToRGB")
    coords = world.node_tree.nodes.new("ShaderNodeTexCoord")
    mapping = world.node_tree.nodes.new("ShaderNodeMapping")
    mapping.inputs["Rotation"].default_value = (0, -math.pi / 2, 0)
    world.node_tree.links.new(coords.outputs["Generated"], mapping.inputs["Vector"])
    world.node_tree.links.new(mapping.outputs["Vector"], sky.inputs["Vector"])
    world.node_tree.links.new(sky.outputs["Fac"], ramp.inputs["Fac"])
    ramp.color_ramp.elements[0].color = (0.55, 0.62, 0.75, 1)
    ramp.color_ramp.elements[1].color = (0.22, 0.34, 0.62, 1)
    world.node_tree.links.new(ramp.outputs["Color"], bg.inputs["Color"])
    bg.inputs["Strength"].default_value = 0.9
    sun_data = bpy.data.lights.new("Sun", "SUN")
    sun_data.energy = 4.2
    sun_data.color = (1.0, 0.9, 0.78)
    sun_data.angle = math.radians(6)
    sun = bpy.data.objects.new("Sun", sun_data)
    scene.collection.objects.link(sun)
    sun.rotation_euler = Vector(sun_dir).to_track_quat("Z", "Y").to_euler()
    return sun


def add_camera(scene, location, target, lens=50.0, ortho_scale=None):
    cam_data = bpy.data.cameras.new("Camera")
    cam_data.lens = lens
    if ortho_scale:
        cam_data.type = "ORTHO"
        cam_data.ortho_scale = ortho_scale
    cam_data.clip_end = 2000
    cam = bpy.data.objects.new("Camera", cam_data)
    scene.collection.objects.link(cam)
    cam.location = location
    direction = Vector(target) - Vector(location)
    cam.rotation_euler = direction.to_track_quat("-Z", "Y").to_euler()
    scene.camera = cam
    return cam


def shadow_catcher(scene, size=30.0, z=0.0):
    bm = bmesh.new()
    bmesh.ops.create_grid(bm, x_segments=1, y_segments=1, size=size)
    obj = new_object("ShadowCatcher", bm)
    obj.location.z = z
    obj.is_shadow_catcher = True
    return obj
