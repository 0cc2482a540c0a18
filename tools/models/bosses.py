"""Bosses. For boss B the file holds an assembled node "B" whose children are
"B_HULL" (what never falls) and one node per destructible part, "B_" plus the
part's object name ("BOSS_010_WP1", "BOSS_010_BODY"), each at its offset and
modelled around its own pivot, so a renderer on the part draws it wherever the
part is and the part can come apart. Hulls are steel grey, parts orange-red,
cores glowing magenta.
"""
import math

from .kit import Mesh, Node, loft, ring_xy, extrude, box, tbox, prism, lathe, hexrgb, flat, wedge
from .palette import C, GLOW
from .enemies import barrel, ring_flat

STEEL, LIGHT, DARK, PART, PART_DARK = C["steel"], C["steel_light"], C["steel_dark"], C["part"], C["part_dark"]


# ---------------------------------------------------------------- parts (shared meshes, built once)
def _turret():
    m = prism(8, 0.65, 0.3, STEEL, y=-0.15)
    m += lathe([(0.0, 0.1), (0.5, 0.1), (0.42, 0.45), (0.2, 0.62), (0.0, 0.64)], 8, PART)
    return m + barrel(0.7, 0.09, DARK).move(0, 0.35, 0.2).rotate(y=180)


def _cannon():
    m = tbox(1.1, 0.5, 1.1, PART, top=0.75)
    return m + (barrel(1.0, 0.11, DARK).move(0.22, 0.1, 0.35)).with_x_mirror().rotate(y=180)


def _pod():
    m = tbox(0.9, 0.45, 0.8, PART_DARK, top=0.85)
    for x in (-0.22, 0.22):
        for z in (-0.18, 0.18):
            m += prism(6, 0.1, 0.06, DARK, x=x, y=0.22, z=z)
    return m


def _core():
    shell = lathe([(0.0, -0.5), (0.9, -0.3), (1.0, 0.05), (0.6, 0.45), (0.0, 0.55)], 8, PART,
                  colors=[PART_DARK, PART, PART, PART])
    eye = lathe([(0.0, 0.2), (0.45, 0.35), (0.0, 0.8)], 6, C["core"], GLOW["core"])
    return shell + eye


def _arm():
    m = tbox(0.9, 0.4, 3.2, PART, top=0.8, z=1.6)
    return m + _turret().move(0, 0.3, 3.0)


def _segment():
    m = box(1.8, 0.9, 2.6, STEEL, y=0.1) + box(1.5, 0.25, 2.3, DARK, y=-0.45)
    m += tbox(1.5, 0.3, 2.0, LIGHT, top=0.7, y=0.7)
    return m + lathe([(0.0, 0.0), (0.4, 0.0), (0.3, 0.3), (0.0, 0.35)], 7, PART).move(0, 0.85, 0)


def _bogies(length, y):
    """Two wheel trucks under a rail car, their wheels showing past its sides."""
    m = Mesh()
    for z in (-length * 0.32, length * 0.32):
        m += box(1.3, 0.3, 0.9, C["dark"], y=y, z=z)
        for dz in (-0.28, 0.28):
            m += (prism(6, 0.26, 0.16, DARK, y=0).rotate(z=90).move(0.78, y, z + dz)).with_x_mirror()
    return m


def _car():
    """A rail car: long box, ribbed roof, wheel trucks, couplers at both ends; its hatch is what falls."""
    m = box(1.6, 0.8, 2.4, STEEL, y=0.05) + _bogies(2.4, -0.45)
    m += tbox(1.5, 0.3, 2.3, LIGHT, top=0.8, y=0.6)
    for z in (-0.75, 0.0, 0.75):
        m += box(1.56, 0.08, 0.12, DARK, y=0.76, z=z)
    m += box(0.35, 0.25, 0.3, C["dark"], y=-0.2, z=1.35) + box(0.35, 0.25, 0.3, C["dark"], y=-0.2, z=-1.35)
    return m + box(0.9, 0.2, 0.9, PART, y=0.85) + box(0.6, 0.12, 0.6, PART_DARK, y=0.98)


def _loco():
    """A locomotive, nose forward (+z): a long hood, the cab behind it, twin stacks, a lamp."""
    m = box(1.7, 0.9, 2.8, STEEL, y=0.1, z=-0.1) + _bogies(2.8, -0.45)
    m += tbox(1.5, 0.7, 1.4, LIGHT, top=0.6, y=0.75, z=0.6)             # the hood
    m += box(1.7, 1.0, 1.0, DARK, y=0.95, z=-0.9) + box(1.5, 0.25, 0.2, C["canopy"], "glass", y=1.15, z=-0.38)
    m += tbox(1.7, 0.5, 0.7, STEEL, top=0.5, y=0.0, z=1.55)             # the nose, sloping down
    for x in (-0.35, 0.35):
        m += prism(6, 0.16, 0.5, C["dark"], x=x, y=1.05, z=0.4)
    m += box(0.7, 0.2, 0.15, PART, y=0.35, z=1.95)                          # the buffer beam
    return m + box(0.5, 0.3, 0.12, C["core"], GLOW["core"], y=0.45, z=1.88)


def track(rx=6.0, rz=7.5, n=28):
    """The oval a train runs round: sleepers and two rails, flat on the ground under its course
    (seen only from above, so each is one face)."""
    m = Mesh()
    pts = [(rx * math.sin(2 * math.pi * k / n), rz * math.cos(2 * math.pi * k / n)) for k in range(n)]

    def strip(a, b, off0, off1, y, rgb):
        dx, dz = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dz)
        sx, sz = dz / length, -dx / length  # the side, square to the way along
        m.faces.extend(flat([(p[0] + sx * o, p[1] + sz * o) for p, o in ((a, off0), (a, off1), (b, off1), (b, off0))],
                            y, rgb).faces)
    for k, a in enumerate(pts):
        b = pts[(k + 1) % n]
        mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        d = ((b[0] - a[0]) * 0.1, (b[1] - a[1]) * 0.1)
        strip((mid[0] - d[0], mid[1] - d[1]), (mid[0] + d[0], mid[1] + d[1]), -0.95, 0.95, 0.02, C["enemy_dark"])
        for side in (-0.6, 0.6):
            strip(a, b, side - 0.07, side + 0.07, 0.06, LIGHT)
    return m


TRACK = track()  # both trains run on the same oval: one mesh
PARTS = {"turret": _turret(), "cannon": _cannon(), "pod": _pod(), "core": _core(), "core_big": _core().scale(1.5, 1.2, 1.4),
         "arm": _arm(), "segment": _segment(), "car": _car(), "loco": _loco()}


# ---------------------------------------------------------------- hulls
def ship(w=11.5, d=6.0):
    m = extrude([(-w / 2, -d / 2), (w / 2, -d / 2), (w / 2, d / 2 - 1.2), (w / 2 - 1.5, d / 2), (-w / 2 + 1.5, d / 2),
                 (-w / 2, d / 2 - 1.2)], -0.3, 0.3, STEEL, side_rgb=DARK)
    m += (prism(6, 0.6, 1.2, LIGHT, x=w / 2 - 0.1, y=-0.2, z=2.5)).with_x_mirror()
    m += box(3.2, 0.2, 2.4, PART_DARK, y=0.35, z=1.5)
    m += box(w - 1.0, 0.08, 0.3, C["gold_dark"], y=0.32, z=-d / 2 + 0.4)  # a warning stripe along the stern
    return m


def barge():
    """BOSS_023: a hover barge, two long pontoons under a cross deck, an H from above; its core runs
    on a rail across the deck."""
    m = Mesh()
    for x in (-4.0, 4.0):
        m += extrude([(x - 1.1, -4.6), (x + 1.1, -4.6), (x + 1.3, 3.2), (x, 4.6), (x - 1.3, 3.2)], -0.5, 0.3, STEEL,
                     side_rgb=DARK)
        m += box(1.4, 0.2, 7.0, LIGHT, x=x, y=0.4, z=-0.4)
    m += box(6.8, 0.5, 4.2, STEEL, y=0.05, z=-0.1) + box(7.6, 0.12, 0.5, C["gold_dark"], y=0.34, z=0.0)
    return m + box(1.6, 0.9, 1.2, DARK, y=0.6, z=2.2)


def cruiser():
    """BOSS_033: a wide six-sided battle hull pointed at both beams, a citadel amidships and outrigger fins."""
    m = extrude([(-6.8, 0.0), (-5.2, -3.3), (5.2, -3.3), (6.8, 0.0), (5.2, 3.3), (-5.2, 3.3)], -0.35, 0.3, STEEL,
                side_rgb=DARK)
    m += tbox(3.0, 1.2, 2.2, LIGHT, top=0.7, y=0.8, z=-0.1) + prism(6, 0.5, 1.4, DARK, y=1.4, z=-0.1)
    for x in (-7.4, 7.4):
        m += wedge(1.4, 0.4, 2.6, DARK, x=x, y=0.0, z=0.0)
    return m


def fortress(r=5.5):
    m = prism(8, r, 0.8, STEEL, y=-0.6, top=0.92)
    m += ring_flat(r * 0.92, r * 0.8, 0.5, 8, DARK).move(0, 0.2, 0)
    m += prism(8, r * 0.45, 0.4, LIGHT, y=0.2)
    return m


def flyer(w=10.0, d=5.0):
    m = extrude([(0.0, d / 2 + 1.0), (w / 2, -d / 4), (w / 2 - 0.6, -d / 2), (0.0, -d / 3), (-w / 2 + 0.6, -d / 2),
                 (-w / 2, -d / 4)], -0.35, 0.35, STEEL, side_rgb=DARK)
    m += tbox(2.0, 0.8, d * 0.8, LIGHT, top=0.7, y=0.4)
    m += (prism(8, 0.5, 0.4, DARK, x=w / 4, y=-0.7, z=-d / 4)).with_x_mirror()
    return m


def gunship_hull(w=7.0, d=6.0):
    m = loft([ring_xy(0.6, 0.6, -d / 2 - 1.5, 6, 90), ring_xy(1.4, 1.1, -d / 4, 6, 90), ring_xy(1.6, 1.2, d / 4, 6, 90),
              ring_xy(0.9, 0.7, d / 2, 6, 90), [(0.0, -0.2, d / 2 + 0.6)]], STEEL)
    m += box(w, 0.2, 1.4, DARK, y=0.2)
    for x in (w / 2, -w / 2):
        m += prism(10, 1.2, 0.15, LIGHT, x=x, y=0.3) + prism(6, 0.2, 0.4, DARK, x=x, y=0.0)
    return m


def walker_hull(s=1.0):
    """The body the legs hang from: a low armoured box with a sensor ridge toward the player."""
    m = tbox(4.0 * s, 1.4 * s, 4.0 * s, STEEL, top=0.75)
    m += box(1.2 * s, 0.5 * s, 2.8 * s, DARK, y=0.8 * s, z=-0.2 * s)
    m += (box(0.5 * s, 0.35 * s, 0.35 * s, C["core"], GLOW["core"], x=0.5 * s, y=0.1 * s, z=-2.0 * s)).with_x_mirror()
    return m


# A walker's legs reach out past the corners of its body, knees above it, so that from above it is
# a four-legged thing; each leg is its own node, pivoted at its hip, for the gait to swing.
HIPS = {"LEG_FR": (1.7, -0.2, -1.5, 1, -1), "LEG_FL": (-1.7, -0.2, -1.5, -1, -1),
        "LEG_BR": (1.7, -0.2, 1.5, 1, 1), "LEG_BL": (-1.7, -0.2, 1.5, -1, 1)}


def leg(s, sx, sz):
    out = (sx * 0.7071, sz * 0.7071)  # the way the leg reaches, in x and z

    def at(d, y):
        return (out[0] * d * s, y * s, out[1] * d * s)
    m = Mesh()
    for a, b, w, rgb in ((at(0, 0), at(1.7, 1.1), 0.55, DARK), (at(1.7, 1.1), at(2.5, -2.6), 0.5, STEEL)):
        mid = tuple((a[k] + b[k]) / 2 for k in range(3))
        length = math.dist(a, b)
        tilt = math.degrees(math.atan2(b[1] - a[1], math.hypot(b[0] - a[0], b[2] - a[2])))
        yaw = math.degrees(math.atan2(out[1], out[0]))
        m += box(length, w * s, w * s, rgb).rotate(z=tilt).rotate(y=-yaw).move(*mid)
    m += prism(6, 0.38 * s, 0.6 * s, LIGHT).move(*at(1.7, 0.8))
    return m + box(1.0 * s, 0.3 * s, 1.0 * s, LIGHT).move(*at(2.5, -2.75))


def walker_legs(s):
    parts = []
    for name, (x, y, z, sx, sz) in HIPS.items():
        kind = "%s@%g" % (name.lower(), s)
        PARTS[kind] = leg(s, sx, sz)
        parts.append((name, kind, (x * s, y * s, z * s)))
    return parts


def gate(w=14.0):
    m = box(w, 2.0, 1.0, STEEL, y=0.3) + box(2.0, 3.0, 1.4, DARK, x=w / 2 - 1.0, y=0.6)
    m += box(2.0, 3.0, 1.4, DARK, x=-w / 2 + 1.0, y=0.6) + box(4.0, 1.2, 1.2, PART_DARK, y=0.6, z=0.1)
    return m


def table(r=5.0):
    m = prism(12, r, 0.5, DARK, y=-0.8) + prism(4, r * 0.75, 0.9, STEEL, y=-0.3, rot=45)
    return m + prism(8, r * 0.3, 0.3, LIGHT, y=0.6)


def head(s=1.0):
    m = lathe([(0.0, -1.2 * s), (1.8 * s, -0.9 * s), (2.2 * s, 0.2 * s), (1.6 * s, 1.2 * s), (0.0, 1.6 * s)], 8, STEEL)
    m += (box(0.9 * s, 0.3 * s, 0.5 * s, C["core"], GLOW["core"], x=0.7 * s, y=0.5 * s, z=1.8 * s)).with_x_mirror()
    return m


def crystal_cluster(s=1.0):
    m = Mesh()
    for i, (x, z, h, tilt) in enumerate(((0, 0, 3.4, 0), (1.6, 0.4, 2.2, 18), (-1.5, 0.6, 2.5, -15),
                                          (0.6, -1.5, 1.8, 12), (-0.8, -1.3, 2.0, -10))):
        shard = lathe([(0.0, 0.0), (0.6, 0.15), (0.55, h * 0.7), (0.0, h)], 6,
                      C["crystal_deep"], colors=[C["crystal_deep"], C["crystal"], C["white"]])
        m += shard.rotate(z=tilt).move(x * s, -1.0, z * s)
    return m + lathe([(0.0, -1.0), (2.8 * s, -1.0), (2.2 * s, -0.6), (0.0, -0.5)], 8, C["steel_dark"])


def moon(r=3.0):
    m = lathe([(0.0, -r)] + [(r * math.sin(math.radians(a)), -r * math.cos(math.radians(a))) for a in (30, 60, 90, 120, 150)]
              + [(0.0, r)], 10, LIGHT, colors=[DARK, STEEL, LIGHT, LIGHT, STEEL, DARK])
    for x, z in ((1.2, 1.6), (-1.5, 0.8), (0.4, -1.8)):
        m += prism(7, 0.5, 0.15, DARK, x=x, y=r * 0.85, z=z)
    return m


def shell(r=4.0):
    half = lathe([(0.0, 0.0), (r, 0.0), (r * 0.85, r * 0.4), (r * 0.4, r * 0.65), (0.0, r * 0.7)], 8, STEEL,
                 colors=[DARK, STEEL, LIGHT, LIGHT])
    return half.scale(1, 0.6, 1)


def hub():
    return prism(6, 1.6, 1.0, STEEL, y=-0.5, top=0.8) + prism(6, 0.8, 0.4, DARK, y=0.5)


def sub(w=4.0, d=12.0):
    m = loft([[(0.0, 0.0, -d / 2)], ring_xy(w / 2, 0.9, -d / 3, 8, 90), ring_xy(w / 2, 1.0, d / 4, 8, 90),
              [(0.0, 0.0, d / 2)]], STEEL)
    return m + tbox(1.4, 1.4, 3.0, DARK, top=0.7, y=1.2, z=-1.0)


# ---------------------------------------------------------------- layouts
def row(names, kind, z, x0, x1, y=0.4):
    n = len(names)
    return [(nm, kind, (x0 + (x1 - x0) * (i / (n - 1) if n > 1 else 0.5), y, z)) for i, nm in enumerate(names)]


def circle(names, kind, r, y=0.4, start=90.0):
    n = len(names)
    return [(nm, kind, (round(r * math.cos(math.radians(start + 360.0 * i / n)), 4), y,
                        round(r * math.sin(math.radians(start + 360.0 * i / n)), 4))) for i, nm in enumerate(names)]


# Arms of BOSS_06 reach toward the player and to either side of it.
ARM_YAW = {"ALL1": 135.0, "ALL2": 180.0, "ALL3": 225.0}


def polar(r, deg, y):
    return (round(r * math.sin(math.radians(deg)), 4), y, round(r * math.cos(math.radians(deg)), 4))


def boss_06_parts():
    """Three opening turrets round the hub; three arms, each with a turret at its tip and a
    weapon beneath that shows when the arm turns over; two rings of escort pods."""
    parts = [("WP%d" % i, "turret", polar(2.6, a, 0.6)) for i, a in ((1, 180), (2, 300), (3, 60))]
    for i, a in ARM_YAW.items():
        n = i[-1]
        parts += [(i, "arm", (0, 0.2, 0)), ("SOLO_WP_" + n, "turret", polar(3.0, a, 0.7)),
                  ("ALL_WP_" + n, "turret", polar(2.0, a, -0.3))]
    parts += [("POD_%d" % k, "pod", polar(5.4, 15.0 * k, 0.2)) for k in range(24)]
    return parts + [("POD_%d" % (24 + k), "pod", polar(4.0, 18.0 * k + 9, 0.2)) for k in range(20)]


def wp(a, b, prefix="WP"):
    return [prefix + str(i) for i in range(a, b + 1)]


BOSS_010_OFFSETS = [(-4.6, 0, -2.5), (-2.8, 0, -3.7), (-0.9, 0, -4.3), (0.9, 0, -4.3), (2.8, 0, -3.7), (4.6, 0, -2.5),
                    (-4.3, 0, 3.5), (4.3, 0, 3.5), (-2.0, 0, -0.6), (2.0, 0, -0.6)]

# The spine turrets stand clear of the conning tower, in the groups the fight shows them in; each
# replacement pod (WP14 to WP16) takes the place of the pod it replaces (WP11 to WP13).
BOSS_99_SPINE = [(0, 1.0, -4.6), (-0.9, 0.9, -3.4), (0.9, 0.9, -3.4), (0, 1.0, -5.6), (0, 1.0, 1.4), (-1.0, 0.9, 2.6),
                 (1.0, 0.9, 2.6), (0, 1.0, 3.8), (-0.9, 0.9, 4.8), (0.9, 0.9, 4.8)]
BOSS_99_FLANKS = [(-1.5, 0.7, -1.8), (1.5, 0.7, -1.8), (-1.5, 0.7, 0.4)] * 2 + [(1.5, 0.7, 0.4), (-1.5, 0.7, 3.6),
                                                                                (1.5, 0.7, 3.6), (0, 0.7, 5.4)]

# name: (hull, parts as (name, kind, offset))
BOSSES = {
    "BOSS_010": (ship, [(n, "turret", o) for n, o in zip(wp(1, 10), BOSS_010_OFFSETS)] +
                 [("BODY", "core_big", (0, 0, 1.5))]),
    "BOSS01": (gunship_hull, [("OBJ_1", "cannon", (0, 1.2, 1.0)), ("OBJ_2", "pod", (0, 1.2, -1.5))] +
               row(["OBJ_3", "OBJ_4"], "turret", 1.5, -3.5, -2.2, 0.5) + row(["OBJ_5", "OBJ_6"], "turret", 1.5, 2.2, 3.5, 0.5)),
    "BOSS_02": (lambda: gunship_hull().move(-3.5, 0, 0) + gunship_hull().move(3.5, 0, 0),
                [("BODY_1", "core", (-3.5, 1.2, 0)), ("BODY_2", "core", (3.5, 1.2, 0))] +
                row(["WP_%d" % i for i in range(1, 5)], "turret", -2.0, -5.0, -2.0) +
                row(["WP_%d" % i for i in range(5, 9)], "turret", -2.0, 2.0, 5.0)),
    "BOSS_031": (lambda: gunship_hull().move(-3.0, 0, 0) + gunship_hull().move(3.0, 0, 0),
                 [("BODY_1", "core", (-3.0, 1.2, 0)), ("BODY_2", "core", (3.0, 1.2, 0)),
                  ("WP_7", "cannon", (-3.0, 0.6, 2.5)), ("WP_8", "cannon", (3.0, 0.6, 2.5))]),
    "BOSS_23": (walker_hull, [("BODY_ENERGY", "core", (0, 0.8, 0))] + walker_legs(1.0)),
    "BOSS_36": (lambda: walker_hull(0.75), [("BODY_ENERGY", "core", (0, 0.6, 0))] + walker_legs(0.75)),
    "BOSS_004": (fortress, circle(wp(1, 8), "turret", 4.2) +
                 [("part1", "cannon", (-1.6, 0.6, 0)), ("part2", "cannon", (1.6, 0.6, 0)), ("part3", "core", (0, 0.7, 0))]),
    "BOSS_019": (lambda: flyer(12.0, 6.0), row(wp(1, 7), "turret", 1.0, -5.0, 5.0) + row(wp(8, 16), "pod", -1.6, -4.6, 4.6)),
    "BOSS_022": (lambda: fortress(4.0), [("CORE", "core", (0, 0.6, 0))]),
    "BOSS_023": (barge, row(wp(1, 2), "cannon", 1.2, -3.0, 3.0) + row(wp(3, 4), "turret", -1.4, -3.5, 3.5) +
                 [("WP5", "core", (0, 0.6, 0))]),
    "BOSS_026": (lambda: flyer(11.0, 5.0), [("SIDE", "pod", (-3.8, 0.5, -0.5)), ("CENTER", "core", (0, 0.9, 0.3))]),
    "BOSS_028": (gate, row(wp(1, 4), "turret", 0.7, -4.2, 4.2, 1.4) + row(wp(5, 9), "pod", -0.2, -4.0, 4.0, 1.4)),
    "BOSS_032": (lambda: fortress(6.0), circle(wp(1, 12), "turret", 5.0) + circle(wp(13, 20), "pod", 2.6, 0.6, 112.5)),
    "BOSS_033": (cruiser, row(wp(1, 6), "turret", -2.2, -5.0, 5.0) + row(wp(7, 12), "turret", 1.8, -4.5, 4.5)),
    "BOSS_034": (lambda: fortress(3.5), circle(wp(1, 2), "cannon", 1.8, 0.4, 0)),
    "BOSS_039": (lambda: flyer(9.0, 5.0), row(wp(1, 2), "cannon", 0.0, -3.0, 3.0) + row(wp(3, 5), "turret", -1.5, -2.5, 2.5)),
    "BOSS_07": (lambda: ship(9.0, 5.0), row(wp(1, 4), "turret", -1.2, -3.6, 3.6)),
    "BOSS_11": (lambda: fortress(4.5), circle(wp(1, 3), "cannon", 2.6) + circle(wp(4, 6), "pod", 3.8, 0.4, 30)),
    "BOSS_30": (lambda: ship(13.0, 7.0), row(wp(1, 10), "turret", -2.6, -5.8, 5.8) + row(wp(11, 20), "pod", 2.0, -5.0, 5.0)),
    "BOSS_43": (lambda: fortress(5.0), circle(wp(1, 3), "cannon", 1.8) + circle(wp(4, 6), "turret", 3.2, 0.4, 30) +
                circle(wp(7, 9), "pod", 4.4, 0.4, 150)),
    "BOSS_49": (lambda: fortress(7.0), circle(["PART_%d" % i for i in range(1, 17)], "turret", 6.0) +
                circle(["PART_%d" % i for i in range(17, 32)], "pod", 3.8, 0.6) + [("BODY_ENERGY", "core", (0, 0.8, 0))]),
    "BOSs_99": (sub, list(zip(wp(1, 10), ["turret"] * 10, BOSS_99_SPINE)) + list(zip(wp(11, 20), ["pod"] * 10, BOSS_99_FLANKS))),
    "BOSS_CRYSTAL": (crystal_cluster, [("SHARD_%d" % i, "core", o) for i, o in
                                       enumerate(((2.6, 0.0, 1.5), (-2.6, 0.0, 1.5), (0.0, 0.0, -2.8)), 1)]),
    "BOSS_005": (head, [("HEAD", "core", (0, 1.7, 0.4))]),
    "BOSS_009": (lambda: head(1.2), [("HEAD", "core", (0, 2.0, 0.5)), ("COMPANION", "pod", (3.2, 0.0, 0.0))]),
    "BOSS_042": (lambda: flyer(12.0, 6.0), [("BODY_ENERGY", "core", (-2.4, 0.8, 0)), ("BODY_ENERGY2", "core", (2.4, 0.8, 0))]),
    "BOSS_MOON": (moon, [("BODY", "core", (0, 3.0, 0))]),
    "BOSS_06": (hub, boss_06_parts()),
    "BOSS_08": (lambda: Mesh(), [("L_PART", "shell_half", (-1.0, 0, 0)), ("R_PART", "shell_half", (1.0, 0, 0)),
                                 ("BODY_ENERGY", "core", (0, 0.4, 0)), ("LAST_BODY_ENERGY", "core", (0, 1.0, 0)),
                                 ("SHELL", "pod", (0, 2.2, 0))]),
    "KING_01": (table, [(n, kind, o) for face in range(4) for n, kind, o in
                        [("wp%d" % (face * 3 + k + 1), ("turret", "cannon", "pod")[k],
                          (round(math.sin(math.radians(90 * face)) * 3.6 + math.cos(math.radians(90 * face)) * (k - 1) * 1.6, 4),
                           0.4, round(math.cos(math.radians(90 * face)) * 3.6 - math.sin(math.radians(90 * face)) * (k - 1) * 1.6, 4)))
                         for k in range(3)]] + [("wp13", "core", (0, 0.9, 0))]),
    "BOSS_03_01": (lambda: TRACK, [("HEAD", "loco", (0, 0, 2.8))] +
                   [("EP_BG_%d" % i, "car", (0, 0, -2.8 * (i - 1))) for i in range(1, 19)]),
    "BOSS_17": (lambda: TRACK, [("EP_BG_0", "loco", (0, 0, 0))] + [("EP_BG_%d" % i, "car", (0, 0, -2.8 * i)) for i in range(1, 17)]),
}
# Where a hull sits in the assembled boss when its pivot is not the boss's own.
HULL_AT = {"BOSS_010": (0, -0.5, 0.5)}
# The shell of BOSS_08 opens in two halves over its core.
PARTS["shell_half"] = shell().scale(0.5, 1, 1).move(0, -0.4, 0)


# A boss met again later in the campaign comes back in other hull colours, picked to stand out on
# that stage's ground; its parts stay orange-red and its cores magenta, so what can be shot off
# reads the same on every boss. Tint: (hull, hull top, hull side) for steel, steel_light, steel_dark.
TINTS = {
    "gunmetal": ("#3A3D44", "#5A5F6A", "#24262B"),  # on the light grounds: fields, desert, snow
    "ivory": ("#B9B3A2", "#DAD5C6", "#7F796B"),     # on the dark ones: sea, fortress, night
    "sand": ("#A8916A", "#C8B48C", "#6E5C40"),
    "olive": ("#5C6838", "#7C8A50", "#3A4224"),
    "rust": ("#7E4A34", "#A06448", "#4C2A1E"),
}
# variant: (the boss it is, its tint), named after the boss with a letter for each return; the
# templates of tools/scenes/boss_templates.py use its nodes. The comment names the stage.
VARIANTS = {
    "BOSS_010_B": ("BOSS_010", "gunmetal"),  # 11, desert
    "BOSS_019_B": ("BOSS_019", "rust"),      # 26, city
    "BOSS_004_B": ("BOSS_004", "ivory"),     # 19, sea
    "BOSS_004_C": ("BOSS_004", "gunmetal"),  # 27, city
    "BOSS_005_B": ("BOSS_005", "ivory"),     # 20, sea
    "BOSS_022_B": ("BOSS_022", "olive"),     # 29, city
    "BOSS_026_B": ("BOSS_026", "sand"),      # 32, fortress
    "BOSS_009_B": ("BOSS_009", "ivory"),     # 24, sea
    "BOSS_023_B": ("BOSS_023", "ivory"),     # 37, night
    "BOSS_042_B": ("BOSS_042", "ivory"),     # 35, fortress
    "BOSS_033_B": ("BOSS_033", "sand"),      # 36, fortress
    "BOSS_039_B": ("BOSS_039", "sand"),      # 38, night
    "BOSS_17_B": ("BOSS_17", "ivory"),       # 31, fortress
    "BOSS_06_B": ("BOSS_06", "ivory"),       # 34, fortress
    "BOSs_99_B": ("BOSs_99", "ivory"),       # 42, night: the last fight, light on the dark ground
}


BODY_PARTS = {"car", "loco", "shell_half"}


def tinted(mesh, tint):
    hull, top, side = (hexrgb(h) for h in TINTS[tint])
    swap = {STEEL: hull, LIGHT: top, DARK: side}
    return Mesh([(p, swap.get(rgb, rgb), m) for p, rgb, m in mesh.faces])


def assembled(name, base, hull, parts, mesh_of):
    kids = []
    if hull.faces:
        kids.append(Node(name + "_HULL", hull, at=HULL_AT.get(base, (0, 0, 0))))
    for part, kind, at in parts:
        yaw = ARM_YAW.get(part, 0.0) if kind == "arm" else 0.0
        kids.append(Node(name + "_" + part, mesh_of(kind), at=at, yaw=yaw))
    return Node(name, None, children=kids)


def build():
    roots = []
    for name in sorted(BOSSES):
        hull_fn, parts = BOSSES[name]
        roots.append(assembled(name, name, hull_fn(), parts, PARTS.get))
    shared = {}  # a kind of part in a tint is one mesh, whichever bosses use it

    def part_in(tint):
        # the small parts keep their one mesh; what is most of a boss (a train's cars) takes the tint
        return lambda kind: shared.setdefault((kind, tint), tinted(PARTS[kind], tint)) if kind in BODY_PARTS else PARTS[kind]
    for name in sorted(VARIANTS):
        base, tint = VARIANTS[name]
        hull_fn, parts = BOSSES[base]
        roots.append(assembled(name, base, tinted(hull_fn(), tint), parts, part_in(tint)))
    return roots
