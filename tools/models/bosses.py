"""Bosses. For boss B the file holds an assembled node "B" whose children are
"B_HULL" (what never falls) and one node per destructible part, "B_" plus the
part's object name ("BOSS_010_WP1", "BOSS_010_BODY"), each at its offset and
modelled around its own pivot, so a renderer on the part draws it wherever the
part is and the part can come apart. Hulls are steel grey, parts orange-red,
cores glowing magenta.
"""
import math

from .kit import Mesh, Node, loft, ring_xy, extrude, box, tbox, prism, lathe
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


PARTS = {"turret": _turret(), "cannon": _cannon(), "pod": _pod(), "core": _core(), "core_big": _core().scale(1.5, 1.2, 1.4),
         "arm": _arm(), "segment": _segment()}


# ---------------------------------------------------------------- hulls
def ship(w=11.5, d=6.0):
    m = extrude([(-w / 2, -d / 2), (w / 2, -d / 2), (w / 2, d / 2 - 1.2), (w / 2 - 1.5, d / 2), (-w / 2 + 1.5, d / 2),
                 (-w / 2, d / 2 - 1.2)], -0.3, 0.3, STEEL, side_rgb=DARK)
    m += (prism(6, 0.6, 1.2, LIGHT, x=w / 2 - 0.1, y=-0.2, z=2.5)).with_x_mirror()
    m += box(3.2, 0.2, 2.4, PART_DARK, y=0.35, z=1.5)
    m += box(w - 1.0, 0.08, 0.3, C["gold_dark"], y=0.32, z=-d / 2 + 0.4)  # a warning stripe along the stern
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
    m = tbox(4.0 * s, 1.4 * s, 4.0 * s, STEEL, top=0.75)
    for x in (1.8 * s, -1.8 * s):
        for z in (1.6 * s, -1.6 * s):
            m += tbox(0.6 * s, 2.6 * s, 0.6 * s, DARK, top=0.6, x=x, y=-1.6 * s, z=z)
            m += box(1.0 * s, 0.3 * s, 1.2 * s, LIGHT, x=x, y=-2.9 * s, z=z)
    return m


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
    "BOSS_23": (walker_hull, [("BODY_ENERGY", "core", (0, 0.8, 0))]),
    "BOSS_36": (lambda: walker_hull(0.75), [("BODY_ENERGY", "core", (0, 0.6, 0))]),
    "BOSS_004": (fortress, circle(wp(1, 8), "turret", 4.2) +
                 [("part1", "cannon", (-1.6, 0.6, 0)), ("part2", "cannon", (1.6, 0.6, 0)), ("part3", "core", (0, 0.7, 0))]),
    "BOSS_019": (lambda: flyer(12.0, 6.0), row(wp(1, 7), "turret", 1.0, -5.0, 5.0) + row(wp(8, 16), "pod", -1.6, -4.6, 4.6)),
    "BOSS_022": (lambda: fortress(4.0), [("CORE", "core", (0, 0.6, 0))]),
    "BOSS_023": (lambda: ship(10.0, 5.0), row(wp(1, 2), "cannon", 1.2, -3.0, 3.0) + row(wp(3, 4), "turret", -1.4, -3.5, 3.5) +
                 [("WP5", "core", (0, 0.6, 0))]),
    "BOSS_026": (lambda: flyer(11.0, 5.0), [("SIDE", "pod", (-3.8, 0.5, -0.5)), ("CENTER", "core", (0, 0.9, 0.3))]),
    "BOSS_028": (gate, row(wp(1, 4), "turret", 0.7, -4.2, 4.2, 1.4) + row(wp(5, 9), "pod", -0.2, -4.0, 4.0, 1.4)),
    "BOSS_032": (lambda: fortress(6.0), circle(wp(1, 12), "turret", 5.0) + circle(wp(13, 20), "pod", 2.6, 0.6, 112.5)),
    "BOSS_033": (lambda: ship(12.0, 6.5), row(wp(1, 6), "turret", -2.2, -5.0, 5.0) + row(wp(7, 12), "turret", 1.8, -4.5, 4.5)),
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
    "BOSS_06": (hub, [(n, "arm", (0, 0.2, 0)) for n in wp(1, 3)]),
    "BOSS_08": (lambda: shell().move(0, -0.4, 0), [("BODY_ENERGY", "core", (0, 0.4, 0)), ("LAST_BODY_ENERGY", "core", (0, 1.0, 0)),
                                                   ("SHELL", "pod", (0, 2.2, 0))]),
    "KING_01": (table, [(n, kind, o) for face in range(4) for n, kind, o in
                        [("wp%d" % (face * 3 + k + 1), ("turret", "cannon", "pod")[k],
                          (round(math.sin(math.radians(90 * face)) * 3.6 + math.cos(math.radians(90 * face)) * (k - 1) * 1.6, 4),
                           0.4, round(math.cos(math.radians(90 * face)) * 3.6 - math.sin(math.radians(90 * face)) * (k - 1) * 1.6, 4)))
                         for k in range(3)]] + [("wp13", "core", (0, 0.9, 0))]),
    "BOSS_03_01": (lambda: Mesh(), [("EP_BG_%d" % i, "segment", (0, 0, -2.8 * (i - 1))) for i in range(1, 19)]),
    "BOSS_17": (lambda: Mesh(), [("EP_BG_0", "segment", (0, 0, 0))]),
}
# Where a hull sits in the assembled boss when its pivot is not the boss's own.
HULL_AT = {"BOSS_010": (0, -0.5, 0.5)}
# Arms of BOSS_06 point three ways.
ARM_YAW = {"WP1": 0.0, "WP2": 120.0, "WP3": 240.0}


def build():
    roots = []
    for name in sorted(BOSSES):
        hull_fn, parts = BOSSES[name]
        kids = []
        hull = hull_fn()
        if hull.faces:
            kids.append(Node(name + "_HULL", hull, at=HULL_AT.get(name, (0, 0, 0))))
        for part, kind, at in parts:
            yaw = ARM_YAW.get(part, 0.0) if kind == "arm" else 0.0
            kids.append(Node(name + "_" + part, PARTS[kind], at=at, yaw=yaw))
        roots.append(Node(name, None, children=kids))
    return roots
