"""Every icon of the game, drawn on one 64-unit grid as bold filled shapes.

Glyphs are single paths with cut-outs (opposite winding), so that the game can tint them. Badges (abilities,
skills, ranks, currencies) sit on a coloured plate with a light edge. SVGs go to assets/Icons/, and the game's
pictures by resource path (ability icons, ranks, enemy states, items) are rendered to PNG beside them.

Run: python3 art/icons.py assets
"""

import math
import os
import subprocess
import sys

INK = "#F2F5F8"
GROUND = "#121821"

# ------------------------------------------------------------------ shapes as polygons


def _area(pts):
    return sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1])) / 2


def poly(pts, hole=False):
    pts = list(pts)
    if (_area(pts) < 0) != hole:
        pts.reverse()
    return "M" + " L".join(f"{x:.2f},{y:.2f}" for x, y in pts) + " Z"


def circle_pts(cx, cy, r, n=40, start=0.0, end=2 * math.pi):
    return [(cx + r * math.cos(start + (end - start) * i / n), cy + r * math.sin(start + (end - start) * i / n)) for i in range(n)]


def circle(cx, cy, r, hole=False):
    return poly(circle_pts(cx, cy, r), hole)


def ring(cx, cy, r1, r2):
    return circle(cx, cy, r1) + circle(cx, cy, r2, True)


def rrect_pts(x, y, w, h, r=0.0):
    if r <= 0:
        return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
    pts = []
    for cx, cy, a0 in ((x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90), (x + r, y + r, 180)):
        for i in range(7):
            a = math.radians(a0 + 90 * i / 6)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rect(x, y, w, h, r=0.0, hole=False):
    return poly(rrect_pts(x, y, w, h, r), hole)


def line(x0, y0, x1, y1, w, hole=False):
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy) or 1
    nx, ny = -dy / length * w / 2, dx / length * w / 2
    return poly([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], hole)


def rot(pts, ang, cx=32, cy=32):
    c, s = math.cos(math.radians(ang)), math.sin(math.radians(ang))
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in pts]


def star_pts(cx, cy, r1, r2, n=5, phase=-90):
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(phase + 180 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(cx, cy, r1, r2, n=5, phase=-90, hole=False):
    return poly(star_pts(cx, cy, r1, r2, n, phase), hole)


def chevron(cx, cy, w, h, t, direction="up", hole=False):
    pts = [(cx - w / 2, cy + h / 2), (cx, cy - h / 2), (cx + w / 2, cy + h / 2), (cx + w / 2 - t, cy + h / 2), (cx, cy - h / 2 + t * 1.3),
           (cx - w / 2 + t, cy + h / 2)]
    ang = {"up": 0, "right": 90, "down": 180, "left": 270}[direction]
    return poly(rot(pts, ang, cx, cy), hole)


def shield_pts(cx, cy, w, h):
    pts = [(cx - w / 2, cy - h / 2 + h * 0.12), (cx, cy - h / 2), (cx + w / 2, cy - h / 2 + h * 0.12)]
    for i in range(1, 12):
        t = i / 12
        pts.append((cx + w / 2 * math.cos(t * math.pi / 2) ** 0.8, cy - h / 2 + h * 0.12 + (h * 0.88) * t ** 1.0))
    pts.append((cx, cy + h / 2))
    left = [(2 * cx - x, y) for x, y in reversed(pts[3:-1])]
    return pts + left


def shield(cx, cy, w, h, hole=False):
    return poly(shield_pts(cx, cy, w, h), hole)


def smooth(pts, rounds=3):
    """Chaikin corner cutting: rounds a closed outline."""
    for _ in range(rounds):
        out = []
        for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
            out += [(0.75 * x0 + 0.25 * x1, 0.75 * y0 + 0.25 * y1), (0.25 * x0 + 0.75 * x1, 0.25 * y0 + 0.75 * y1)]
        pts = out
    return pts


def flame_pts(cx, cy, s):
    shape = [(0.05, -1.15), (0.3, -0.6), (0.62, -0.3), (0.7, 0.15), (0.58, 0.55), (0.3, 0.8), (0.0, 0.86), (-0.3, 0.8),
             (-0.58, 0.55), (-0.7, 0.12), (-0.55, -0.35), (-0.38, -0.05), (-0.3, -0.5)]
    return smooth([(cx + x * s, cy + y * s) for x, y in shape], 3)


def flame(cx, cy, s, hole=False):
    return poly(flame_pts(cx, cy, s), hole)


def bolt(cx, cy, s, hole=False):
    pts = [(0.1, -1), (-0.55, 0.12), (-0.05, 0.12), (-0.2, 1), (0.55, -0.18), (0.05, -0.18), (0.3, -1)]
    return poly([(cx + x * s, cy + y * s) for x, y in pts], hole)


def shell(cx, cy, length, width, ang=0, hole=False):
    """A shell seen from the side, nose towards +x before rotation."""
    pts = [(cx - length / 2, cy - width / 2), (cx + length * 0.15, cy - width / 2)]
    for i in range(1, 10):
        a = -math.pi / 2 + math.pi * i / 10
        pts.append((cx + length * 0.15 + length * 0.35 * math.cos(a), cy + width / 2 * math.sin(a)))
    pts += [(cx + length * 0.15, cy + width / 2), (cx - length / 2, cy + width / 2)]
    return poly(rot(pts, ang, cx, cy), hole)


def arrow(x0, y0, x1, y1, w, head, hole=False):
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    bx, by = x1 - ux * head, y1 - uy * head
    return line(x0, y0, bx + ux * 1, by + uy * 1, w, hole) + poly(
        [(x1, y1), (bx - uy * head * 0.75, by + ux * head * 0.75), (bx + uy * head * 0.75, by - ux * head * 0.75)], hole)


def arc_band(cx, cy, r, w, a0, a1, hole=False):
    outer = circle_pts(cx, cy, r + w / 2, 24, math.radians(a0), math.radians(a1)) + [
        (cx + (r + w / 2) * math.cos(math.radians(a1)), cy + (r + w / 2) * math.sin(math.radians(a1)))]
    inner = circle_pts(cx, cy, r - w / 2, 24, math.radians(a1), math.radians(a0)) + [
        (cx + (r - w / 2) * math.cos(math.radians(a0)), cy + (r - w / 2) * math.sin(math.radians(a0)))]
    return poly(outer + inner, hole)


def circ_arrow(cx, cy, r, w, a0=-60, a1=220, hole=False):
    a = math.radians(a1)
    tip_dir = (-math.sin(a), math.cos(a))
    ex, ey = cx + r * math.cos(a), cy + r * math.sin(a)
    head = w * 1.3
    nx, ny = math.cos(a), math.sin(a)
    tri = [(ex + nx * head, ey + ny * head), (ex - nx * head, ey - ny * head), (ex + tip_dir[0] * head * 1.3, ey + tip_dir[1] * head * 1.3)]
    return arc_band(cx, cy, r, w, a0, a1, hole) + poly(tri, hole)


def gear(cx, cy, r, teeth=8, hole_r=None):
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        rr = r if (i % 4) in (0, 1) else r * 0.78
        pts.append((cx + rr * math.cos(a + math.pi / (teeth * 4)), cy + rr * math.sin(a + math.pi / (teeth * 4))))
    return poly(pts) + (circle(cx, cy, hole_r, True) if hole_r else "")


def tank_side(cx, cy, s, kind="mbt", hole=False):
    """A tank in profile, front towards +x: the silhouette that tells its class."""
    if kind == "light":
        hull = [(-0.8, 0.15), (0.75, 0.15), (0.95, -0.05), (0.6, -0.2), (-0.8, -0.2)]
        tur = circle_pts(-0.05, -0.25, 0.28, 20, math.pi, 2 * math.pi) + [(0.23, -0.22), (-0.33, -0.22)]
        gun = (0.1, -0.36, 0.75, 0.08)
        wheels = [(-0.55 + 0.36 * i, 0.33, 0.17) for i in range(4)]
    elif kind == "td":
        hull = [(-1.0, 0.12), (0.8, 0.12), (1.0, -0.05), (0.35, -0.35), (-0.85, -0.35), (-1.0, -0.1)]
        tur = [(-0.5, -0.33), (0.3, -0.33), (0.15, -0.5), (-0.45, -0.5)]
        gun = (0.15, -0.42, 1.05, 0.09)
        wheels = [(-0.75 + 0.3 * i, 0.3, 0.15) for i in range(6)]
    else:
        hull = [(-0.95, 0.15), (0.8, 0.15), (1.0, -0.08), (0.7, -0.25), (-0.95, -0.25)]
        tur = [(-0.6, -0.25), (0.45, -0.25), (0.3, -0.62), (-0.55, -0.62), (-0.75, -0.45)]
        gun = (0.35, -0.46, 0.95, 0.1)
        wheels = [(-0.7 + 0.28 * i, 0.32, 0.15) for i in range(6)]
    T = lambda pts: [(cx + x * s, cy + y * s) for x, y in pts]  # noqa: E731
    d = poly(T(hull), hole) + poly(T(tur), hole)
    gx, gy, gl, gw = gun
    d += rect(cx + gx * s, cy + (gy - gw / 2) * s, (gl - gx) * s, gw * s, 0, hole)
    track = rrect_pts(cx + (wheels[0][0] - wheels[0][2] - 0.05) * s, cy + (wheels[0][1] - wheels[0][2] - 0.06) * s,
                      (wheels[-1][0] - wheels[0][0] + 2 * wheels[0][2] + 0.1) * s, (2 * wheels[0][2] + 0.12) * s, (wheels[0][2] + 0.06) * s)
    d += poly(track, hole)
    if not hole:
        for x, y, r in wheels:
            d += circle(cx + x * s, cy + y * s, r * s * 0.55, True)
    return d


def eye(cx, cy, w, h, hole=False):
    pts = []
    for i in range(24):
        t = math.pi * i / 23
        pts.append((cx - w / 2 + w * i / 23, cy - h / 2 * math.sin(t)))
    for i in range(24):
        t = math.pi * i / 23
        pts.append((cx + w / 2 - w * i / 23, cy + h / 2 * math.sin(t)))
    return poly(pts, hole)


def cloud(cx, cy, s):
    d = ""
    for x, y, r in ((-0.45, 0.1, 0.32), (0.0, -0.15, 0.42), (0.45, 0.08, 0.34), (0.05, 0.2, 0.35)):
        d += circle(cx + x * s, cy + y * s, r * s)
    return d


def crosshair(cx, cy, r, w):
    d = ring(cx, cy, r, r - w)
    for a in range(4):
        ang = math.radians(a * 90)
        d += line(cx + math.cos(ang) * (r - w * 2.2), cy + math.sin(ang) * (r - w * 2.2), cx + math.cos(ang) * (r + w * 1.4),
                  cy + math.sin(ang) * (r + w * 1.4), w)
    return d


def wrench(cx, cy, s, ang=45):
    pts_handle = [(cx - 0.12 * s, cy - 0.1 * s), (cx + 0.12 * s, cy - 0.1 * s), (cx + 0.1 * s, cy + 0.85 * s), (cx - 0.1 * s, cy + 0.85 * s)]
    head = circle_pts(cx, cy - 0.35 * s, 0.38 * s, 30)
    jaw = [(cx - 0.14 * s, cy - 0.85 * s), (cx + 0.14 * s, cy - 0.85 * s), (cx + 0.12 * s, cy - 0.32 * s), (cx - 0.12 * s, cy - 0.32 * s)]
    return poly(rot(pts_handle, ang, cx, cy)) + poly(rot(head, ang, cx, cy)) + poly(rot(jaw, ang, cx, cy), True) + \
        circle(*rot([(cx, cy + 0.68 * s)], ang, cx, cy)[0], 0.06 * s, True)


def flag(cx, cy, s):
    return line(cx - 0.5 * s, cy - 0.85 * s, cx - 0.5 * s, cy + 0.9 * s, 0.16 * s) + poly(
        [(cx - 0.42 * s, cy - 0.85 * s), (cx + 0.7 * s, cy - 0.55 * s), (cx - 0.42 * s, cy - 0.2 * s)])


def burst(cx, cy, r, n=8):
    return star(cx, cy, r, r * 0.5, n, -90)


# ------------------------------------------------------------------ documents


def svg(body, defs="", size=64):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 64 64">'
            f"<defs>{defs}</defs>{body}</svg>\n")


def glyph_doc(d, fill=INK):
    shadow = f'<path d="{d}" fill="#000" fill-opacity="0.28" transform="translate(0 1.5)"/>'
    return svg(shadow + f'<path d="{d}" fill="{fill}"/>')


def badge_doc(d, top, bottom, shape="rounded", glyph=INK, uid="b"):
    defs = (f'<linearGradient id="{uid}g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient>')
    if shape == "hex":
        plate = poly([(32 + 29 * math.cos(math.radians(a)), 32 + 29 * math.sin(math.radians(a))) for a in range(-90, 270, 60)])
        inner = poly([(32 + 25.5 * math.cos(math.radians(a)), 32 + 25.5 * math.sin(math.radians(a))) for a in range(-90, 270, 60)])
    elif shape == "circle":
        plate, inner = circle(32, 32, 29), circle(32, 32, 26)
    elif shape == "shield":
        plate, inner = shield(32, 32, 54, 60), shield(32, 32.5, 48, 54)
    else:
        pts = [(6, 10), (10, 6), (54, 6), (58, 10), (58, 54), (54, 58), (10, 58), (6, 54)]  # cut corners, as the panels
        plate = poly(pts)
        inner = poly([(x * 0.9 + 3.2, y * 0.9 + 3.2) for x, y in pts])
    body = (f'<path d="{plate}" fill="#000" fill-opacity="0.35" transform="translate(0 2)"/>'
            f'<path d="{plate}" fill="url(#{uid}g)"/>'
            f'<path d="{inner}" fill="none" stroke="#FFFFFF" stroke-opacity="0.28" stroke-width="1.5"/>'
            f'<g transform="translate(7 7) scale(0.78)">'
            f'<path d="{d}" fill="#000" fill-opacity="0.3" transform="translate(0 2)"/>'
            f'<path d="{d}" fill="{glyph}"/></g>')
    return svg(body, defs)


# ------------------------------------------------------------------ the icons

ABILITIES = {
    "ThroughShot": (rect(36, 12, 7, 40, 1.5) + rect(37.5, 27, 4, 10, 0, True) + shell(28, 32, 30, 11) + line(4, 32, 14, 32, 3) + shell(52, 32, 14, 7), "#FF8A3D", "#C24A12"),
    "Forsage": (chevron(24, 32, 22, 26, 7, "right") + chevron(38, 32, 22, 26, 7, "right") + line(6, 22, 16, 22, 3.5) + line(4, 32, 14, 32, 3.5) + line(6, 42, 16, 42, 3.5), "#FFC23D", "#D98A0A"),
    "Xray": (eye(32, 32, 50, 30) + circle(32, 32, 10, True) + circle(32, 32, 5) + line(32, 10, 32, 17, 3) + line(32, 47, 32, 54, 3), "#5BE3D0", "#168C8C"),
    "SmokeBullet": (cloud(34, 28, 22) + shell(20, 46, 20, 8, -20), "#A7B4C2", "#56616E"),
    "Repair": (wrench(32, 32, 27), "#5BCB6B", "#23813A"),
    "AreaBullet": (ring(32, 32, 24, 19) + burst(32, 32, 15, 8) + circle(32, 32, 5, True), "#FF6B4A", "#B8261B"),
    "AutoAimBullet": (crosshair(32, 32, 18, 4.5) + circle(32, 32, 5.5), "#FF5246", "#A81C1C"),
    "Shield": (shield(32, 32, 40, 46) + shield(32, 33, 28, 34, True) + shield(32, 34, 18, 22), "#4C8DFF", "#1F4FB8"),
    "StationaryMode": (rect(14, 46, 36, 7, 2) + rect(20, 20, 24, 18, 3) + rect(36, 25, 20, 5, 1) + line(22, 38, 14, 48, 4) + line(42, 38, 50, 48, 4) + line(32, 38, 32, 48, 4), "#B96BFF", "#6A2BB8"),
    "Artillery": (shell(18, 16, 18, 7, 55) + shell(32, 22, 18, 7, 55) + shell(46, 16, 18, 7, 55) + ring(34, 46, 13, 9) + circle(34, 46, 4), "#FFB62E", "#B86F0A"),
    "Hide": (eye(32, 32, 50, 28) + circle(32, 32, 9, True) + circle(32, 32, 4.5) + line(12, 52, 52, 12, 6) + line(14, 50, 50, 14, 2.2, True), "#7F8FA6", "#39465A"),
    "StunShot": (bolt(32, 32, 24) + ring(32, 32, 26, 23), "#FFE14A", "#C9A10A"),
    "IncendiaryShot": (flame(30, 30, 20) + flame(30, 36, 9, True) + shell(44, 48, 16, 7, -30), "#FF7A2E", "#C23A0A"),
    "Napalm": (flame(22, 34, 13) + flame(42, 30, 17) + flame(42, 36, 7, True) + rect(8, 48, 48, 6, 3), "#FF5A1F", "#A3220A"),
    "AutoTurret": (rect(20, 20, 22, 14, 4) + rect(40, 24, 18, 5, 1.5) + line(31, 34, 18, 54, 4) + line(31, 34, 44, 54, 4) + line(31, 34, 31, 54, 4) + circle(27, 27, 3, True), "#8FA3B8", "#3E5166"),
}

SKILLS = {
    "IncHitPoints": rect(26, 12, 12, 40, 2) + rect(12, 26, 40, 12, 2),
    "IncMovingSpeed": chevron(22, 32, 20, 30, 7, "right") + chevron(36, 32, 20, 30, 7, "right") + chevron(50, 32, 14, 22, 5, "right"),
    "IncTurningSpeed": circ_arrow(32, 32, 18, 7, -60, 210),
    "IncReverseSpeed": chevron(42, 32, 20, 30, 7, "left") + chevron(28, 32, 20, 30, 7, "left") + chevron(14, 32, 14, 22, 5, "left"),
    "IncAccuracySpeed": crosshair(32, 34, 16, 4) + chevron(32, 10, 16, 10, 4, "up") + circle(32, 34, 4),
    "DecMaxSpread": arrow(6, 6, 24, 24, 5, 10) + arrow(58, 6, 40, 24, 5, 10) + arrow(6, 58, 24, 40, 5, 10) + arrow(58, 58, 40, 40, 5, 10) + circle(32, 32, 5),
    "DecMinSpread": ring(32, 32, 22, 18) + arrow(32, 4, 32, 20, 4, 7) + arrow(32, 60, 32, 44, 4, 7) + arrow(4, 32, 20, 32, 4, 7) + arrow(60, 32, 44, 32, 4, 7) + circle(32, 32, 4),
    "IncDamageToLight": tank_side(30, 38, 20, "light") + burst(50, 14, 10, 7),
    "IncDamageToTD": tank_side(30, 38, 20, "td") + burst(50, 14, 10, 7),
    "IncDamageToMBT": tank_side(30, 38, 20, "mbt") + burst(50, 14, 10, 7),
    "IncDamage": burst(32, 32, 26, 9) + circle(32, 32, 8, True),
    "IncArmor": shield(32, 32, 42, 48) + rect(29, 20, 6, 24, 1, True) + rect(20, 29, 24, 6, 1, True),
    "IncCriticalChanse": star(32, 32, 26, 11, 4, -90) + star(50, 12, 7, 3, 4, -90) + star(12, 50, 6, 2.5, 4, -90),
    "IgnoreArmor": shield(30, 32, 38, 46) + poly([(30, 9), (24, 26), (33, 30), (26, 54), (36, 31), (28, 27), (35, 9)], True) + arrow(40, 32, 60, 32, 5, 9),
    "DecIncomingDamageDuringPointCapture": flag(22, 32, 20) + shield(46, 42, 20, 24) + shield(46, 42, 12, 15, True),
    "DecDelayBetweenShots": shell(26, 22, 34, 12, 0) + ring(42, 44, 14, 10) + line(42, 44, 42, 36, 3) + line(42, 44, 48, 47, 3),
    "IncDamageDuringPointCapture": flag(22, 32, 20) + burst(46, 44, 13, 8),
    "ChanseIgnoreIncomingDamage": shield(26, 34, 34, 42) + arrow(8, 8, 26, 26, 4, 0.1) + arrow(28, 22, 58, 8, 4, 10),
    "DecAbilityReloadTime": circ_arrow(32, 32, 20, 6, -40, 250) + bolt(32, 32, 13),
}

CONTROLS = {
    "Fire": crosshair(32, 32, 20, 5) + burst(32, 32, 9, 6),
    "Settings": gear(32, 32, 24, 8, 9),
    "Close": line(14, 14, 50, 50, 9) + line(50, 14, 14, 50, 9),
    "Back": arrow(54, 32, 8, 32, 9, 18),
    "Forward": arrow(10, 32, 56, 32, 9, 18),
    "Pause": rect(16, 12, 11, 40, 2) + rect(37, 12, 11, 40, 2),
    "Play": poly([(18, 10), (52, 32), (18, 54)]),
    "Plus": rect(27, 10, 10, 44, 2) + rect(10, 27, 44, 10, 2),
    "Minus": rect(10, 27, 44, 10, 2),
    "Info": circle(32, 32, 26) + rect(28.5, 27, 7, 20, 1, True) + circle(32, 19, 4.2, True),
    "Lock": rect(12, 28, 40, 28, 4) + arc_band(32, 28, 13, 6, 180, 360) + rect(29, 36, 6, 12, 2, True),
    "Check": poly([(8, 34), (16, 26), (26, 36), (48, 12), (56, 20), (26, 52)]),
    "Star": star(32, 34, 29, 12),
    "Sound": poly([(8, 24), (20, 24), (34, 10), (34, 54), (20, 40), (8, 40)]) + arc_band(34, 32, 12, 5, -50, 50) + arc_band(34, 32, 22, 5, -50, 50),
    "SoundOff": poly([(8, 24), (20, 24), (34, 10), (34, 54), (20, 40), (8, 40)]) + line(40, 22, 56, 42, 6) + line(56, 22, 40, 42, 6),
    "Music": circle(18, 48, 9) + circle(46, 42, 9) + rect(23, 12, 5, 36) + rect(51, 8, 5, 34) + poly([(23, 10), (56, 4), (56, 14), (23, 20)]),
    "Trophy": poly([(16, 8), (48, 8), (46, 28), (40, 36), (24, 36), (18, 28)]) + rect(29, 34, 6, 10) + rect(20, 44, 24, 6, 2) + rect(16, 52, 32, 6, 2) + arc_band(16, 18, 8, 4, 90, 270) + arc_band(48, 18, 8, 4, -90, 90),
    "Profile": circle(32, 20, 12) + poly(circle_pts(32, 58, 24, 30, math.pi, 2 * math.pi) + [(56, 58), (8, 58)]),
    "Missions": rect(12, 10, 40, 48, 4) + rect(22, 6, 20, 10, 3) + poly([(18, 30), (22, 26), (26, 30), (34, 22), (38, 26), (26, 38)], True) + rect(18, 44, 28, 5, 1, True),
    "Chest": rect(8, 28, 48, 26, 3) + poly(circle_pts(32, 28, 24, 20, math.pi, 2 * math.pi) + [(56, 28), (8, 28)]) + rect(27, 24, 10, 14, 2, True) + rect(8, 30, 48, 3, 0, True),
    "Timer": ring(32, 36, 22, 17) + rect(27, 6, 10, 7, 2) + line(32, 36, 32, 24, 4) + line(32, 36, 41, 41, 4),
    "Bell": poly([(14, 46), (18, 40), (18, 26)] + circle_pts(32, 26, 14, 20, math.pi, 2 * math.pi) + [(46, 26), (46, 40), (50, 46)]) + circle(32, 52, 6) + circle(32, 10, 4),
    "Menu": rect(10, 14, 44, 7, 3) + rect(10, 29, 44, 7, 3) + rect(10, 44, 44, 7, 3),
    "Exit": rect(8, 8, 26, 48, 3) + rect(13, 13, 16, 38, 1, True) + arrow(26, 32, 58, 32, 7, 14),
    "Leaderboard": rect(8, 32, 14, 24, 2) + rect(25, 16, 14, 40, 2) + rect(42, 40, 14, 16, 2),
    "Friends": circle(22, 20, 10) + poly(circle_pts(22, 54, 18, 24, math.pi, 2 * math.pi) + [(40, 54), (4, 54)]) + circle(44, 22, 8) + poly(circle_pts(46, 52, 14, 24, math.pi, 2 * math.pi) + [(60, 52), (32, 52)]),
    "Upgrade": arrow(32, 56, 32, 10, 12, 22) + rect(14, 52, 36, 6, 2),
    "Cards": poly(rot(rrect_pts(12, 16, 26, 38, 4), -12)) + poly(rot(rrect_pts(26, 12, 26, 38, 4), 10)),
    "Joystick": ring(32, 32, 26, 21) + circle(32, 32, 12),
}

TABS = {
    "TabBattle": crosshair(32, 32, 20, 5) + shell(32, 32, 26, 9, -90),
    "TabHangar": poly([(6, 26), (32, 8), (58, 26), (58, 56), (6, 56)]) + rect(14, 30, 36, 26, 0, True) + rect(16, 34, 32, 4) + rect(16, 41, 32, 4) + rect(16, 48, 32, 4),
    "TabMastery": circle(32, 12, 7) + circle(14, 50, 7) + circle(50, 50, 7) + circle(32, 50, 7) + line(32, 12, 14, 50, 4) + line(32, 12, 50, 50, 4) + line(32, 12, 32, 50, 4) + circle(32, 30, 6),
    "TabShop": poly([(10, 22), (54, 22), (50, 56), (14, 56)]) + arc_band(32, 22, 10, 5, 180, 360) + circle(24, 32, 3, True) + circle(40, 32, 3, True),
}

CLASSES = {"ClassMBT": "mbt", "ClassLight": "light", "ClassDestroyer": "td"}

ENEMY_STATES = {
    "EnemyStun": (bolt(32, 32, 22), "#FFE14A", "#B88A0A"),
    "DamageOverTime": (flame(32, 30, 20) + flame(32, 36, 8, True), "#FF7A2E", "#B0300A"),
}


def currency_docs():
    coin = (f'<circle cx="32" cy="34" r="26" fill="#9A5E0A"/><circle cx="32" cy="31" r="26" fill="#FFB62E"/>'
            f'<circle cx="32" cy="31" r="20" fill="#FFCF6A"/><path d="{star(32, 31, 14, 6)}" fill="#D98A0A"/>'
            f'<path d="M14,18 A22,22 0 0 1 30,8" stroke="#FFF3D0" stroke-width="3" fill="none" stroke-linecap="round"/>')
    facets = [((32, 6), (52, 22), (12, 22)), ((12, 22), (52, 22), (32, 58)), ((22, 22), (42, 22), (32, 58)), ((32, 6), (42, 22), (22, 22))]
    gem = f'<path d="{poly([(32, 8), (54, 24), (32, 60), (10, 24)])}" fill="#000" fill-opacity="0.3" transform="translate(0 2)"/>'
    for (pts, col) in zip(facets, ("#D8A8FF", "#8A3FE0", "#B96BFF", "#EBD2FF")):
        gem += f'<path d="{poly(list(pts))}" fill="{col}"/>'
    key_d = ring(20, 24, 14, 6) + rect(28, 20, 30, 8, 2) + rect(44, 26, 6, 10, 1) + rect(52, 26, 6, 14, 1)
    key = (f'<path d="{key_d}" fill="#6B4A12" transform="translate(0 3)"/><path d="{key_d}" fill="#FFCF6A"/>'
           f'<path d="{ring(20, 24, 12, 8)}" fill="#FFB62E"/>')
    return {"Coins": svg(coin), "Gems": svg(gem), "Keys": svg(key)}


def pack_docs():
    """Shop packs: a pile of the currency on a cut-corner plate."""
    out = {}
    coin = lambda x, y, r: (f'<ellipse cx="{x}" cy="{y + 2}" rx="{r}" ry="{r * 0.45}" fill="#9A5E0A"/>'  # noqa: E731
                            f'<ellipse cx="{x}" cy="{y}" rx="{r}" ry="{r * 0.45}" fill="#FFCF6A"/>'
                            f'<ellipse cx="{x}" cy="{y}" rx="{r * 0.65}" ry="{r * 0.28}" fill="#FFB62E"/>')
    for n, name in ((3, "PackCoinsSmall"), (6, "PackCoinsMedium"), (10, "PackCoinsLarge")):
        body = ""
        piles = [(32, 0)] if n == 3 else [(22, 0), (42, 0)] if n == 6 else [(18, 0), (32, -4), (46, 0)]
        for px, dy in piles:
            for k in range(n // len(piles) + 2):
                body += coin(px, 52 + dy - k * 5, 12)
        out[name] = svg(body)
    gem_pts = lambda x, y, s: [(x, y - s), (x + s * 0.8, y - s * 0.3), (x, y + s), (x - s * 0.8, y - s * 0.3)]  # noqa: E731
    for n, name in ((1, "PackGemsSmall"), (3, "PackGemsMedium"), (6, "PackGemsLarge")):
        spots = [(32, 34, 20)] if n == 1 else [(20, 40, 13), (44, 40, 13), (32, 26, 15)] if n == 3 else [
            (14, 46, 10), (32, 48, 11), (50, 46, 10), (22, 30, 11), (42, 30, 11), (32, 16, 10)]
        body = ""
        for x, y, s in spots:
            body += f'<path d="{poly(gem_pts(x, y + 2, s))}" fill="#000" fill-opacity="0.3"/>'
            body += f'<path d="{poly(gem_pts(x, y, s))}" fill="#B96BFF"/>'
            body += f'<path d="{poly([(x, y - s), (x + s * 0.8, y - s * 0.3), (x, y - s * 0.05)])}" fill="#EBD2FF"/>'
        out[name] = svg(body)
    key_d = ring(20, 24, 12, 5) + rect(27, 21, 26, 7, 2) + rect(41, 26, 5, 8, 1) + rect(48, 26, 5, 11, 1)
    body = ""
    for ang, dx in ((-18, -6), (0, 0), (18, 6)):
        body += f'<g transform="rotate({ang} 32 32) translate({dx} 8)"><path d="{key_d}" fill="#6B4A12" transform="translate(0 2)"/><path d="{key_d}" fill="#FFCF6A"/></g>'
    out["PackKeys"] = svg(body)
    cards = ""
    for ang, col in ((-14, "#5BCB6B"), (0, "#4C8DFF"), (14, "#B96BFF")):
        cards += f'<g transform="rotate({ang} 32 56)"><path d="{poly(rrect_pts(19, 8, 26, 40, 3))}" fill="{col}"/><path d="{poly(rrect_pts(22, 11, 20, 34, 2))}" fill="none" stroke="#F2F5F8" stroke-opacity="0.6" stroke-width="1.5"/></g>'
    out["PackCards"] = svg(cards)
    return out


RANK_COLOURS = [("#7F8FA6", "#39465A")] + [("#D9925A", "#8A4E22")] * 3 + [("#C9D3DD", "#6B7A8A")] * 3 + [("#FFCF4A", "#B8860A")] * 3 + [("#D08BFF", "#6A2BB8")] * 3


def rank_doc(i):
    top, bottom = RANK_COLOURS[i]
    if i == 0:
        d = ring(32, 32, 12, 7)
    elif i <= 3:
        d = "".join(chevron(32, 26 + 12 * k - 6 * (i - 1), 34, 16, 8, "up") for k in range(i))
    elif i <= 6:
        n = i - 3
        d = "".join(chevron(32, 26 + 11 * k - 5 * (n - 1), 34, 14, 7, "up") for k in range(n)) + rect(15, 45, 34, 6, 1.5)
    elif i <= 9:
        n = i - 6
        xs = {1: [32], 2: [23, 41], 3: [18, 32, 46]}[n]
        d = "".join(star(x, 26, 10, 4.2) for x in xs) + chevron(32, 46, 34, 14, 7, "up")
    else:
        n = i - 9
        xs = {1: [32], 2: [24, 40], 3: [20, 32, 44]}[n]
        d = "".join(star(x, 24 if x == 32 else 28, 9.5, 4) for x in xs)
        for side in (-1, 1):
            for k in range(5):
                a = math.radians(100 + k * 20)
                x, y = 32 - side * 18 * math.cos(a), 30 + 18 * math.sin(a)
                leaf = smooth([(x, y - 5.5), (x + 2.6, y), (x, y + 5.5), (x - 2.6, y)], 2)
                d += poly(rot(leaf, side * (70 - k * 22) , x, y))
    shape = "hex" if i < 10 else "shield"
    return badge_doc(d, top, bottom, shape, uid=f"r{i}")


def logo_doc():
    emblem = emblem_paths()
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="512" height="160" viewBox="0 0 512 160">'
        '<defs><linearGradient id="lg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFD36A"/><stop offset="1" stop-color="#FF9A1E"/></linearGradient></defs>'
        f'<g transform="translate(8 16) scale(2)">{emblem}</g>'
        '<text x="150" y="98" font-family="Play" font-weight="bold" font-size="76" fill="#000" fill-opacity="0.4" letter-spacing="2">TREADLINE</text>'
        '<text x="148" y="94" font-family="Play" font-weight="bold" font-size="76" fill="url(#lg)" letter-spacing="2">TREADLINE</text>'
        '<rect x="150" y="110" width="346" height="6" rx="3" fill="#3FA9FF"/>'
        '<rect x="150" y="110" width="120" height="6" rx="3" fill="#F2F5F8"/>'
        "</svg>\n"
    )


def emblem_paths():
    """A tread wheel behind a chevron shield: the game's mark, on the 64 grid."""
    wheel = gear(32, 32, 30, 12, 22)
    inner = shield(32, 33, 34, 40)
    chev = chevron(32, 30, 24, 12, 5.5, "up") + chevron(32, 42, 24, 12, 5.5, "up")
    return (f'<path d="{wheel}" fill="#2F3E51"/><path d="{ring(32, 32, 26, 23)}" fill="#3FA9FF"/>'
            f'<path d="{inner}" fill="#FFB62E"/><path d="{shield(32, 34, 28, 33)}" fill="#1E2835"/><path d="{chev}" fill="#FFB62E"/>')


def window_icon_doc():
    pts = [(4, 10), (10, 4), (54, 4), (60, 10), (60, 54), (54, 60), (10, 60), (4, 54)]
    return svg(f'<path d="{poly(pts)}" fill="#121821"/><g transform="translate(5 5) scale(0.84)">{emblem_paths()}</g>', size=256)


# ------------------------------------------------------------------ output


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def to_png(svg_path, png_path, size):
    os.makedirs(os.path.dirname(png_path), exist_ok=True)
    subprocess.run(["rsvg-convert", "-w", str(size), "-o", png_path, svg_path], check=True)


def main(assets):
    icons = os.path.join(assets, "Icons")
    for name, (d, top, bottom) in ABILITIES.items():
        p = os.path.join(icons, "Abilities", name + ".svg")
        write(p, badge_doc(d, top, bottom, uid=name))
        to_png(p, os.path.join(assets, "Media", "AbilityIcons", name + ".png"), 128)
    for name, d in SKILLS.items():
        p = os.path.join(icons, "Skills", name + ".svg")
        write(p, badge_doc(d, "#3E5C7E", "#1F3550", "circle", uid=name))
        to_png(p, os.path.join(assets, "Media", "SkillIcons", name + ".png"), 128)
    for name, (d, top, bottom) in ENEMY_STATES.items():
        p = os.path.join(icons, "States", name + ".svg")
        write(p, badge_doc(d, top, bottom, "circle", uid=name))
        to_png(p, os.path.join(assets, "Media", "EnemyStateIcons", name + ".png"), 64)
    for name, d in {**CONTROLS, **TABS}.items():
        p = os.path.join(icons, "Controls" if name in CONTROLS else "Tabs", name + ".svg")
        write(p, glyph_doc(d))
        to_png(p, os.path.join(assets, "Media", "UIIcons", name + ".png"), 96)
    for name, kind in CLASSES.items():
        p = os.path.join(icons, "Classes", name + ".svg")
        write(p, glyph_doc(tank_side(32, 34, 27, kind)))
        to_png(p, os.path.join(assets, "Media", "ClassIcons", name + ".png"), 96)
    for name, doc in {**currency_docs(), **pack_docs()}.items():
        p = os.path.join(icons, "Currency", name + ".svg")
        write(p, doc)
        to_png(p, os.path.join(assets, "Media", "Items", name + ".png"), 128)
    # the picture of an item that has none of its own
    p = os.path.join(icons, "Currency", "UnknownItem.svg")
    write(p, glyph_doc(CONTROLS["Info"]))
    to_png(p, os.path.join(assets, "Media", "Items", "Item_0.png"), 128)
    for i in range(13):
        p = os.path.join(icons, "Ranks", f"Rank{i}.svg")
        write(p, rank_doc(i))
        to_png(p, os.path.join(assets, "Ranks", f"Rank{i}.png"), 128)
    write(os.path.join(icons, "Logo.svg"), logo_doc())
    to_png(os.path.join(icons, "Logo.svg"), os.path.join(assets, "Media", "Logo.png"), 1024)
    write(os.path.join(icons, "WindowIcon.svg"), window_icon_doc())
    to_png(os.path.join(icons, "WindowIcon.svg"), os.path.join(assets, "Media", "WindowIcon.png"), 256)


if __name__ == "__main__":
    main(sys.argv[1])
