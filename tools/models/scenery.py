"""Scenery kits, one file per stage theme. Each kit holds its props
("FIELDS_TREE", "FIELDS_HOUSE", ...), a bare ground tile (path included), a path strip and
two finished tiles, "<THEME>_TILE_A" and "_TILE_B" (mirror layouts), that
put ground, path and props in one node: a stage tile is one draw, not six.

A tile is 44 wide and 24.05 long (the stage's recycled ground tiles), its
top at y = 0 of its pivot; props stand on y = 0.
"""

from .kit import Mesh, Node, loft, ring_xy, ring_xz, flat, box, tbox, prism, cone, lathe
from .palette import C, GLOW, THEME

THEMES = ["fields", "desert", "snow", "sea", "city", "fortress", "night"]
TILE_W, TILE_L = 44.0, 24.05


def rect(x0, z0, x1, z1):
    return [(x0, z0), (x1, z0), (x1, z1), (x0, z1)]


# ---------------------------------------------------------------- props
def conifer(t, h=2.4, snow=False):
    m = prism(5, 0.12, h * 0.25, t["trunk"])
    for i, (r, y0, y1) in enumerate(((0.75, 0.2, 0.65), (0.58, 0.45, 0.85), (0.4, 0.65, 1.0))):
        layer = loft([ring_xz(r, h * y0, 6, 30 * i), [(0.0, h * y1, 0.0)]], t["leaf"] if i % 2 == 0 else t["leaf2"])
        m += layer
    if snow:
        m += loft([ring_xz(0.2, h * 0.86, 6), [(0.0, h * 1.01, 0.0)]], C["white"])
    return m


def round_tree(t, h=2.0):
    m = prism(5, 0.12, h * 0.4, t["trunk"])
    crown = lathe([(0.0, h * 0.3), (0.7, h * 0.45), (0.75, h * 0.7), (0.45, h * 0.95), (0.0, h)], 6, t["leaf2"],
                  colors=[t["leaf"], t["leaf2"], t["leaf2"], t["leaf2"]])
    return m + crown


def palm(t, h=2.6):
    m = prism(5, 0.13, h / 2, t["trunk"]) + prism(5, 0.11, h / 2, t["trunk"], x=0.15, y=h / 2 - 0.05)
    top = (0.15, h, 0.0)
    for a in range(0, 360, 72):  # fronds: flat blades drooping out, seen from both sides
        blade = [(0.0, 0.0, -0.14), (1.1, -0.35, 0.0), (0.0, 0.0, 0.14)]
        leaf = Mesh().face(blade, t["leaf"]).face(blade[::-1], t["leaf2"])
        m += leaf.rotate(y=a).move(*top)
    return m


def cactus(t, h=1.8):
    m = prism(6, 0.18, h, t["leaf"])
    for side, y, arm in ((1, 0.7, 0.6), (-1, 0.9, 0.45)):
        m += box(0.4, 0.22, 0.22, t["leaf2"], x=side * 0.3, y=h * y / 2 + 0.4)
        m += prism(6, 0.12, arm, t["leaf2"], x=side * 0.45, y=h * y / 2 + 0.35)
    return m


def rock(t, s=1.0):
    return lathe([(0.0, 0.0), (0.9 * s, 0.0), (0.75 * s, 0.45 * s), (0.35 * s, 0.7 * s), (0.0, 0.75 * s)], 5, t["rock"],
                 colors=[t["rock"], t["rock"], t["accent"] if t is THEME["desert"] else t["rock"]])


def house(t, w=1.6, d=1.3, h=0.9, roof=None):
    walls = box(w, h, d, t["wall"], y=h / 2)
    ridge = [(-w / 2 - 0.08, h, -d / 2 - 0.1), (-w / 2 - 0.08, h, d / 2 + 0.1), (-w / 2 - 0.08, h + 0.6, 0.0)]
    gable = loft([ridge, [(w / 2 + 0.08, p[1], p[2]) for p in ridge]], roof or t["roof"])
    door = box(0.3, 0.45, 0.04, t["trunk"], y=0.22, z=-d / 2 - 0.01)
    return walls + gable + door


def block(t, w, d, h, windows="glass"):
    """A tower block with bands of windows on its front and back (glowing at night)."""
    m = box(w, h, d, t["wall"], y=h / 2) + box(w * 0.8, 0.2, d * 0.8, t["roof"], y=h + 0.1)
    mat = GLOW["window"] if windows == "lit" else "glass"
    rgb = (1.0, 0.86, 0.5) if windows == "lit" else C["canopy"]
    floors = max(1, int(h / 0.8))
    for f in range(floors):  # a band of windows per floor on the front and the back, flat on the wall
        y = 0.5 + f * (h - 0.6) / floors
        for z, side in ((-d / 2 - 0.01, -1), (d / 2 + 0.01, 1)):
            band = [(-w * 0.4, y - 0.15, z), (w * 0.4, y - 0.15, z), (w * 0.4, y + 0.15, z), (-w * 0.4, y + 0.15, z)]
            m.face(band if side > 0 else band[::-1], rgb, mat)
    return m


def lamp(t, h=1.6):
    return (prism(5, 0.06, h, C["enemy_dark"]) + box(0.5, 0.06, 0.1, C["enemy_dark"], x=0.2, y=h) +
            box(0.2, 0.08, 0.14, (1.0, 0.95, 0.75), GLOW["lamp"], x=0.4, y=h - 0.06))


def car(t, rgb):
    return (box(0.8, 0.35, 1.6, rgb, y=0.3) + tbox(0.7, 0.3, 0.9, C["canopy"], "glass", top=0.75, y=0.62, z=-0.1) +
            box(0.84, 0.2, 1.3, C["enemy_dark"], y=0.1))


def hay(t):
    return prism(8, 0.4, 0.7, t["accent"]).rotate(z=90).move(0.35, 0.4, 0)


def fence(t, length=3.0):
    m = Mesh()
    for i in range(4):
        m += box(0.1, 0.6, 0.1, t["trunk"], x=-length / 2 + i * length / 3, y=0.3)
    return m + box(length, 0.08, 0.05, t["trunk"], y=0.45) + box(length, 0.08, 0.05, t["trunk"], y=0.25)


def wall(t, length=4.0):
    m = box(length, 1.4, 0.8, t["wall"], y=0.7)
    for i in range(int(length / 0.8)):
        m += box(0.4, 0.3, 0.8, t["wall"], x=-length / 2 + 0.4 + i * 0.8, y=1.55)
    return m


def tower(t):
    return prism(8, 1.0, 2.6, t["wall"], top=0.9) + prism(8, 1.1, 0.4, t["rock"], y=2.6) + \
        cone(8, 1.1, 1.0, t["roof"], y=3.0)


def crates(t):
    return box(0.7, 0.7, 0.7, t["accent"], y=0.35) + box(0.6, 0.6, 0.6, t["trunk"], x=0.7, y=0.3, z=0.2) + \
        box(0.5, 0.5, 0.5, t["accent"], x=0.3, y=0.95)


def dune(t, s=3.0):
    return lathe([(0.0, 0.0), (s, 0.0), (s * 0.6, s * 0.15), (0.0, s * 0.22)], 7, t["ground2"]).scale(1.4, 1, 1)


def island(t, r=3.5):
    sand = lathe([(0.0, -0.2), (r, -0.2), (r * 0.85, 0.15), (0.0, 0.2)], 9, t["accent"])
    grass = lathe([(0.0, 0.15), (r * 0.6, 0.15), (r * 0.45, 0.35), (0.0, 0.4)], 8, t["leaf"])
    return sand + grass


def pier(t):
    m = box(1.2, 0.12, 5.0, t["trunk"], y=0.3, z=2.5)
    for z in (0.5, 2.5, 4.5):
        m += (box(0.15, 0.6, 0.15, t["trunk"], x=0.5, y=0.0, z=z)).with_x_mirror()
    return m


def boat(t):
    hull = loft([ring_xy(0.5, 0.25, -1.0, 4, 45, cy=0.1), ring_xy(0.55, 0.3, 0.5, 4, 45, cy=0.1), [(0.0, 0.15, 1.2)]],
                t["wall"])
    return hull + box(0.5, 0.35, 0.6, t["roof"], y=0.45, z=-0.3)


def ice(t):
    return flat([(-2.0, -1.0), (-0.5, -1.6), (1.8, -1.2), (2.4, 0.4), (0.6, 1.5), (-1.6, 1.1)], 0.02, (0.82, 0.9, 0.98))


def gate(t):
    return (box(1.2, 2.4, 1.2, t["wall"], x=-2.2, y=1.2) + box(1.2, 2.4, 1.2, t["wall"], x=2.2, y=1.2) +
            box(3.2, 1.8, 0.3, C["steel_dark"], y=0.9) + box(5.6, 0.5, 1.2, t["rock"], y=2.6))


# What each theme's kit holds; the first tree and building dress its finished tiles.
KITS = {
    "fields": {"TREE": lambda t: conifer(t), "TREE_ROUND": round_tree, "HOUSE": house,
               "BARN": lambda t: house(t, 2.4, 1.8, 1.3, (0.55, 0.33, 0.28)), "ROCK": rock, "HAY": hay, "FENCE": fence},
    "desert": {"TREE": palm, "CACTUS": cactus, "HOUSE": lambda t: box(1.6, 1.0, 1.4, t["wall"], y=0.5) +
               box(0.9, 0.5, 0.8, t["wall"], x=0.3, y=1.25), "ROCK": lambda t: rock(t, 1.5), "DUNE": dune,
               "CRATES": crates},
    "snow": {"TREE": lambda t: conifer(t, 2.6, snow=True), "HOUSE": lambda t: house(t, roof=C["white"]),
             "ROCK": rock, "ICE": ice, "FENCE": fence},
    "sea": {"TREE": palm, "ISLAND": island, "HOUSE": house, "ROCK": lambda t: rock(t, 1.3), "PIER": pier, "BOAT": boat},
    "city": {"TREE": round_tree, "HOUSE": lambda t: block(t, 2.6, 2.6, 4.0), "TOWER": lambda t: block(t, 3.0, 3.0, 7.0),
             "SHOP": lambda t: block(t, 3.4, 2.0, 1.6), "LAMP": lamp, "CAR": lambda t: car(t, C["player_trim"]),
             "TAXI": lambda t: car(t, t["accent"])},
    "fortress": {"TREE": lambda t: conifer(t, 2.0), "HOUSE": tower, "WALL": wall, "GATE": gate, "ROCK": rock,
                 "CRATES": crates},
    "night": {"TREE": round_tree, "HOUSE": lambda t: block(t, 2.6, 2.6, 3.2, "lit"),
              "TOWER": lambda t: block(t, 3.0, 3.0, 6.4, "lit"), "LAMP": lamp, "CAR": lambda t: car(t, C["enemy_red"]),
              "ROCK": rock},
}


# ---------------------------------------------------------------- ground
# The ground is one layer of cells that never overlap (the software renderer
# pays for every pixel drawn twice): fields of two shades either side, the
# path's edges and the path down the middle.
PATH_HALF, EDGE = 1.6, 0.2
COLUMNS = [PATH_HALF + EDGE, 7.0, 14.0, TILE_W / 2]
ROWS = [-TILE_L / 2, -4.0, 4.0, TILE_L / 2]


def ground(theme, t):
    m = Mesh()
    for side in (1, -1):
        for i in range(len(COLUMNS) - 1):
            for j in range(len(ROWS) - 1):
                x0, x1 = sorted((side * COLUMNS[i], side * COLUMNS[i + 1]))
                shade = t["ground2"] if (i + j + (side > 0)) % 3 == 0 else t["ground"]
                m += flat(rect(x0, ROWS[j], x1, ROWS[j + 1]), 0.0, shade)
    return m + path(theme, t)


def path(theme, t):
    hl = TILE_L / 2
    m = flat(rect(-PATH_HALF, -hl, PATH_HALF, hl), 0.0, t["path"])
    for x0 in (-PATH_HALF - EDGE, PATH_HALF):
        m += flat(rect(x0, -hl, x0 + EDGE, hl), 0.0, t["path_edge"])
    if theme in ("city", "night"):  # dashes down the middle, just above the road
        for i in range(6):
            z = -hl + 1.0 + i * 4.0
            m += flat(rect(-0.08, z, 0.08, z + 2.0), 0.01, t["accent"])
    return m


LAYOUT_A = [("TREE", -7.5, -6, 1.4), ("TREE", 8.2, 3, 1.8), ("TREE", -9.5, 8, 1.2), ("TREE", 6.8, -9, 1.1),
            ("TREE", -16.0, 5, 1.5), ("TREE", 15.5, 9, 1.3), ("HOUSE", -4.8, 3, 1.0), ("HOUSE", 13.5, -7, 1.2),
            ("ROCK", 11.0, -2, 0.8), ("*0", -13.0, -1, 1.0), ("*1", 5.5, 8.5, 1.0), ("*2", -17.0, -8, 1.0)]


def tile(theme, t, props, layout):
    """Ground, path and props in one mesh; "*n" stands for the kit's n-th prop of its own."""
    m = ground(theme, t)
    extra = [k for k in props if k not in ("TREE", "HOUSE", "ROCK")] or ["TREE"]
    for kind, x, z, s in layout:
        if kind.startswith("*"):
            kind = extra[int(kind[1:]) % len(extra)]
        if kind in props:
            m += props[kind].scale(s).move(x, 0, z)
    return m


def build(theme):
    t = THEME[theme]
    upper = theme.upper()
    props = {k: fn(t) for k, fn in KITS[theme].items()}
    mirror = [(k, -x, z, s) for k, x, z, s in LAYOUT_A]
    nodes = [Node("%s_TILE_A" % upper, tile(theme, t, props, LAYOUT_A)),
             Node("%s_TILE_B" % upper, tile(theme, t, props, mirror)),
             Node("%s_GROUND" % upper, ground(theme, t)), Node("%s_PATH" % upper, path(theme, t))]
    nodes += [Node("%s_%s" % (upper, k), m) for k, m in props.items()]
    return nodes
