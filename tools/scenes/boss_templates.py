#!/usr/bin/env python3
"""Writes the boss prefabs assets/templates/BOSS01.json ... KING_01.json (gunships,
walkers, trains, animated and turning bosses) and, for each, a small arena
scene tests/assets/scenes/ARENA_<boss>.json that places it the way a stage
does: stage 1's furniture (rig, player, clear panel, HUD, ground), the boss
under "BOSS_HOLDER", the "SP_BOSS" spawner that wakes it and the "ARENA" volume
that holds the rig. From the repository root:
    python3 tools/scenes/boss_templates.py
The output is the same bytes on every run. A stage places a boss with one block
and two overrides, as docs/stages.md shows.
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
TEMPLATES = os.path.join(ROOT, "assets", "templates")
ARENAS = os.path.join(ROOT, "tests", "assets", "scenes")
STAGE_1 = os.path.join(ROOT, "assets", "scenes", "A_STAGE_1.json")

# Collider height of a part: tall enough that the player's shots, flying just above
# the ground plane, meet a part whatever its height on the hull.
PART_HEIGHT = 4.0
# Part energies below are for a plane at about level 4; the factor, per boss, brings a
# fight to one to two minutes for the autopilot in a plane upgraded halfway (level 10).
ENDURANCE = {"BOSS01": 6.5, "BOSS_02": 2.5, "BOSS_031": 4.2, "BOSS_23": 7.0, "BOSS_36": 9.0, "BOSS_03_01": 8.5,
             "BOSS_17": 4.0, "BOSS_005": 4.5, "BOSS_009": 3.5, "BOSS_042": 8.0, "BOSS_MOON": 7.0, "BOSS_06": 2.8,
             "BOSS_08": 2.8, "KING_01": 3.0}
_endurance = [1.0]  # the factor of the boss being written
SHOT = "$EP_SHOT"


def model(name, node, pos=None, yaw=0.0, scale=None):
    o = {"name": name, "components": [{"type": "Renderer", "model": "bosses", "modelNode": node}]}
    if pos:
        o["position"] = list(pos)
    if yaw:
        o["rotation"] = [0, yaw, 0]
    if scale:
        o["scale"] = list(scale)
    return o


def gun(name, yaw=180.0, pos=(0, 0.35, -0.6), damage=7, speed=6.5, interval=0.3, quiet=2.2, burst=0.6, aim=False,
        active=True):
    """A burst launcher; yaw 180 fires toward the player, who flies below the boss."""
    o = {"name": name, "position": list(pos), "rotation": [0, yaw, 0],
         "components": [{"type": "EP_MISSLE_0", "missle": SHOT, "missle_DAMAGE": damage, "missle_SPEED": speed,
                         "Shotinterval": interval, "PATEN_WAIT_1": quiet, "PATEN_WAIT_2": burst}]}
    if aim:
        o["components"].append({"type": "EP_LOOKAT", "speed": 2.5})
    if not active:
        o["active"] = False
    return o


def bob(ident, effect="EXPLOSION_BOSS_PART", counter=None):
    o = {"name": "BOB", "id": ident, "active": False,
         "components": [{"type": "FX_PLAY", "effect": effect}, {"type": "DESTROY", "DESTROY_COUNT": 1.2}]}
    if counter:
        o["components"].append({"type": "BOSS_06_wp", "BOSS06": counter})
    return o


def part(name, ident, node, pos, energy, size=(1.6, 1.6), guns=(), active=True, collider=True, model_yaw=0.0,
         counter=None, extra=(), tag="ENEMY_PLANE", height=None):
    """A destructible part: hit box, energy, flash towards red, its model, its explosion, its guns."""
    if height is None:
        height = max(PART_HEIGHT, 2 * (abs(pos[1]) + 1))
    col = {"type": "Collider", "size": [size[0], round(height, 3), size[1]]}
    if not collider:
        col["enabled"] = False
    o = {"name": name, "id": ident, "tag": tag, "position": list(pos),
         "components": [col,
                        {"type": "EP_ENERGY", "monster": "#" + ident + "_m", "EP_ENEGY": round(energy * _endurance[0]),
                         "DAMAGE": 0,
                         "bob": "#" + ident + "_bob", "DESTROY_NO": True},
                        {"type": "EP_RED", "EPE": "#" + ident}],
         "children": [{"name": "MODEL", "id": ident + "_m", "children": [model("BASE", node, yaw=model_yaw)]},
                      bob(ident + "_bob", counter=counter)] + list(guns) + list(extra)}
    if not active:
        o["active"] = False
    return o


def fx(name, ident, effect="EXPLOSION_BOSS_FINALE", pos=None):
    o = {"name": name, "id": ident, "active": False, "components": [{"type": "FX_PLAY", "effect": effect}]}
    if pos:
        o["position"] = list(pos)
    return o


def coin(ident, plus=150, pos=None):
    o = {"name": "Coin", "id": ident, "active": False,
         "components": [{"type": "Collider", "shape": 1, "radius": 2.6},
                        {"type": "COIN_CTRL", "DOWNSPEED": 2.5, "enemyMoveSpeed": 7, "Destroy_TIME": 9},
                        {"type": "FX_TWINKLE", "effect": "COIN_SPARKLE", "interval": 0.3}],
         "children": [{"name": "PICKUP", "tag": "COIN",
                       "components": [{"type": "Collider", "shape": 1, "radius": 0.6}, {"type": "COIN", "COIN_PLUS": plus}],
                       "children": [{"name": "DISC", "components": [{"type": "Renderer", "model": "items", "modelNode": "COIN"}]}]}]}
    if pos:
        o["position"] = list(pos)
    return o


def marker(name, ident, pos):
    return {"name": name, "id": ident, "position": [round(v, 3) for v in pos],
            "components": [{"type": "Collider", "size": [0.6, 0.6, 0.6]}]}


def course(markers):
    """Markers a moving boss walks; they stay in the world where the template put them."""
    return {"name": "COURSE", "components": [{"type": "BOSS_COURSE"}], "children": markers}


def clips(*specs):
    """Animator clips: (name, length, loop, [(path, property, [(t, x, y, z), ...]), ...])."""
    out = []
    for name, length, loop, tracks in specs:
        out.append({"name": name, "length": length, "loop": loop,
                    "tracks": [{"path": p, "property": prop, "keys": [list(k) for k in keys]} for p, prop, keys in tracks]})
    return out


def root(name, comps, children, rotation=None):
    o = {"name": name, "id": "boss", "components": comps + [{"type": "AOUDIO_PUBLIC_PLAY_2"}], "children": children}
    if rotation:
        o["rotation"] = list(rotation)
    return o


# ---------------------------------------------------------------- gunships (they hold the rig themselves)
def boss01():
    parts = []
    for i, (x, z) in zip((3, 4, 5, 6), ((-3.5, 1.5), (-2.2, 1.5), (2.2, 1.5), (3.5, 1.5))):
        parts.append(part("OBJ_%d" % i, "obj_%d" % i, "BOSS01_OBJ_%d" % i, (x, 0.5, z), 380, (1.6, 1.6),
                          guns=[gun("GUN", quiet=2.0 + 0.35 * i, burst=0.5, speed=6.0)]))
    turret = {"name": "OBJ_2", "id": "obj_2", "position": [0, 1.2, -1.5],
              "children": [model("BASE", "BOSS01_OBJ_2", yaw=180),
                           {"name": "WP_3", "id": "wp_3", "active": False, "children": [
                               gun("GUN_L", yaw=-12, pos=(-0.3, 0, 0.6), interval=0.22, quiet=0.4, burst=0.9, speed=6.5),
                               gun("GUN_R", yaw=12, pos=(0.3, 0, 0.6), interval=0.22, quiet=0.4, burst=0.9, speed=6.5)]},
                           {"name": "WP_4", "id": "wp_4", "active": False, "children": [
                               gun("GUN", yaw=0, pos=(0, 0, 0.6), interval=0.15, quiet=0.1, burst=0.8, speed=8)]}]}
    body = {"name": "OBJ_1", "id": "obj_1", "position": [0, 0, 10.5],
            "children": [model("HULL", "BOSS01_HULL"), model("GUN_MOUNT", "BOSS01_OBJ_1", (0, 1.2, 1.0)), turret] + parts +
            [{"name": "HIDDEN_OBJ_1", "id": "hidden_obj_1", "active": False,
              "children": [gun("GUN_%d" % k, yaw=180 + a, pos=(0, 0.4, -2.5), interval=0.5, quiet=1.6, burst=1.0, speed=5.5)
                           for k, a in enumerate((-30, 0, 30))]},
             {"name": "WP_1", "id": "wp_1", "active": False, "children": [gun("GUN", pos=(-1.2, 0.4, -2.5))]},
             {"name": "WP_2", "id": "wp_2", "active": False, "children": [gun("GUN", pos=(1.2, 0.4, -2.5))]},
             coin("boss_coin")]}
    comp = {"type": "BOSS01", "OBJ_1": "#obj_1", "OBJ_2": "#obj_2", "OBJ_3": "#obj_3", "OBJ_4": "#obj_4", "OBJ_5": "#obj_5",
            "OBJ_6": "#obj_6", "HIDDEN_OBJ_1": "#hidden_obj_1", "EP_SPEED": 1.4, "rotationSpeed": 2,
            "WP_1": "#wp_1", "WP_2": "#wp_2", "WP_3": "#wp_3", "WP_4": "#wp_4",
            "BOM": "$BOSS_BOM_FX", "PP_": "$BOSS_WRECK_FX", "BOSS_COIN": "#boss_coin"}
    return root("BOSS01", [comp], [body])


def twin_gunship(name, wps, body_x, loop1, loop2):
    """BOSS_02 and its reduced form BOSS_031: a marker loop, two bodies and their side parts."""
    kids = [model("HULL", name + "_HULL"),
            part("BODY_1", "body_1", name + "_BODY_1", (-body_x, 1.2, 0), 700, (2.0, 2.0), collider=False,
                 guns=[gun("GUN", pos=(0, -0.8, -1.2), interval=0.35, quiet=1.8, burst=0.9, speed=6)]),
            part("BODY_2", "body_2", name + "_BODY_2", (body_x, 1.2, 0), 700, (2.0, 2.0), active=False,
                 guns=[gun("GUN_%d" % k, yaw=180 + a, pos=(0, -0.8, -1.2), interval=0.4, quiet=1.4, burst=1.0, speed=6)
                       for k, a in enumerate((-20, 20))])]
    comp = {"type": name, "BODY_1": "#body_1", "BODY_2": "#body_2", "BOSS_BOM": "#boss_bom"}
    late = [n for n, _, _ in wps if n in ("WP_5", "WP_6", "WP_7", "WP_8")]
    for n, pos, kind in wps:
        ident = n.lower()
        first = n not in late
        guns = [gun("GUN", interval=0.4, quiet=2.0 + 0.3 * int(n[-1]), burst=0.6, speed=6)] if first else \
            [gun("MISSLE", interval=0.3, quiet=1.5 + 0.25 * int(n[-1]), burst=0.9, speed=6.5, active=False)]
        if not first:
            guns[0]["id"] = ident + "_missle"
            comp[n + "_MISSLE"] = "#" + ident + "_missle"
        kids.append(part(n, ident, name + "_" + n, pos, 260 if first else 320, collider=first, guns=guns, model_yaw=kind))
        comp[n] = "#" + ident
    kids.append(fx("BOSS_BOM", "boss_bom", pos=(body_x, 1.2, 0)))
    marks = []
    for key, pos, speed in loop1 + loop2:
        ident = "m" + key
        marks.append(marker("target" + key, ident, pos))
        comp["target" + key] = "#" + ident
        if speed is not None:
            comp["target" + key + "_SPEED"] = speed
    comp["target01_ON"] = True
    comp["EP_SPEED"] = 1
    comp["rotationSpeed"] = 1
    comp["BOM"] = "$BOSS_BOM_FX"
    comp["PP_"] = "$BOSS_WRECK_FX"
    kids.append(course(marks))
    return root(name, [{"type": "Collider", "size": [0.6, 0.6, 0.6]}, comp], kids)


def boss02():
    # the first four in the middle, the late ones outside the bodies: what can be hit first is what the eye meets first
    wps = [("WP_%d" % i, (x, 0.4, -2.5), 0) for i, x in zip(range(1, 5), (-1.6, -0.55, 0.55, 1.6))] + \
          [("WP_%d" % i, (x, 0.4, -1.0), 0) for i, x in zip(range(5, 9), (-5.6, -4.6, 4.6, 5.6))]
    loop1 = [("01", (-1.5, 0, 0.5), 1.6), ("02", (0, 0, 1.5), 1.6), ("03", (1.5, 0, 0.5), 1.6), ("04", (1.0, 0, -0.8), 1.6),
             ("05", (-1.0, 0, -0.8), 1.6)]
    loop2 = [("11", (-1.8, 0, 1.0), 2.2), ("22", (1.8, 0, 1.0), 2.2), ("33", (0, 0, -1.0), None)]
    return twin_gunship("BOSS_02", wps, 3.5, loop1, loop2)


def boss031():
    wps = [("WP_7", (-4.6, 0.6, 2.0), 0), ("WP_8", (4.6, 0.6, 2.0), 0)]
    loop1 = [("01", (-1.5, 0, 0.5), 1.6), ("02", (0, 0, 1.5), 1.6), ("03", (1.5, 0, 0.5), 1.6), ("04", (1.0, 0, -0.8), 1.6),
             ("05", (-1.0, 0, -0.8), 1.6)]
    loop2 = [("11", (-1.8, 0, 1.0), 2.2), ("22", (1.8, 0, 1.0), 2.2), ("33", (0, 0, -1.0), None)]
    return twin_gunship("BOSS_031", wps, 3.0, loop1, loop2)


# ---------------------------------------------------------------- walkers
WALK = ["01", "02", "03", "04", "11", "22", "33", "44", "111", "222", "333", "444", "555"]
# Each leg runs clear of every other marker: touching one out of turn would apply its row.
WALK_AT = {"01": (0, 0, -1.5), "02": (3.5, 0, 0), "03": (0, 0, 3.0), "04": (-3.5, 0, 0),
           "11": (-4.5, 0, -2.5), "22": (-1.5, 0, -3.5), "33": (3.5, 0, -3.0), "44": (5.5, 0, 0.5),
           "111": (3.0, 1.5, 3.5), "222": (-3.0, 1.5, 3.5), "333": (-3.0, 1.5, -1.5), "444": (3.0, 1.5, -1.5),
           "555": (0.5, 0, 1.0)}
WALK_SPEED = {"01": 2.6, "02": 2.6, "03": 2.6, "04": 2.6, "11": 3.0, "22": 3.0, "33": 3.0, "44": 3.0,
              "111": 4.0, "222": 4.0, "333": 4.0, "444": 4.0, "555": 3.0}


def walker(name, scale, flies):
    s = scale
    gait = clips(("RUN", 0.5, True, [("BODY", "position", [(0, 0, 0, 0), (0.25, 0, 0.15 * s, 0), (0.5, 0, 0, 0)])]),
                 ("WAIT", 1.0, True, [("BODY", "position", [(0, 0, 0, 0), (0.5, 0, -0.1 * s, 0), (1.0, 0, 0, 0)])]),
                 ("ROTATE", 0.6, False, [("BODY", "position", [(0, 0, 0, 0), (0.3, 0, 0.3 * s, 0), (0.6, 0, 0, 0)])]),
                 ("FLY", 0.8, True, [("BODY", "position", [(0, 0, 0.3, 0), (0.4, 0, 0.6, 0), (0.8, 0, 0.3, 0)])]))
    guns = [gun("GUN_%d" % k, yaw=180 + a, pos=(x * s, 0.6 * s, -1.8 * s), interval=0.35, quiet=1.6 + 0.4 * k, burst=0.8,
                speed=6) for k, (x, a) in enumerate(((-1.2, -15), (1.2, 15), (0, 0)))]
    body_kids = [model("HULL", name + "_HULL")]
    core = part("BODY_ENERGY", "core", name + "_BODY_ENERGY", (0, 0.8 * s, 0), 1500 if flies else 1300, (2.4 * s, 2.4 * s))
    comp = {"type": name, "BODY": "#body", "BODY_ENERGY": "#core", "BODY_ENERGY_OBJ": "#core_obj",
            "DAMAGE_BOX": "#damage_box", "WIND": "#wind", "BOSS_COIN": "#boss_coin"}
    if flies:
        body_kids.append({"name": "M_all", "id": "m_all", "children": guns})
        comp["M_all"] = "#m_all"
    else:
        body_kids.extend(guns)
    marks = []
    for key in WALK:
        marks.append(marker("target" + key, "t" + key, WALK_AT[key]))
        comp["target" + key] = "#t" + key
        comp["target" + key + "_SPEED"] = WALK_SPEED[key]
    kids = [{"name": "BODY", "id": "body", "children": body_kids},
            {"name": "BODY_ENERGY_OBJ", "id": "core_obj", "children": [core]},
            {"name": "DAMAGE_BOX", "id": "damage_box", "tag": "EP_MISSLE", "active": False,
             "components": [{"type": "Collider", "size": [4.0 * s, PART_HEIGHT, 4.0 * s]},
                            {"type": "EP_MISSLE", "SPEED": 0, "DAMAGE": 6, "DESTROY_NO": True}]},
            {"name": "WIND", "id": "wind", "active": False,
             "components": [{"type": "FX_TWINKLE", "effect": "ENGINE_TRAIL", "interval": 0.15}]},
            coin("boss_coin"), course(marks)]
    return root(name, [{"type": "Collider", "size": [0.6, 0.6, 0.6]}, {"type": "Animator", "clips": gait}, comp], kids)


# ---------------------------------------------------------------- trains
def train_course(n=28, rx=6.0, rz=7.5):
    """An oval loop of 28 markers, run clockwise as seen from above."""
    pts = [(round(rx * math.sin(2 * math.pi * k / n), 3), 0, round(rz * math.cos(2 * math.pi * k / n), 3)) for k in range(n)]
    return pts


def train(name, first, last, bombs, order, speed, energy, head_energy):
    pts = train_course()
    marks = [marker("C%02d" % k, "c%02d" % k, p) for k, p in enumerate(pts)]
    slots = {"target%02d" % (i + 1): "#c%02d" % (i % len(pts)) for i in range(28)}
    comp = {"type": name, "BOSS_COIN": "#boss_coin"}
    movers, stop = [], []
    # The train waits in a line running into the first marker, so every car follows the head's path.
    entry = (pts[0][0] - 0.0, 0, pts[0][2] + 0.0)
    step = (0.0, 0, 2.1)
    bomb_on = {mover: k for k, mover in zip(bombs, order)}
    for i in range(first, last + 1):
        ident = "mv%d" % i
        at = (entry[0] + step[0] * (i - first + 1), 0, entry[2] + step[2] * (i - first + 1))
        look = ident + "_look"
        seg_guns = []
        if i % 3 == 0:
            seg_guns = [gun("GUN", yaw=0, pos=(0, 0.9, 0), interval=0.5, quiet=2.4 + 0.2 * (i % 5), burst=0.6, speed=5.5,
                            aim=True)]
        is_head = (name == "BOSS_17" and i == 0)
        seg_name = "EP_BG_%d" % i
        node = name + "_" + seg_name if (name == "BOSS_03_01" or is_head) else "BOSS_03_01_EP_BG_%d" % max(1, i)
        kids = []
        if name == "BOSS_03_01" and i == 0:
            # the engine at the front cannot fall; it leads and carries the reward
            kids.append({"name": "LOOK", "id": look, "children": [model("CAB", "BOSS_03_01_EP_BG_1", scale=(1.0, 1.1, 0.85))]})
            kids.append(coin("boss_coin"))
        else:
            seg = part(seg_name, "seg%d" % i, node, (0, 0, 0), head_energy if is_head else energy, (1.8, 2.1),
                       guns=seg_guns)
            seg["children"][0] = {"name": "MODEL", "id": "seg%d_m" % i,
                                  "children": [{"name": "LOOK", "id": look, "children": [model("BASE", node, scale=(0.85, 0.85, 0.8))]}]}
            if is_head:
                seg["children"][0]["children"][0]["children"][0]["scale"] = [1.1, 1.1, 1.0]
            kids.append(seg)
            comp[seg_name] = "#seg%d" % i
            if is_head:
                kids.append(coin("boss_coin"))
        if i in bomb_on:
            kids.append(fx("BOM_%d" % bomb_on[i], "bom%d" % bomb_on[i]))
            comp["BOM_%d" % bomb_on[i]] = "#bom%d" % bomb_on[i]
        mover = {"name": "MOVER_%d" % i, "id": ident, "position": list(at),
                 "components": [{"type": "Collider", "size": [0.4, 0.4, 0.4]},
                                dict({"type": "BOSS_03", "target01_SPEED": speed, "LOOAT_EP_1": "#" + look}, **slots)],
                 "children": kids}
        movers.append(mover)
        stop.append("#" + ident)
    comp["EP_BG_STOP"] = stop
    return root(name, [comp], [{"name": "COURSE", "children": marks}] + movers)


def boss03_01():
    # step k of the finale blows up movers 2(10-k) and 2(10-k)-1: each explosion rides the pair it marks
    return train("BOSS_03_01", 0, 18, range(9, 0, -1), [18, 16, 14, 12, 10, 8, 6, 4, 2], 3.2, 110, 0)


def boss17():
    return train("BOSS_17", 0, 16, range(1, 9), [16, 14, 12, 10, 8, 6, 4, 2], 3.0, 140, 1900)


# ---------------------------------------------------------------- animated and turning bosses
def boss005():
    sweep = lambda path, a, b: (path, "rotation", [(0, 0, 0, 0), (2.5, 0, a, 0), (5, 0, b, 0)])
    anim = clips(("IDLE", 2.0, True, [("HULL", "position", [(0, 0, 0, 0), (1, 0, 0.25, 0), (2, 0, 0, 0)])]),
                 ("ALL_ATT", 5, False, [sweep("GUNS_L", -35, 0), sweep("GUNS_R", 35, 0)]),
                 ("R_TT", 5, False, [sweep("GUNS_R", -40, 0)]),
                 ("L_TT", 5, False, [sweep("GUNS_L", 40, 0)]),
                 ("DEAD", 1.0, False, [("HULL", "position", [(0, 0, 0, 0), (1, 0, -1.5, 0)])]))
    side = lambda n, x: {"name": n, "position": [x, 0.5, -1.2], "children": [
        gun("GUN_%d" % k, yaw=180 + a, pos=(0, 0, 0), interval=0.5, quiet=2.6 + 0.6 * k, burst=0.9, speed=5.5)
        for k, a in enumerate((-25, 25))]}
    kids = [model("HULL", "BOSS_005_HULL"),
            part("HEAD", "head", "BOSS_005_HEAD", (0, 1.7, 0.4), 2000, (2.4, 2.2),
                 guns=[gun("GUN", pos=(0, -1.0, -1.2), interval=0.3, quiet=3.5, burst=0.9, speed=6, aim=True)]),
            side("GUNS_L", -2.2), side("GUNS_R", 2.2),
            fx("BOM1", "bom1", pos=(-1.2, 1, 0)), fx("BOM2", "bom2", pos=(1.2, 1, 0)), fx("BOM3", "bom3", pos=(0, 1.5, 0.5))]
    comp = {"type": "BOSS_005", "HEAD": "#head", "BOM1": "#bom1", "BOM2": "#bom2", "BOM3": "#bom3", "SECOND": False}
    return root("BOSS_005", [{"type": "Animator", "clips": anim, "defaultClip": "IDLE"}, comp], kids)


def boss009():
    sweep = lambda path, a: (path, "rotation", [(0, 0, 0, 0), (3, 0, a, 0), (6, 0, 0, 0)])
    anim = clips(("BOSS_009_IDLE", 1.0, False, [("HULL", "position", [(0, 0, 0, 0), (0.5, 0, 0.3, 0), (1, 0, 0, 0)])]),
                 ("BOSS_009_ALL", 6, False, [sweep("GUNS_L", -35), sweep("GUNS_R", 35)]),
                 ("BOSS_009_ATT1", 6, False, [sweep("GUNS_L", 40)]),
                 ("BOSS_009_ATT2", 1, False, [("HULL", "position", [(0, 0, 0, 0), (0.5, 0, 0, -0.6), (1, 0, 0, 0)])]),
                 ("BOSS_009_ATT1_R", 6, False, [sweep("GUNS_R", -40)]),
                 ("BOSS_009_DEAD", 1.5, False, [("HULL", "position", [(0, 0, 0, 0), (1.5, 0, -2, 0)])]))
    side = lambda n, x: {"name": n, "position": [x, 0.5, -1.4], "children": [
        gun("GUN_%d" % k, yaw=180 + a, pos=(0, 0, 0), interval=0.5, quiet=2.6 + 0.6 * k, burst=0.9, speed=5.5)
        for k, a in enumerate((-20, 20))]}
    queen_anim = clips(("RUN", 3.0, False, [("", "position", [(0, 3.2, 0, 0), (3, 12, 0, 6)])]))
    kids = [model("HULL", "BOSS_009_HULL"),
            part("HEAD", "head", "BOSS_009_HEAD", (0, 2.0, 0.5), 2000, (2.6, 2.4), active=False,
                 guns=[gun("GUN", pos=(0, -1.0, -1.3), interval=0.3, quiet=3.5, burst=0.9, speed=6, aim=True)]),
            side("GUNS_L", -2.4), side("GUNS_R", 2.4),
            {"name": "SECOND_WP", "id": "second_wp", "active": False, "children": [
                gun("GUN_%d" % k, yaw=180 + a, pos=(x, 0.5, -2.0), interval=0.45, quiet=3.0, burst=0.9, speed=5.5)
                for k, (x, a) in enumerate(((-1, -10), (1, 10)))]},
            {"name": "QUEEN", "id": "queen", "position": [3.2, 0, 0],
             "components": [{"type": "Animator", "clips": queen_anim}],
             "children": [model("BASE", "BOSS_009_COMPANION"),
                          gun("GUN", pos=(0, 0.3, -0.6), interval=0.6, quiet=2.6, burst=0.6, speed=5)]},
            fx("BOM1", "bom1", pos=(-1.2, 1, 0)), fx("BOM2", "bom2", pos=(1.2, 1, 0)), fx("BOM3", "bom3", pos=(0, 1.8, 0.5))]
    comp = {"type": "BOSS_009", "HEAD": "#head", "BOM1": "#bom1", "BOM2": "#bom2", "BOM3": "#bom3", "SQ_QUEEN": "#queen",
            "SECOND": False, "SECOND_WP": "#second_wp"}
    return root("BOSS_009", [{"type": "Animator", "clips": anim}, comp], kids)


def boss042():
    anim = clips(("BOSS_042_END", 1.0, False, [("HULL", "rotation", [(0, 0, 0, 0), (1, 0, 0, 6)])]),
                 ("BOSS_042_END2", 2.0, False, [("HULL", "position", [(0, 0, 0, 0), (2, 0, -1.5, 0)])]))
    kids = [{"name": "HULL", "id": "hull", "components": [{"type": "Renderer", "model": "bosses", "modelNode": "BOSS_042_HULL"}]},
            part("BODY_ENERGY", "core1", "BOSS_042_BODY_ENERGY", (-2.4, 0.8, 0), 1000, (2.2, 2.2),
                 guns=[gun("GUN_%d" % k, yaw=180 + a, pos=(0, -0.4, -1.2), interval=0.4, quiet=1.8 + 0.4 * k, burst=0.8,
                           speed=6) for k, a in enumerate((-15, 15))]),
            part("BODY_ENERGY2", "core2", "BOSS_042_BODY_ENERGY2", (2.4, 0.8, 0), 1000, (2.2, 2.2),
                 guns=[gun("GUN_%d" % k, yaw=180 + a, pos=(0, -0.4, -1.2), interval=0.4, quiet=2.0 + 0.4 * k, burst=0.8,
                           speed=6) for k, a in enumerate((-15, 15))]),
            {"name": "FINAL_END", "id": "final_end", "active": False,
             "components": [{"type": "Collider", "size": [1, 1, 1]}, {"type": "FINAL_END"}]}]
    comp = {"type": "BOSS_042", "BODY_ENERGY": "#core1", "BODY_ENERGY2": "#core2", "ANI": "#boss", "EP_BODY_EMI_1": "#hull",
            "FINAL_END": "#final_end"}
    return root("BOSS_042", [{"type": "Animator", "clips": anim}, comp], kids)


def boss_moon():
    turn = lambda name, a: (name, 5, False, [("GUNS", "rotation", [(0, 0, 0, 0), (2.5, 0, a, 0), (5, 0, 0, 0)])])
    anim = clips(turn("MOON_ATT1", 40), turn("MOON_ATT2", -40), turn("MOON_ATT3", 80), turn("MOON_ATT4", -80),
                 ("MOON_IDLE", 5, False, [("BASE", "position", [(0, 0, 0, 0), (2.5, 0, 0.4, 0), (5, 0, 0, 0)])]))
    ring = {"name": "GUNS", "position": [0, -2.5, 0], "children": [
        gun("GUN_%d" % k, yaw=180 + a, pos=(3.2 * math.sin(math.radians(180 + a)), 0, 3.2 * math.cos(math.radians(180 + a))),
            interval=0.45, quiet=1.6 + 0.3 * k, burst=0.8, speed=5.5) for k, a in enumerate((-40, -15, 15, 40))]}
    body = part("BODY", "moon_body", "BOSS_MOON_BODY", (0, 3.0, 0), 2600, (5.0, 5.0), guns=[ring])
    body["components"].append({"type": "Animator", "clips": anim})
    kids = [model("HULL", "BOSS_MOON_HULL"), body, coin("boss_coin"),
            fx("BOM_2", "bom_2", pos=(-1.5, 1, 0)), fx("BOM_3", "bom_3", pos=(1.5, 1.5, 0))]
    comp = {"type": "BOSS_MOON", "BOSS_COIN": "#boss_coin", "BOM_2": "#bom_2", "BOM_3": "#bom_3", "animator": "#moon_body"}
    return root("BOSS_MOON", [comp], kids)


def boss06():
    kids = [model("HULL", "BOSS_06_HULL")]
    comp = {"type": "BOSS_06", "FX": "#fx", "ALL0": "#all0", "BOM": "#bom", "COIN": "#coin_rain", "BOSS_COIN": "#boss_coin"}
    for i, a in ((1, 180), (2, 300), (3, 60)):
        x, z = 2.6 * math.sin(math.radians(a)), 2.6 * math.cos(math.radians(a))
        kids.append(part("WP%d" % i, "wp%d" % i, "BOSS_010_WP%d" % i, (round(x, 3), 0.6, round(z, 3)), 360,
                         guns=[gun("GUN", pos=(0, 0.35, -0.6), interval=0.4, quiet=2.0 + 0.4 * i, burst=0.7, speed=6)],
                         counter="#boss"))
        comp["WP%d" % i] = "#wp%d" % i
    # the arms: each turns over about its length when its first part falls, showing the weapon beneath
    for i, a in ((1, 135), (2, 180), (3, 225)):
        arm = {"name": "ALL%d" % i, "id": "all%d" % i, "position": [0, 0.2, 0], "rotation": [0, a, 0],
               "children": [model("ARM", "BOSS_06_WP%d" % i),
                            part("SOLO_WP_%d" % i, "solo%d" % i, "BOSS_010_WP%d" % (3 + i), (0, 0.5, 3.0), 300,
                                 guns=[gun("GUN", yaw=0, pos=(0, 0.35, 0.6), interval=0.45, quiet=2.2, burst=0.7, speed=6)],
                                 counter="#boss"),
                            part("ALL_WP_%d" % i, "allwp%d" % i, "BOSS_010_WP%d" % (6 + i), (0, -0.5, 2.0), 260,
                                 active=False, counter="#boss", model_yaw=0,
                                 guns=[gun("GUN_%d" % k, yaw=d, pos=(0, -0.35, 0.6), interval=0.4, quiet=2.6 + 0.5 * k,
                                           burst=0.8, speed=5.5) for k, d in enumerate((-20, 20))])]}
        kids.append(arm)
        comp["ALL%d" % i] = "#all%d" % i
        comp["ALL_WP_%d" % i] = "#allwp%d" % i
        comp["SOLO_WP_%d" % i] = "#solo%d" % i
    # the escort rings: forty-four small pods that open after the first three parts
    pods = []
    for k in range(44):
        outer = k < 24
        a = 360.0 * k / 24 if outer else 360.0 * (k - 24) / 20 + 9
        r = 5.4 if outer else 4.0
        x, z = r * math.sin(math.radians(a)), r * math.cos(math.radians(a))
        guns = [gun("GUN", yaw=180, pos=(0, 0.3, -0.4), interval=0.6, quiet=3.0 + 0.2 * (k % 7), burst=0.5, speed=5)] \
            if k % 11 == 0 else []
        pods.append(part("POD_%d" % k, "pod%d" % k, "BOSS_019_WP%d" % (8 + k % 9), (round(x, 3), 0.2, round(z, 3)), 50,
                         (1.3, 1.3), guns=guns, counter="#boss"))
    kids.append({"name": "ALL0", "id": "all0", "active": False, "children": pods})
    kids += [fx("FX", "fx", "EXPLOSION_LARGE"), fx("BOM", "bom"), coin("coin_rain", 40, (0, 0, -1.5)), coin("boss_coin")]
    return root("BOSS_06", [comp], kids)


def boss08():
    anim = clips(("ATT2", 1.5, False, [("LAST_BODY_ENERGY", "position", [(0, 0, -20, 0), (1.5, 0, 1.0, 0)])]))
    half = lambda n, x: {"name": n, "id": n.lower(), "position": [x, 0, 0],
                         "children": [model("SHELL", "BOSS_08_HULL", scale=(0.5, 1, 1)),
                                      gun("GUN", pos=(0, 0.4, -3.0), interval=0.5, quiet=2.2, burst=0.8, speed=5.5)]}
    kids = [half("L_PART", -1.0), half("R_PART", 1.0),
            part("BODY_ENERGY", "core", "BOSS_08_BODY_ENERGY", (0, 0.4, 0), 1100, (2.4, 2.4),
                 guns=[gun("GUN_%d" % k, yaw=180 + a, pos=(0, 0, -1.2), interval=0.35, quiet=1.2, burst=1.0, speed=6)
                       for k, a in enumerate((-20, 0, 20))]),
            # the last core waits under the ground until the shell's last attack lifts it
            part("LAST_BODY_ENERGY", "last_core", "BOSS_08_LAST_BODY_ENERGY", (0, -20, 0), 1300, (2.4, 2.4), height=PART_HEIGHT),
            {"name": "MAIN_RAZER", "id": "razer", "active": False, "position": [0, 2.2, 0],
             "children": [model("EMITTER", "BOSS_08_SHELL"),
                          gun("BEAM", pos=(0, 0, -1), interval=0.08, quiet=3.5, burst=1.2, speed=10, aim=True)]},
            coin("boss_coin")]
    comp = {"type": "BOSS_08", "animator": "#boss", "EP_SPEED": 0.5, "L_PART": "#l_part", "R_PART": "#r_part",
            "MAIN_RAZER": "#razer", "BODY_ENERGY": "#core", "LAST_BODY_ENERGY": "#last_core", "BOSS_COIN": "#boss_coin"}
    return root("BOSS_08", [{"type": "Animator", "clips": anim}, comp], kids)


def king01():
    anim = clips(("KING_MOON_1", 2, False, [("CROWN", "position", [(0, 0, 0, 0), (2, 0, 1.5, 0)])]),
                 ("ST_31_SQ_2_King", 2, False, [("CROWN", "position", [(0, 0, 1.5, 0), (2, 0, -2, 0)])]))
    body_anim = clips(("ATT1", 1, False, [("", "position", [(0, 0, 0, 0), (0.5, 0, 0.4, 0), (1, 0, 0, 0)])]),
                      ("SIT", 1, False, [("", "position", [(0, 0, 0, 0), (1, 0, -0.6, 0)])]))
    faces = []
    comp = {"type": "KING_01", "animator": "#boss", "animator_BODY": "#body", "BODY": "#body", "ROTATE_BODY": "#spinner",
            "MAP": "#map"}
    for face in range(4):
        a = 90.0 * face
        for k in range(3):
            n = face * 3 + k + 1
            x = math.sin(math.radians(a)) * 3.6 + math.cos(math.radians(a)) * (k - 1) * 1.6
            z = math.cos(math.radians(a)) * 3.6 - math.sin(math.radians(a)) * (k - 1) * 1.6
            faces.append(part("wp%d" % n, "wp%d" % n, "KING_01_wp%d" % n, (round(x, 3), 0.4, round(z, 3)), 300,
                              active=False, model_yaw=a + 180,
                              guns=[gun("GUN", yaw=a, pos=(0, 0.35, 0.6), interval=0.45, quiet=1.8 + 0.4 * k, burst=0.8,
                                        speed=6)]))
            comp["wp%d" % n] = "#wp%d" % n
    # the core's spinner: four guns that start to sweep the field once the core is shown
    spinner = {"name": "SPINNER", "id": "spinner", "position": [0, 0.5, 0],
               "components": [{"type": "ROTATE", "SPEED": 45, "enabled": False}],
               "children": [gun("GUN_%d" % k, yaw=90 * k + 45, pos=(0, 0, 0), interval=0.45, quiet=1.6, burst=0.9, speed=5)
                            for k in range(4)]}
    faces.append(part("wp13", "wp13", "KING_01_wp13", (0, 0.9, 0), 1400, (2.4, 2.4), active=False, guns=[spinner]))
    comp["wp13"] = "#wp13"
    kids = [model("TABLE", "KING_01_HULL"),
            {"name": "BODY", "id": "body", "components": [{"type": "Animator", "clips": body_anim}], "children": faces},
            {"name": "CROWN", "position": [0, 0, 0]},
            {"name": "MAP", "id": "map", "position": [0, -1.2, 0],
             "components": [{"type": "Animator", "enabled": False, "defaultClip": "OPEN",
                             "clips": clips(("OPEN", 2, False, [("", "position", [(0, 0, -1.2, 0), (2, 0, -4, 0)])]))}]}]
    # the table turns its first face toward the player, who flies below it
    return root("KING_01", [{"type": "Animator", "clips": anim}, comp], kids, rotation=(0, 180, 0))


BOSSES = {"BOSS01": boss01, "BOSS_02": boss02, "BOSS_031": boss031,
          "BOSS_23": lambda: walker("BOSS_23", 1.0, True), "BOSS_36": lambda: walker("BOSS_36", 0.75, False),
          "BOSS_03_01": boss03_01, "BOSS_17": boss17, "BOSS_005": boss005, "BOSS_009": boss009, "BOSS_042": boss042,
          "BOSS_MOON": boss_moon, "BOSS_06": boss06, "BOSS_08": boss08, "KING_01": king01}
# Bosses that hold the rig on their own start need no rig hold in their arena.
HOLD_THEMSELVES = {"BOSS01", "BOSS_02", "BOSS_031"}
# Mid-stage bosses hand over no stage clear: the rig flies on after them.
MID_STAGE = {"KING_01"}
# The explosion and wreck templates the gunships copy at their body in the finale.
FX_TEMPLATES = {
    "BOSS_BOM_FX": {"name": "BOSS_BOM_FX", "components": [{"type": "FX_PLAY", "effect": "EXPLOSION_BOSS_FINALE"},
                                                          {"type": "DESTROY", "DESTROY_COUNT": 2}]},
    "BOSS_WRECK_FX": {"name": "BOSS_WRECK_FX", "components": [{"type": "FX_PLAY", "effect": "EXPLOSION_LARGE"},
                                                              {"type": "DESTROY", "DESTROY_COUNT": 2}]},
}

# Where the boss stands: the rig stops with the boss this far ahead of its origin.
BOSS_AHEAD = 12.25
SPAWN_Z = 36.0  # the "SP_BOSS" spawner, met by the rig's "EP_START" volume


def arena(name, variant=None):
    with open(STAGE_1) as f:
        stage = json.load(f)
    keep = [o for o in stage["objects"]
            if not o.get("name", "").startswith(("WAVE_", "SP_WAVE_", "BOSS_HOLDER", "SP_BOSS", "ARENA"))]
    # the rig meets the spawner 23 units ahead of itself and stops 4.75 units later
    stop_rig = SPAWN_Z + 4.75 - 23.0
    block = {"template": name, "name": name, "id": "boss", "active": False, "position": [0, 0, round(stop_rig + BOSS_AHEAD, 3)],
             "components": [{"type": name}] if name in MID_STAGE else [{"type": name, "MISSION_CL": "#mission_clear"}]}
    if name in HOLD_THEMSELVES:
        # a gunship stops the rig where it wakes: stand it where the rig will be then
        block["position"] = [0, 0, round(SPAWN_Z - 23.0 + BOSS_AHEAD, 3)]
    if variant:
        block["components"][0].update(variant)
    objects = keep + [{"name": "BOSS_HOLDER", "children": [block]},
                      {"name": "SP_BOSS", "position": [0, 0, SPAWN_Z],
                       "components": [{"type": "Collider", "size": [30, 4, 0.5]}, {"type": "EP_CTRL", "EP": "#boss"}]}]
    if name not in HOLD_THEMSELVES:
        objects.append({"name": "ARENA", "position": [0, 0, SPAWN_Z + 4.75],
                        "components": [{"type": "Collider", "size": [30, 4, 0.5]}, {"type": "EP_HIDE_TRUE", "ALL": "#arena_hold"}],
                        "children": [{"name": "BOSS_STOP", "id": "arena_hold", "active": False,
                                      "components": [{"type": "BOSS_STOP"}]}]})
    scene = "ARENA_" + name + ("_SECOND" if variant else "")
    return scene, {"name": scene, "objects": objects}


def write(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    for name, make in BOSSES.items():
        _endurance[0] = ENDURANCE[name]
        write(os.path.join(TEMPLATES, name + ".json"), make())
        scene, data = arena(name)
        write(os.path.join(ARENAS, scene + ".json"), data)
    for name in ("BOSS_005", "BOSS_009"):
        scene, data = arena(name, {"SECOND": True})
        write(os.path.join(ARENAS, scene + ".json"), data)
    for name, data in FX_TEMPLATES.items():
        write(os.path.join(TEMPLATES, name + ".json"), data)


if __name__ == "__main__":
    main()
