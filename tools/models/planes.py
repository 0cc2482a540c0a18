"""The player's planes: main planes PP01 ... PP11, PP99, PP999 and wing planes MINI_PP01 ... MINI_PP11.

A main plane is about 2.8 wide and 3 long, nose at +z; a wing plane about half
that. Each plane is one node; its silhouette comes from its table row.
"""
from .kit import Mesh, Node, loft, ring_xy, ring_xz, extrude, box, prism, lathe
from .palette import C, GLOW


def clip_x(poly, x0, x1):
    """The part of a convex (x, z) polygon between x0 and x1."""
    def cut(pts, keep, at):
        out = []
        for i in range(len(pts)):
            a, b = pts[i], pts[(i + 1) % len(pts)]
            ina, inb = keep(a), keep(b)
            if ina:
                out.append(a)
            if ina != inb:
                t = (at - a[0]) / (b[0] - a[0])
                out.append((at, a[1] + t * (b[1] - a[1])))
        return out
    return cut(cut(poly, lambda p: p[0] >= x0 - 1e-9, x0), lambda p: p[0] <= x1 + 1e-9, x1)


def wing(poly, y, thick, body, trim, tip):
    """A wing pair from the right wing's planform; its outer `tip` share painted in the trim."""
    span = max(p[0] for p in poly)
    split = span * (1 - tip)
    inner = extrude(clip_x(poly, 0, split), y - thick / 2, y + thick / 2, body)
    outer = extrude(clip_x(poly, split, span), y - thick / 2, y + thick / 2, trim) if tip > 0 else Mesh()
    return (inner + outer).with_x_mirror()


def fin(poly, x, thick, rgb, cant=0.0):
    """An upright fin from its (z, height) outline, standing at x, leaning out by `cant` degrees."""
    m = extrude([(p[1], p[0]) for p in poly], -thick / 2, thick / 2, rgb)  # drawn flat, then stood up
    return m.rotate(z=90).rotate(z=-cant).move(x, 0, 0)


def fuselage(length, width, height, nose, tail, rgb, stripe, stripe_at=0.55, sides=6):
    """A faceted body along z from -length/2 to +length/2 + nose, with one trim band."""
    h = length / 2
    stations = [(-h, 0.55 * tail), (-h * 0.6, 0.85), (h * 0.1, 1.0), (h * stripe_at, 0.95),
                (h * stripe_at + 0.12, 0.9), (h, 0.7)]
    rings = [ring_xy(width * s, height * s, z, sides, 90) for z, s in stations]
    rings.append([(0.0, 0.0, h + nose)])
    colors = [rgb, rgb, rgb, stripe, rgb, rgb]
    return loft(rings, rgb, colors=colors)


def canopy(z, length, width, height, y):
    rings = [ring_xy(width * 0.4, height * 0.3, z - length / 2, 5, 90, cy=y),
             ring_xy(width, height, z - length * 0.1, 5, 90, cy=y),
             ring_xy(width * 0.55, height * 0.6, z + length / 2, 5, 90, cy=y)]
    return loft(rings, C["canopy"], "glass").map(lambda p: (p[0], max(p[1], y), p[2]))


def nozzle(x, z, r, y=0.0, lit=True):
    """An engine can with a disc at its back, reaching 0.18 behind z; `lit` makes the disc glow
    (enemies go without, which keeps each of them one draw)."""
    body = prism(6, r, 0.18, C["dark"]).rotate(x=-90)
    glowdisc = Mesh().face([(p[0], p[2], -0.185) for p in ring_xz(r * 0.75, 0, 6, 30)][::-1], C["engine"],
                           GLOW["engine"] if lit else "paint")
    return (body + glowdisc).move(x, y, z)


# Planforms of the right wing, (x out, z forward).
WINGS = {
    "straight": [(0.2, 0.35), (1.4, 0.12), (1.4, -0.22), (0.2, -0.42)],
    "swept": [(0.2, 0.55), (1.35, -0.35), (1.4, -0.62), (0.2, -0.35)],
    "delta": [(0.15, 1.0), (1.3, -0.75), (1.3, -0.95), (0.15, -0.95)],
    "forward": [(0.2, 0.05), (1.35, 0.5), (1.35, 0.22), (0.2, -0.55)],
    "arrow": [(0.15, 0.8), (0.7, 0.0), (1.45, -0.5), (1.45, -0.75), (0.15, -0.6)],
    "broad": [(0.2, 0.45), (1.5, 0.3), (1.5, -0.3), (0.2, -0.5)],
    "gull": [(0.2, 0.3), (0.8, 0.35), (1.45, 0.0), (1.45, -0.25), (0.8, -0.15), (0.2, -0.35)],
    "short": [(0.2, 0.45), (1.05, 0.0), (1.05, -0.25), (0.2, -0.35)],
    "ogive": [(0.15, 1.1), (0.6, 0.4), (1.25, -0.55), (1.25, -0.8), (0.15, -0.8)],
}
TAILS = {  # right stabiliser planforms
    "small": [(0.1, -0.85), (0.6, -1.05), (0.6, -1.25), (0.1, -1.2)],
    "wide": [(0.1, -0.8), (0.85, -1.05), (0.85, -1.25), (0.1, -1.2)],
    "none": None,
}


def main_plane(name, wing_kind, tail="small", fins="single", engines=1, canards=False, body=None, trim=None,
               pods=False, length=2.4, width=0.32, tip=0.28, boom=False):
    body = body or C["player_body"]
    trim = trim or C["player_trim"]
    m = fuselage(length, width, width * 0.85, 0.45, 0.8, body, trim)
    m += canopy(0.45, 0.7, width * 0.75, 0.22, width * 0.55)
    m += wing(WINGS[wing_kind], -0.02, 0.08, body, trim, tip)
    if TAILS[tail]:
        m += wing(TAILS[tail], 0.02, 0.06, body, trim, 0.0)
    outline = [(-1.2, 0.0), (-0.75, 0.0), (-0.95, 0.55), (-1.15, 0.55)]
    if fins == "single":
        m += fin(outline, 0.0, 0.07, trim)
    elif fins == "twin":
        m += (fin(outline, 0.22, 0.06, trim, 15)).with_x_mirror()
    elif fins == "v":
        m += (fin(outline, 0.12, 0.06, trim, 40)).with_x_mirror()
    if canards:
        m += wing([(0.15, 0.95), (0.55, 0.7), (0.55, 0.55), (0.15, 0.6)], 0.05, 0.05, body, trim, 0.4)
    if pods:  # wingtip pods carry the side guns
        pod = loft([ring_xy(0.09, 0.09, -0.5, 6), ring_xy(0.11, 0.11, 0.1, 6), ring_xy(0.09, 0.09, 0.5, 6),
                    [(0.0, 0.0, 0.75)]], trim)
        m += pod.move(max(p[0] for p in WINGS[wing_kind]), -0.02, 0).with_x_mirror()
    if boom:  # twin booms reaching back to the tail
        b = box(0.16, 0.16, 1.6, body, z=-0.55).move(0.75, 0, 0)
        m += b.with_x_mirror() + box(1.66, 0.05, 0.3, trim, z=-1.2)
    back = -length / 2
    if engines == 1:
        m += nozzle(0.0, back, 0.16)
    else:
        m += (box(0.22, 0.2, 1.2, body, x=0.28, z=back + 0.6) + nozzle(0.28, back, 0.12)).with_x_mirror()
    return Node(name, m)


def wing_plane(name, kind, body=None, trim=None):
    body = body or C["wing_body"]
    trim = trim or C["wing_trim"]
    if kind == "drone":  # four rotors on an X frame
        m = prism(6, 0.2, 0.16, body, y=-0.08)
        for x, z in ((0.4, 0.4), (-0.4, 0.4), (0.4, -0.4), (-0.4, -0.4)):
            m += box(0.56, 0.05, 0.07, body).rotate(y=-45 if x * z > 0 else 45).move(x / 2, 0, z / 2)
            m += prism(8, 0.2, 0.03, trim, x=x, z=z, y=0.03)
        return Node(name, m + nozzle(0, -0.2, 0.06))
    if kind == "saucer":
        m = lathe([(0.0, -0.1), (0.5, 0.0), (0.42, 0.06), (0.18, 0.14), (0.0, 0.16)], 10, body,
                  colors=[trim, body, body, body])
        return Node(name, m + canopy(0.05, 0.3, 0.12, 0.09, 0.1))
    shapes = {
        "dart": ("delta", 0.35), "jet": ("swept", 0.3), "prop": ("straight", 0.3), "arrow": ("arrow", 0.35),
        "forward": ("forward", 0.3), "broad": ("broad", 0.3), "gull": ("gull", 0.35), "ogive": ("ogive", 0.3),
        "short": ("short", 0.4),
    }
    wing_kind, tip = shapes[kind]
    m = fuselage(1.1, 0.15, 0.13, 0.25, 0.8, body, trim, sides=5)
    m += wing([(x * 0.48, z * 0.45) for x, z in WINGS[wing_kind]], -0.01, 0.05, body, trim, tip)
    m += fin([(-0.55, 0.0), (-0.35, 0.0), (-0.45, 0.25), (-0.55, 0.25)], 0.0, 0.04, trim)
    if kind == "prop":
        m += box(0.7, 0.04, 0.03, C["dark"], z=0.8)
    return Node(name, m + nozzle(0, -0.55, 0.07))


TRIM_DARK = C["player_trim_dark"]
MAIN = [
    ("PP01", dict(wing_kind="swept")),
    ("PP02", dict(wing_kind="straight", tail="wide", body=C["player_grey"], trim=(0.9, 0.42, 0.18))),
    ("PP03", dict(wing_kind="delta", tail="none", canards=True)),
    ("PP04", dict(wing_kind="forward", fins="twin", canards=True, trim=TRIM_DARK)),
    ("PP05", dict(wing_kind="arrow", tail="none", fins="twin", engines=2)),
    ("PP06", dict(wing_kind="broad", fins="single", pods=True, body=C["player_grey"])),
    ("PP07", dict(wing_kind="gull", tail="wide", fins="v")),
    ("PP08", dict(wing_kind="straight", tail="wide", fins="twin", boom=True, engines=2, trim=TRIM_DARK)),
    ("PP09", dict(wing_kind="ogive", tail="none", fins="single", length=2.7, width=0.28)),
    ("PP10", dict(wing_kind="swept", fins="twin", engines=2, pods=True, trim=TRIM_DARK, body=C["player_grey"])),
    ("PP11", dict(wing_kind="delta", tail="none", fins="v", canards=True, engines=2, length=2.7)),
    ("PP99", dict(wing_kind="arrow", fins="twin", engines=2, canards=True, trim=C["gold"])),
    ("PP999", dict(wing_kind="ogive", tail="none", fins="v", engines=2, pods=True, body=C["dark"], trim=C["gold"])),
]
WING = ["dart", "jet", "drone", "prop", "saucer", "arrow", "forward", "broad", "gull", "ogive", "short"]


def build():
    roots = [main_plane(name, **kw) for name, kw in MAIN]
    roots += [wing_plane("MINI_PP%02d" % (i + 1), kind, body=C["wing_body"] if i % 2 == 0 else C["player_body"])
              for i, kind in enumerate(WING)]
    return roots
