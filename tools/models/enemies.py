"""Enemy kinds. Each kind is a root node; the pieces that move on their own
(a tank's turret, a gunship's rotor, a walker's legs) are child nodes at
their pivots, so a renderer can draw the hull and the turret separately.
"""
from .kit import Mesh, Node, loft, ring_xy, ring_xz, extrude, box, tbox, prism, cone, lathe, wedge
from .palette import C, GLOW
from .planes import wing, fin, nozzle


def ring_flat(r_out, r_in, h, n, rgb, mat="paint"):
    """A flat washer (annulus) lying at y = 0..h."""
    m = Mesh()
    for i in range(n):
        a0, a1 = ring_xz(r_out, 0, n)[i], ring_xz(r_out, 0, n)[(i + 1) % n]
        b0, b1 = ring_xz(r_in, 0, n)[i], ring_xz(r_in, 0, n)[(i + 1) % n]
        m += loft([[a0, a1, b1, b0], [(p[0], h, p[2]) for p in (a0, a1, b1, b0)]], rgb, mat)
    return m


def barrel(length, r, rgb, sides=6):
    """A gun barrel from the pivot along +z."""
    return loft([ring_xy(r, r, 0.0, sides, 90), ring_xy(r, r, length, sides, 90),
                 ring_xy(r * 1.3, r * 1.3, length + 0.02, sides, 90), ring_xy(r * 1.3, r * 1.3, length + 0.12, sides, 90)],
                rgb)


def fighter():
    body, dark = C["enemy_red"], C["enemy_grey"]
    m = loft([ring_xy(0.12, 0.1, -0.85, 6, 90), ring_xy(0.26, 0.22, -0.3, 6, 90), ring_xy(0.28, 0.24, 0.35, 6, 90),
              ring_xy(0.16, 0.14, 0.85, 6, 90), [(0.0, 0.0, 1.15)]], body,
             colors=[body, body, C["enemy_red_dark"], dark])
    m += wing([(0.2, 0.35), (1.0, -0.35), (1.0, -0.5), (0.2, -0.35)], 0.0, 0.07, dark, body, 0.25)
    m += fin([(-0.85, 0.0), (-0.5, 0.0), (-0.7, 0.4), (-0.85, 0.4)], 0.0, 0.06, dark)
    return Node("EP_FIGHTER", m + nozzle(0, -0.85, 0.1, lit=False))


def heavy():
    body, dark = C["enemy_grey"], C["enemy_dark"]
    m = tbox(0.7, 0.4, 1.8, body, top=0.8)
    m += wing([(0.3, 0.4), (1.3, 0.1), (1.3, -0.35), (0.3, -0.45)], 0.0, 0.1, body, C["enemy_red"], 0.2)
    m += (box(0.22, 0.22, 0.9, dark, x=0.7, z=0.1) + nozzle(0.7, -0.35, 0.1, lit=False)).with_x_mirror()
    m += cone(6, 0.3, 0.4, C["enemy_red"]).rotate(x=90).move(0, 0, 0.9)
    return Node("EP_BOMBER", m)


def tank():
    hull = (tbox(1.4, 0.5, 1.9, C["olive"], top=0.8, y=-0.2) +
            box(0.25, 0.4, 2.0, C["enemy_dark"], x=0.75, y=-0.3) + box(0.25, 0.4, 2.0, C["enemy_dark"], x=-0.75, y=-0.3))
    turret = lathe([(0.0, -0.15), (0.42, -0.15), (0.36, 0.12), (0.18, 0.22), (0.0, 0.22)], 7, C["olive_dark"])
    turret += barrel(0.7, 0.07, C["enemy_dark"]).move(0, 0.02, 0.25)
    return Node("EP_TANK", None, children=[Node("EP_TANK_HULL", hull),
                                           Node("EP_TANK_TURRET", turret, at=(0, 0.35, 0))])


def bunker():
    base = prism(8, 0.72, 0.9, C["concrete"], y=-0.5, top=0.8)
    base += prism(8, 0.5, 0.55, C["enemy_dark"], y=0.3, top=0.55)
    base += box(0.5, 0.08, 0.1, C["enemy_red"], y=0.62, z=0.22)  # the gun slit's lid
    ring = ring_flat(0.95, 0.78, 0.04, 12, C["enemy_grey"])
    for a in (0, 90, 180, 270):
        ring += box(0.16, 0.05, 0.3, C["enemy_red"], z=0.86).rotate(y=a)
    return Node("EP_BUNKER", base, children=[Node("EP_BUNKER_RING", ring, at=(0, 1.05, 0))])


def turret():
    base = prism(6, 0.6, 0.35, C["enemy_grey"], y=-0.3, top=0.85)
    head = lathe([(0.0, 0.0), (0.4, 0.0), (0.35, 0.22), (0.0, 0.28)], 6, C["enemy_red"])
    head += (barrel(0.55, 0.05, C["enemy_dark"]).move(0.1, 0.12, 0.2)).with_x_mirror()
    return Node("EP_TURRET", base, children=[Node("EP_TURRET_HEAD", head, at=(0, 0.05, 0))])


def gunship():
    body, dark = C["olive"], C["enemy_dark"]
    m = loft([ring_xy(0.12, 0.12, -1.6, 6, 90), ring_xy(0.15, 0.15, -0.6, 6, 90), ring_xy(0.42, 0.38, -0.2, 6, 90),
              ring_xy(0.45, 0.4, 0.5, 6, 90), ring_xy(0.3, 0.25, 0.95, 6, 90), [(0.0, -0.05, 1.2)]], body)
    m += extrude([(0.0, 0.75), (0.2, 0.8), (0.2, 0.5), (0.0, 0.4)], 0.12, 0.28, C["canopy"], "glass").with_x_mirror()
    m += (box(0.7, 0.08, 0.4, dark, x=0.55, y=-0.05, z=0.1) + box(0.14, 0.14, 0.5, C["enemy_red"], x=0.85, y=-0.1,
                                                                  z=0.1)).with_x_mirror()
    m += fin([(-1.6, 0.0), (-1.3, 0.0), (-1.45, 0.45), (-1.6, 0.45)], 0.0, 0.05, dark)
    rotor = prism(6, 0.1, 0.12, dark)
    for a in (0, 90):
        rotor += box(2.6, 0.03, 0.16, dark, y=0.1).rotate(y=a + 20)
    return Node("EP_GUNSHIP", m, children=[Node("EP_GUNSHIP_ROTOR", rotor, at=(0, 0.42, 0.1))])


def walker():
    body = tbox(1.2, 0.55, 1.2, C["enemy_grey"], top=0.8)
    body += lathe([(0.0, 0.0), (0.35, 0.0), (0.28, 0.25), (0.0, 0.3)], 6, C["enemy_red"]).move(0, 0.27, 0)
    body += barrel(0.6, 0.06, C["enemy_dark"]).move(0, 0.4, 0.25)
    leg = box(0.25, 0.2, 0.5, C["enemy_dark"], x=0.15, z=0.0) + tbox(0.2, 1.0, 0.2, C["enemy_grey"], top=0.7,
                                                                    x=0.35, y=-0.45)
    leg += tbox(0.45, 0.12, 0.6, C["enemy_dark"], top=0.7, x=0.35, y=-1.0, z=0.1)
    legs = [Node("EP_WALKER_LEG_L", leg.mirror_x(), at=(-0.6, 0, 0)), Node("EP_WALKER_LEG_R", leg, at=(0.6, 0, 0))]
    return Node("EP_WALKER", body, at=(0, 0, 0), children=legs)


def train():
    def car(rgb, length):
        m = box(1.3, 0.7, length, rgb, y=0.1) + box(1.1, 0.2, length - 0.2, C["enemy_dark"], y=-0.35)
        m += tbox(1.15, 0.2, length - 0.3, C["enemy_grey"], top=0.75, y=0.55)
        return m
    head = car(C["enemy_red"], 2.6) + wedge(1.3, 0.7, 0.6, C["enemy_red_dark"], y=0.1, z=1.6)
    head += box(0.9, 0.25, 0.05, C["canopy"], "glass", y=0.3, z=1.3)
    freight = car(C["olive"], 2.4)
    freight += lathe([(0.0, 0.0), (0.32, 0.0), (0.26, 0.18), (0.0, 0.22)], 6, C["enemy_red"]).move(0, 0.65, 0)
    return [Node("EP_TRAIN_HEAD", head), Node("EP_TRAIN_CAR", freight)]


def crystal():
    m = lathe([(0.0, -0.9), (0.45, -0.2), (0.55, 0.1), (0.3, 0.6), (0.0, 1.0)], 6, C["crystal_deep"],
              "paint", colors=[C["crystal_deep"], C["crystal"], C["crystal"], C["white"]])
    core = lathe([(0.0, -0.3), (0.22, 0.0), (0.0, 0.3)], 4, C["crystal"], GLOW["crystal"])
    return Node("EP_CRYSTAL", m + core.move(0, 0.05, 0))


def boat():
    hull = loft([ring_xy(0.45, 0.25, -1.2, 4, 45), ring_xy(0.55, 0.3, 0.3, 4, 45), [(0.0, 0.05, 1.3)]], C["enemy_grey"])
    hull += box(0.6, 0.35, 0.7, C["concrete"], y=0.35, z=-0.3)
    gun = lathe([(0.0, 0.0), (0.25, 0.0), (0.2, 0.15), (0.0, 0.18)], 6, C["enemy_red"])
    gun += barrel(0.5, 0.05, C["enemy_dark"]).move(0, 0.08, 0.15)
    return Node("EP_BOAT", hull, children=[Node("EP_BOAT_GUN", gun, at=(0, 0.3, 0.55))])


def rocket_truck():
    """A launcher lorry: cab, bed and a rack of four tubes that tilts toward the player."""
    hull = tbox(1.2, 0.45, 2.2, C["sand_armour"], top=0.85, y=-0.25)
    hull += tbox(1.0, 0.45, 0.6, C["olive_dark"], top=0.7, y=0.15, z=0.75)
    hull += box(0.8, 0.16, 0.04, C["canopy"], "glass", y=0.22, z=1.06)
    for x in (-0.62, 0.62):
        for z in (-0.7, 0.75):
            hull += prism(8, 0.2, 0.2, C["enemy_dark"], y=-0.1).rotate(z=90).move(x, -0.45, z)
    rack = box(0.9, 0.12, 0.9, C["enemy_grey"], y=-0.05)
    for x in (-0.24, 0.24):
        for y in (0.1, 0.34):
            rack += barrel(0.8, 0.1, C["enemy_red"], sides=8).move(x, y, -0.4)
    return Node("EP_ROCKET_TRUCK", hull, children=[Node("EP_ROCKET_RACK", rack, at=(0, 0.35, -0.35))])


def laser_tower():
    """A mast with a lens head; the beam is a unit-long glowing bar along +z, stretched to its hit."""
    base = prism(6, 0.65, 0.3, C["concrete"], y=-0.5, top=0.8)
    base += prism(4, 0.22, 1.3, C["enemy_grey"], y=-0.2, top=0.6)
    head = lathe([(0.0, -0.25), (0.38, -0.2), (0.42, 0.05), (0.3, 0.25), (0.0, 0.3)], 8, C["enemy_dark"])
    head += lathe([(0.0, 0.0), (0.16, 0.0), (0.12, 0.12), (0.0, 0.14)], 8, C["enemy_shot"], GLOW["shot"]).rotate(x=90).move(0, 0, 0.38)
    beam = box(0.09, 0.09, 1.0, C["enemy_shot"], GLOW["shot"], z=0.5)
    return [Node("EP_LASER_TOWER", base, children=[Node("EP_LASER_HEAD", head, at=(0, 1.15, 0))]),
            Node("EP_LASER_BEAM", beam)]


def drone():
    """A kamikaze drone: a small warhead body with four stub arms and a red glowing eye."""
    body = lathe([(0.0, -0.3), (0.3, -0.2), (0.34, 0.05), (0.2, 0.22), (0.0, 0.26)], 8, C["enemy_grey"])
    for a in (45, 135, 225, 315):
        body += box(0.7, 0.07, 0.12, C["enemy_dark"], x=0.35).rotate(y=a)
        body += prism(6, 0.14, 0.06, C["enemy_red"], x=0.6, y=0.05).rotate(y=a)
    body += cone(6, 0.14, 0.3, C["enemy_red"], GLOW["shot"]).rotate(x=90).move(0, 0.02, 0.25)
    return Node("EP_DRONE", body)


def rocket():
    """The homing rocket an enemy launches: a red body with fins and a lit tail."""
    m = loft([ring_xy(0.08, 0.08, -0.35, 6, 90), ring_xy(0.09, 0.09, 0.2, 6, 90), [(0.0, 0.0, 0.42)]], C["enemy_shot"],
             GLOW["shot"])
    m += fin([(-0.35, 0.0), (-0.15, 0.0), (-0.3, 0.18), (-0.35, 0.18)], 0.0, 0.03, C["shot_core"])
    m += fin([(-0.35, 0.0), (-0.15, 0.0), (-0.3, 0.18), (-0.35, 0.18)], 0.0, 0.03, C["shot_core"]).rotate(z=180)
    m += cone(6, 0.07, 0.14, C["shot_core"], GLOW["engine"]).rotate(x=-90).move(0, 0, -0.35)
    return Node("EP_ROCKET", m)


def build():
    return [fighter(), heavy(), tank(), bunker(), turret(), gunship(), walker(), *train(), crystal(), boat(),
            rocket_truck(), *laser_tower(), drone(), rocket()]
