"""Coins, items and shots. Pickups lie flat and glow, so they read from the
stage camera high above; shots point along +z.
"""
import math

from .kit import Mesh, Node, loft, ring_xy, lathe, extrude, box
from .palette import C, GLOW
from .enemies import ring_flat


def star(r_out, r_in, points=5, rot=90.0):
    return [(r * math.cos(math.radians(rot + 180.0 * i / points)), r * math.sin(math.radians(rot + 180.0 * i / points)))
            for i, r in ((i, r_out if i % 2 == 0 else r_in) for i in range(points * 2))]


def coin():
    rim = lathe([(0.0, -0.04), (0.28, -0.04), (0.3, 0.0), (0.28, 0.04), (0.0, 0.04)], 12, C["gold"], GLOW["gold"],
                colors=[C["gold_dark"], C["gold"], C["gold"], C["gold"]])
    return Node("COIN", rim + extrude(star(0.17, 0.07), 0.04, 0.06, C["white"], GLOW["gold"]))


def power():
    gem = lathe([(0.0, -0.45), (0.4, 0.0), (0.0, 0.45)], 6, C["power"], GLOW["power"])
    band = ring_flat(0.52, 0.42, 0.1, 12, C["white"], GLOW["power"]).move(0, -0.05, 0)
    letter = extrude([(-0.1, -0.18), (-0.02, -0.18), (-0.02, -0.02), (0.1, 0.04), (0.1, 0.18), (-0.1, 0.18)],
                     0.42, 0.47, C["white"], GLOW["power"])
    return Node("POW_ITEM", gem + band + letter)


def life():
    cross = [(-0.12, -0.38), (0.12, -0.38), (0.12, -0.12), (0.38, -0.12), (0.38, 0.12), (0.12, 0.12), (0.12, 0.38),
             (-0.12, 0.38), (-0.12, 0.12), (-0.38, 0.12), (-0.38, -0.12), (-0.12, -0.12)]
    disc = lathe([(0.0, -0.12), (0.45, -0.1), (0.45, 0.1), (0.0, 0.12)], 12, C["life"], GLOW["life"])
    return Node("LIFE_ITEM", disc + extrude(cross, 0.12, 0.18, C["white"], GLOW["life"]))


def shot(name, length, r, rgb, mat):
    body = loft([[(0.0, 0.0, -length / 2)], ring_xy(r, r, -length * 0.2, 6, 90), ring_xy(r, r, length * 0.25, 6, 90),
                 [(0.0, 0.0, length / 2)]], rgb, mat)
    return Node(name, body)


def enemy_shot():
    halo = extrude(star(0.26, 0.16, 6), -0.05, 0.05, C["enemy_shot"], GLOW["shot"])
    # One glowing material for both, so a shot stays one draw; the core's white paint keeps it white-hot.
    core = lathe([(0.0, -0.12), (0.13, 0.0), (0.0, 0.14)], 6, C["shot_core"], GLOW["shot"])
    return Node("EP_SHOT", halo + core)


# The colour-safe palette's versions (the option "palette": "colour_safe"): each kind has a
# silhouette of its own, so colour only confirms what the shape says. A shot is a four-point
# spike in a dark ring, the power item a square tile with its P, the life item a cross, the
# coin stays a disc.
def enemy_shot_safe():
    spikes = extrude(star(0.36, 0.09, 4, rot=45), -0.04, 0.04, C["safe_shot"], GLOW["safe_shot"])
    edge = ring_flat(0.22, 0.15, 0.1, 12, C["safe_edge"]).move(0, -0.05, 0)
    core = lathe([(0.0, -0.1), (0.15, 0.0), (0.0, 0.14)], 8, C["shot_core"], GLOW["safe_shot"])
    return Node("EP_SHOT_SAFE", spikes + edge + core)


def power_safe():
    square = [(-0.4, -0.4), (0.4, -0.4), (0.4, 0.4), (-0.4, 0.4)]
    rim = [(-0.46, -0.46), (0.46, -0.46), (0.46, 0.46), (-0.46, 0.46)]
    letter = extrude([(-0.1, -0.18), (-0.02, -0.18), (-0.02, -0.02), (0.1, 0.04), (0.1, 0.18), (-0.1, 0.18)],
                     0.1, 0.16, C["white"], GLOW["safe_power"])
    return Node("POW_ITEM_SAFE", extrude(rim, -0.08, 0.0, C["safe_edge"]) +
                extrude(square, -0.06, 0.1, C["safe_power"], GLOW["safe_power"]) + letter)


def life_safe():
    def cross(a, b):
        return [(-a, -b), (a, -b), (a, -a), (b, -a), (b, a), (a, a), (a, b), (-a, b), (-a, a), (-b, a), (-b, -a),
                (-a, -a)]
    return Node("LIFE_ITEM_SAFE", extrude(cross(0.2, 0.5), -0.08, 0.0, C["safe_edge"]) +
                extrude(cross(0.15, 0.44), -0.06, 0.1, C["safe_life"], GLOW["safe_life"]) +
                extrude(cross(0.05, 0.2), 0.1, 0.14, C["white"], GLOW["safe_life"]))


def missile():
    body = loft([ring_xy(0.07, 0.07, -0.4, 6, 90), ring_xy(0.07, 0.07, 0.25, 6, 90), [(0.0, 0.0, 0.42)]], C["player_body"])
    fins = Mesh()
    for a in (0, 90):
        fins += box(0.32, 0.02, 0.14, C["player_trim"], z=-0.32).rotate(z=a)
    flame = lathe([(0.0, 0.0), (0.06, 0.0), (0.0, 0.25)], 6, C["engine"], GLOW["engine"]).rotate(x=-90).move(0, 0, -0.4)
    return Node("PP_MISSILE", body + fins + flame)


def build():
    return [coin(), power(), life(), enemy_shot(), missile(), enemy_shot_safe(), power_safe(), life_safe(),
            shot("PP_SHOT", 0.9, 0.09, C["gold"], GLOW["player_shot"]),
            shot("MINI_SHOT", 0.6, 0.06, C["wing_trim"], GLOW["wing_shot"])]
