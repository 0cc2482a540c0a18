#!/usr/bin/env python3
"""Writes the player's plane templates PP03 ... PP11, PP99, PP999 and
MINI_PP03 ... MINI_PP11, the shots they fire, and the unlock presentations
GET_PP03 ... shown on the clear panel.

A plane is its model, its flag, its exhaust colour and, per power level, the
guns of its main mount (one mount live at a time) and the extra guns its
level adds on top (every extra mount up to the level stays live). The body
(collider, energy bar, hit and coin effects) is taken from PP01 and
MINI_PP01, which stay hand-tuned. Run from the repository root:
    python3 tools/scenes/plane_templates.py
"""
import copy
import json
import os

from stage_ui import UNLOCKED_PLANES
from ui_kit import icon, text_size

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
TEMPLATES = os.path.join(ROOT, "assets", "templates")

GOLD = [1.0, 0.79, 0.23, 1.0]        # main plane shots (palette "gold")
CYAN = [0.13, 0.78, 0.91, 1.0]       # wing plane shots (palette "wing_trim")
WING_AT = (-1.7, 0.0, -0.9)          # where a wing plane flies beside the main plane
PANEL_Z = 9.7                        # the clear panel's depth in front of the camera
BANK_SPEED = 30                      # PP_ROTATE2's rotationSpeed: 150 degrees a second into a bank
SHADOW_MAIN, SHADOW_SPECIAL, SHADOW_WING = 1.0, 1.15, 0.5  # blob radii, about a third of each span

# ---------------------------------------------------------------- planes
# main: (number, base damage per shot, shot interval, main shot, spread factor, extras for power levels 2 ... 6)
# Strength follows the order the stages open them: 3, 4, 5, 7, 8, 11, 10; 6 and 9 open by no stage;
# 99 and 999 are the special planes and outgun them all.
MAINS = [
    (3, 11.0, 0.12, "PP_SHOT_01", 1.0, ["homing", "side", "homing", "side", "homing"]),
    (4, 11.5, 0.12, "PP_SHOT_LANCE", 0.6, ["lance", "side", "lance", "side", "lance"]),
    (5, 12.0, 0.11, "PP_SHOT_HEAVY", 1.0, ["burst", "side", "burst", "side", "homing"]),
    (6, 13.0, 0.12, "PP_SHOT_02", 2.0, ["side", "side", "side", "side", "side"]),
    (7, 13.0, 0.11, "PP_SHOT_01", 1.0, ["laser_c", "side", "laser_lr", "homing", "side"]),
    (8, 10.0, 0.11, "PP_SHOT_SPLIT", 1.2, ["split", "side", "split", "homing", "split"]),
    (9, 14.5, 0.11, "PP_SHOT_02", 2.2, ["split", "side", "homing", "side", "split"]),
    (11, 15.0, 0.10, "PP_SHOT_HEAVY", 1.0, ["laser_c", "homing", "laser_lr", "homing", "side"]),
    (10, 16.5, 0.10, "PP_SHOT_LANCE", 0.8, ["lance", "homing", "laser_c", "lance", "homing"]),
    (99, 22.0, 0.09, "PP_SHOT_HEAVY", 1.0, ["laser_c", "homing", "laser_lr", "homing", "side"]),
    (999, 28.0, 0.08, "PP_SHOT_HEAVY", 1.2, ["laser_c", "homing", "laser_lr", "bomb", "homing"]),
]

# wing: (number, base damage per shot, shot interval, main shot, extras for power levels 2 ... 6)
WINGS = [
    (3, 5.5, 0.19, "MINI_SHOT_01", ["homing", "side", "homing", "side", "homing"]),
    (4, 6.0, 0.18, "MINI_SHOT_02", ["side", "side", "side", "side", "side"]),
    (5, 6.5, 0.18, "MINI_SHOT_LANCE", ["lance", "side", "lance", "side", "lance"]),
    (6, 6.5, 0.18, "MINI_SHOT_01", ["side", "side", "side", "side", "side"]),
    (7, 7.0, 0.18, "MINI_SHOT_01", ["laser", "side", "side", "homing", "side"]),
    (8, 6.0, 0.17, "MINI_SHOT_SPLIT", ["split", "side", "split", "side", "split"]),
    (9, 8.5, 0.17, "MINI_SHOT_02", ["laser", "side", "homing", "side", "homing"]),
    (10, 9.0, 0.16, "MINI_SHOT_LANCE", ["homing", "lance", "laser", "lance", "homing"]),
    (11, 9.5, 0.16, "MINI_SHOT_01", ["laser", "homing", "side", "homing", "laser"]),
]

# Exhaust trails: a warm gold-white for main planes, the special planes hotter; cyan for wings.
TRAIL_MAIN = ([1, 0.9, 0.6, 0.9], [1, 0.45, 0.1, 0])
TRAIL_SPECIAL = ([1, 0.95, 0.55, 1], [1, 0.6, 0.05, 0])
TRAIL_WING = ([0.7, 0.97, 1, 0.9], [0.13, 0.78, 0.91, 0])

# The main mount's guns per power level: (x, z, yaw); a plane's spread factor widens the yaws.
MAIN_LAYOUT = [
    [(-0.3, 1.2, 0), (0.3, 1.2, 0)],
    [(-0.45, 1.2, 0), (0, 1.5, 0), (0.45, 1.2, 0)],
    [(-0.6, 1.1, 0), (-0.2, 1.5, 0), (0.2, 1.5, 0), (0.6, 1.1, 0)],
    [(-0.7, 1.0, -4), (-0.25, 1.5, 0), (0.25, 1.5, 0), (0.7, 1.0, 4)],
    [(-0.8, 1.0, -6), (-0.4, 1.3, -1.5), (0, 1.6, 0), (0.4, 1.3, 1.5), (0.8, 1.0, 6)],
    [(-0.9, 1.0, -8), (-0.5, 1.3, -2), (-0.15, 1.6, 0), (0.15, 1.6, 0), (0.5, 1.3, 2), (0.9, 1.0, 8)],
]
WING_LAYOUT = [
    [(0, 0.6, 0)],
    [(-0.15, 0.6, 0), (0.15, 0.6, 0)],
    [(-0.2, 0.6, -3), (0, 0.7, 0), (0.2, 0.6, 3)],
    [(-0.3, 0.55, -5), (0, 0.7, 0), (0.3, 0.55, 5)],
    [(-0.3, 0.55, -5), (-0.1, 0.7, -1), (0.1, 0.7, 1), (0.3, 0.55, 5)],
    [(-0.35, 0.5, -7), (-0.18, 0.65, -2), (0, 0.75, 0), (0.18, 0.65, 2), (0.35, 0.5, 7)],
]


def num(v):
    return round(v, 4)


class Plane:
    """One template being written: hands out object ids and builds its guns."""

    def __init__(self, wing, number, damage, interval):
        self.wing, self.number, self.damage, self.interval = wing, number, damage, interval
        self.special = number in (99, 999)
        self.ids = 0
        self.flag = None if self.special else ("MINI_PP_%02d" if wing else "PP_%02d") % number
        self.effect = "MUZZLE_WING" if wing else "MUZZLE_MAIN"
        self.pre = "MINI_" if wing else "PP_"

    def new_id(self, stem):
        self.ids += 1
        return "%s_%d" % (stem, self.ids)

    def at(self, x, z):
        # wing guns sit on the wing plane's model, beside and behind the main plane
        return [num(x + WING_AT[0]), 0, num(z + WING_AT[2])] if self.wing else [num(x), 0, num(z)]

    def launcher(self, kind, **fields):
        c = {"type": kind, **fields}
        if self.flag:
            c[self.flag] = True
        return c

    def gun(self, name, x, z, yaw, comps, sound, children=None):
        ident = self.new_id("gun")
        o = {"name": name, "id": ident, "position": self.at(x, z), "rotation": [0, num(yaw), 0],
             "components": comps + [{"type": "MUZZLE_FX", "effect": self.effect, "sound": "" if self.wing else sound}]}
        if children:
            o["children"] = children
        if self.special and comps[0]["type"] == "PP_MISSLE_0":
            # the special planes hit three times as hard on hard difficulty
            o["components"].append({"type": "PP99_MANAGER", "P_M_0": "#" + ident})
        return o

    def shooter(self, name, x, z, yaw, shot, damage, interval, speed=33, count=8, sound="shot_vulcan", **extra):
        comp = self.launcher("PP_MISSLE_0", missle="$" + shot, missle_DAMAGE=num(damage), Shotinterval=num(interval),
                             missle_SPEED=speed, bulletMaxCount=count, **extra)
        return self.gun(name, x, z, yaw, [comp], sound)

    def beam(self, name, x, z, damage, on=0.12, off=0.08, length=20.0):
        """A laser: one beam object switched on and off; its damage doubled and its width tapered once live."""
        beam_id = self.new_id("beam")
        colour = (CYAN if self.wing else GOLD)[:3] + [0.8]
        width = 0.22 if self.wing else 0.36
        beam = {"name": "BEAM", "id": beam_id, "tag": "PP_MISSLE", "active": False,
                "position": [0, 0, num(length / 2)],
                "components": [{"type": "Collider", "size": [num(width), 1.0, num(length)]},
                               {"type": "PP_MISSLE", "DESTROY_NO": True},
                               {"type": "LineRenderer", "positions": [[0, 0, num(-length / 2)], [0, 0, num(length / 2)]],
                                "useWorldSpace": False, "widthMultiplier": num(width), "color": colour}]}
        hide = self.launcher("PP_MISSLE_0_HIDE", missle="#" + beam_id, missle_DAMAGE=num(damage / 2),
                             PATEN_WAIT_1=off, Shotinterval=on, missle_SPEED=0)
        scale = {"type": "LINE_SCALE", "LINE": "#" + beam_id, "MULTY": 2, "wp1": "#" + beam_id,
                 "SCALE_1": 0, "SCALE_1_1": 1.0, "SCALE_2": 1, "SCALE_2_1": 0.35}
        return self.gun(name, x, z, 0, [hide, scale], "laser", [beam])

    def extra(self, kind, level):
        """The guns an extra mount adds at power level 2 ... 6, by the plane's character."""
        d, r, k = self.damage, self.interval, level - 1
        shot = lambda s: ("MINI_" if self.wing else "PP_") + s
        pairs = [(-1, "L"), (1, "R")] if not self.wing else [(-1, "")]
        out = []
        for side, tag in pairs:
            sx = 0.35 if self.wing else 1.1
            if kind == "side":
                out.append(self.shooter("SIDE" + tag, side * sx, 0.2, side * (6 + 4 * k), shot("SHOT_01"), (1.0 if self.wing else 0.7) * d,
                                        (1.2 if self.wing else 1.6) * r,
                                        sound="shot_spread"))
            elif kind == "homing":
                out.append(self.shooter("HOMING" + tag, side * (sx - 0.2), -0.1, side * (8 + 6 * k),
                                        shot("MISSILE_HOMING"), 4.0 * d, 0.7 + 0.05 * k, speed=0, count=6,
                                        sound="shot_missile"))
            elif kind == "lance":
                out.append(self.shooter("LANCE" + tag, side * (sx - 0.5), 0.8, side * (2 + k), shot("SHOT_LANCE"),
                                        1.2 * d, 1.4 * r, count=6))
            elif kind == "split":
                out.append(self.shooter("SPLIT" + tag, side * (sx - 0.4), 0.6, side * (3 + 2 * k), shot("SHOT_SPLIT"),
                                        1.5 * d, 1.3 * r, sound="shot_spread"))
            elif kind == "bomb":
                out.append(self.shooter("BOMB" + tag, side * 0.5, 0.0, side * 4, "PP_SHOT_BOMB", 6.0 * d, 0.9,
                                        speed=16, count=4, sound="shot_missile", PP_BOOM=True))
        if kind == "burst":
            # three heavy cannons that fire for 1.2 s and rest for 0.6 s
            guns = [self.shooter("BURST_%d" % i, x, 0.9, yaw, shot("SHOT_HEAVY"), d, r, count=10)
                    for i, (x, yaw) in enumerate([(-0.75, -5), (0, 0), (0.75, 5)])]
            ids = ["#" + g["id"] for g in guns]
            out.append({"name": "BURST", "components": [
                {"type": "PP_05_HIDE", "DESTROY_COUNT": 1.2, "DESTROY_COUNT2": 0.6, "WP1": ids[0], "WP2": ids[1],
                 "WP3": ids[2]}], "children": guns})
        elif kind == "laser_c" or (kind == "laser" and self.wing):
            out.append(self.beam("LASER", 0, 1.6 if not self.wing else 0.7, 3.2 * d))
        elif kind == "laser_lr":
            out += [self.beam("LASER" + tag, side * 0.8, 1.0, 2.4 * d) for side, tag in pairs]
        assert out, kind
        return out

    def main_mount(self, level, shot, spread):
        layout = (WING_LAYOUT if self.wing else MAIN_LAYOUT)[level - 1]
        return [self.shooter("GUN_%d" % i, x, z, yaw * spread, shot, self.damage, self.interval,
                             sound="shot_spread" if spread > 1.5 else "shot_vulcan")
                for i, (x, z, yaw) in enumerate(layout)]


def mounts(plane, shot, spread, extras):
    out = []
    for level in range(1, 7):
        out.append({"name": "WP_POW_LV%d" % level, "id": "lv%d" % level, "active": level == 1,
                    "children": plane.main_mount(level, shot, spread)})
    out.append({"name": "WP_POW_PLUS_LV1", "id": "plus1", "active": False})
    for level in range(2, 7):
        out.append({"name": "WP_POW_PLUS_LV%d" % level, "id": "plus%d" % level, "active": False,
                    "children": plane.extra(extras[level - 2], level)})
    return out


def wire_mounts(energy):
    for level in range(1, 7):
        energy["WP_POW_LV%d" % level] = "#lv%d" % level
        energy["WP_POW_PLUS_LV%d" % level] = "#plus%d" % level


def banked(t, wing):
    """The plane's model banks with its sideways speed (PP_ROTATE2, levelling by itself when straight).

    A main plane's model turns about its own centre. A wing plane's model sits beside the main plane,
    so it turns on a pivot at the main plane's centre: its sideways samples are then the main plane's,
    the same as the main plane's own, and the two planes sharing the stage's samples "a" and "b" agree.
    Returns a copy; a template that banks already is returned as it is."""
    t = copy.deepcopy(t)
    kids = t["children"]
    if any(c["name"] == "BANK" or any(k["type"] == "PP_ROTATE2" for k in c.get("components", [])) for c in kids):
        return t
    i = next(i for i, c in enumerate(kids) if c["name"] == "MODEL")
    bank = {"type": "PP_ROTATE2", "rotationSpeed": BANK_SPEED}
    if wing:
        kids[i] = {"name": "BANK", "id": "bank", "components": [dict(bank, PP="#bank")], "children": [kids[i]]}
    else:
        model = kids[i]
        model.setdefault("id", "model_1")
        model.setdefault("components", []).append(dict(bank, PP="#" + model["id"]))
    return t


def model_of(t):
    """The template's MODEL object, under its bank pivot where it has one."""
    for c in t["children"]:
        if c["name"] == "MODEL":
            return c
        if c["name"] == "BANK":
            return model_of(c)
    raise KeyError("MODEL")


def load(name):
    with open(os.path.join(TEMPLATES, name + ".json"), encoding="utf-8") as f:
        return json.load(f)


def main_plane(base, number, damage, interval, shot, spread, extras):
    plane = Plane(False, number, damage, interval)
    node = "PP%02d" % number if number < 99 else "PP%d" % number
    t = copy.deepcopy(base)
    energy = next(c for c in t["components"] if c["type"] == "PP_ENERGY")
    for k in [k for k in energy if k.startswith("PP_") and k[3:].isdigit()]:
        del energy[k]
    # 99 and 999 cannot be shot down; plane 6 has no level, so its flag leaves the energy at 100
    energy["PP_99" if plane.special else plane.flag] = True
    wire_mounts(energy)
    body = [c for c in t["children"] if not c["name"].startswith("WP_POW")]
    model = model_of(t)
    for part in model["children"]:
        for c in part.get("components", []):
            if c["type"] == "Renderer":
                c["modelNode"] = node
                c["shadow"] = SHADOW_SPECIAL if plane.special else SHADOW_MAIN
            elif c["type"] == "ParticleSystem":
                c["startColor"], c["endColor"] = copy.deepcopy(TRAIL_SPECIAL if plane.special else TRAIL_MAIN)
    t["children"] = body + mounts(plane, shot, spread, extras)
    return node, t


def wing_plane(base, number, damage, interval, shot, extras):
    plane = Plane(True, number, damage, interval)
    node = "MINI_PP%02d" % number
    t = copy.deepcopy(base)
    energy = next(c for c in t["components"] if c["type"] == "PP_ENERGY_MINI")
    wire_mounts(energy)
    body = [c for c in t["children"] if not c["name"].startswith("WP_POW")]
    model = model_of(t)
    model["children"][0]["components"][0]["modelNode"] = node
    model["children"].append({"name": "Exhaust", "position": [0, 0, -0.6], "components": [
        {"type": "ParticleSystem", "looping": True, "playOnAwake": True, "rate": 40, "lifetime": 0.25, "speed": 4,
         "size": 0.28, "startColor": TRAIL_WING[0], "endColor": TRAIL_WING[1], "maxParticles": 24, "endSize": 0.15,
         "spread": 0.4, "direction": [0, 0, -1], "coneAngle": 8, "additive": False}]})
    t["children"] = body + mounts(plane, shot, 1.0, extras)
    return node, t


# ---------------------------------------------------------------- shots
def shot_body(name, model_node, size, damage, scale=1.0, comps=(), children=None):
    o = {"name": name, "tag": "PP_MISSLE",
         "components": [{"type": "Collider", "size": size}, {"type": "PP_MISSLE", "SPEED": 33, "DAMAGE": damage}]
         + list(comps),
         "children": [{"name": "SHOT", "scale": [scale] * 3,
                       "components": [{"type": "Renderer", "model": "items", "modelNode": model_node}]}]}
    if children:
        o["children"] += children
    return o


def homing_missile(name, wing):
    """Flies on its own and turns to the first enemy inside its seeker; the warhead is the bullet."""
    return {"name": name, "components": [
        {"type": "Collider", "shape": 1, "radius": 3.5 if not wing else 3.0},
        {"type": "GUIDED_MISSLE_0", "enemyMoveSpeed": 20}],
        "children": [
            {"name": "WARHEAD", "tag": "PP_MISSLE", "components": [
                {"type": "Collider", "size": [0.5, 1.0, 0.9]}, {"type": "PP_MISSLE", "SPEED": 0, "DAMAGE": 10}]},
            {"name": "SHOT", "scale": [0.7 if wing else 1.0] * 3,
             "components": [{"type": "Renderer", "model": "items", "modelNode": "PP_MISSILE"}]},
            {"name": "TRAIL", "position": [0, 0, -0.5], "components": [
                {"type": "ParticleSystem", "looping": True, "playOnAwake": True, "rate": 50, "lifetime": 0.3,
                 "speed": 1, "size": 0.3, "startColor": (TRAIL_WING if wing else TRAIL_MAIN)[0],
                 "endColor": (TRAIL_WING if wing else TRAIL_MAIN)[1], "maxParticles": 20, "endSize": 0.2,
                 "worldSpace": True}]}]}


def shots():
    out = {}
    for pre, node, scale in (("PP", "PP_SHOT", 1.0), ("MINI", "MINI_SHOT", 1.0)):
        small = pre == "MINI"
        # a piercing lance that glances off at 45 degrees from every enemy it passes
        out[pre + "_SHOT_LANCE"] = shot_body(pre + "_SHOT_LANCE", node, [0.3, 1.2, 1.6], 10, 1.6 if not small else 1.3,
                                             [{"type": "PP_MISSLE_TURN"}])
        out[pre + "_SHOT_LANCE"]["components"][1]["DESTROY_NO"] = True
        # a shot that leaves a second, smaller one at every hit
        second = shot_body("SECOND", node, [0.3, 1.2, 0.8], 1.5 if small else 4, 0.7)
        second.update({"id": "second", "active": False})
        second["components"][1]["SPEED"] = 26
        out[pre + "_SHOT_SPLIT"] = shot_body(pre + "_SHOT_SPLIT", node, [0.4, 1.2, 1.0], 10, 1.2,
                                             [{"type": "PP_MISSLE_008", "SECOND_MISSLE": "#second"}], [second])
        out[pre + "_MISSILE_HOMING"] = homing_missile(pre + "_MISSILE_HOMING", small)
    out["PP_SHOT_HEAVY"] = shot_body("PP_SHOT_HEAVY", "PP_SHOT", [0.5, 1.2, 1.2], 10, 1.5)
    out["PP_SHOT_BOMB"] = shot_body("PP_SHOT_BOMB", "PP_MISSILE", [1.2, 1.2, 1.4], 10, 1.8)
    return out


# ---------------------------------------------------------------- unlock presentations
def presentation(node, wing):
    """What the clear panel shows for a plane it opens: the plane, turning, on a glowing disc."""
    name = "GET_" + node
    return {"name": name, "children": [
        icon("HALO", "circle", (0, 0, 0.02), 0.95, fill=[0.12, 0.2, 0.4, 1], line=CYAN if wing else GOLD, border=0.12),
        {"name": "MODEL", "rotation": [-70, 0, 0], "components": [{"type": "ROTATE", "SPEED": 90, "Y": True}], "children": [
            {"name": "BODY", "scale": [0.3 if not wing else 0.55] * 3,
             "components": [{"type": "Renderer", "model": "planes", "modelNode": node}]}]},
        {"name": "NEW", "position": [0, -0.62, -0.02], "components": [
            {"type": "TextLabel", "text": ("S" if wing else "M") + str(int(node[-2:])), "characterSize": text_size("label", PANEL_Z),
             "color": [1, 0.9, 0.4, 1], "alignment": 1}]}]}


def write(name, data):
    with open(os.path.join(TEMPLATES, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def hand_tuned_bodies():
    """PP01, PP02, MINI_PP01 and MINI_PP02 are tuned by hand; only their banking and shadow come from here."""
    for name, wing in (("PP01", False), ("PP02", False), ("MINI_PP01", True), ("MINI_PP02", True)):
        t = banked(load(name), wing)
        for part in model_of(t)["children"]:
            for c in part.get("components", []):
                if c["type"] == "Renderer":
                    c["shadow"] = SHADOW_WING if wing else SHADOW_MAIN
        write(name, t)


def main():
    hand_tuned_bodies()
    main_base, wing_base = load("PP01"), load("MINI_PP01")
    for plane in MAINS:
        write(*main_plane(main_base, *plane))
    for plane in WINGS:
        write(*wing_plane(wing_base, *plane))
    for name, data in shots().items():
        write(name, data)
    for node in UNLOCKED_PLANES:
        write("GET_" + node, presentation(node, node.startswith("MINI")))


if __name__ == "__main__":
    main()
