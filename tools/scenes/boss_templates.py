#!/usr/bin/env python3
"""Writes every boss prefab, assets/templates/BOSS_*.json (and KING_01, the two
finale effect templates the gunships copy), and one small arena per boss for the
tests, tests/assets/scenes/BOSS_ARENA_<boss>.json. From the repository root:
    python3 tools/scenes/boss_templates.py
The output is the same bytes on every run; edit this script and rerun it rather
than the JSON.

Two kinds of boss are written here from the same pieces (part, gun, explosion,
coin): the part-phase bosses, whose parts stand where the model script puts
their nodes (tools/models/bosses.py) so models and colliders agree, and the
moving, animated and train bosses, whose parts are placed below. The stage-clear
object lives in the stage: a stage sets the boss's MISSION_CL when it places the
template (docs/stages.md, "Bosses").

An arena is a stage's furniture (the STAGE_BASE template: rig, planes, managers,
panels) and ground with the boss placed the way a stage places it: under
BOSS_HOLDER, woken by the SP_BOSS spawner, the rig held by the ARENA volume.
"""
import json
import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools"))
from models.bosses import BOSSES as LAYOUTS, HULL_AT, VARIANTS as TINTED  # noqa: E402

TEMPLATES = os.path.join(ROOT, "assets", "templates")
ARENAS = os.path.join(ROOT, "tests", "assets", "scenes")
SHOT = "$EP_SHOT"

# Part energies are written per boss below and scaled by this factor, so that the autopilot
# fights each boss down in one to two minutes of game time (tests/bosses/boss_templates_test.cpp):
# the part-phase bosses for a level-12 plane, the moving ones for a plane upgraded halfway (level 10).
# The first meeting's fight grows with the stage: about 32 s at stage 1 to 56 s at stage 41, wake to
# clear, for the campaign's own pilot (tools/boss-times, the campaign's "boss s" column).
ENDURANCE = {"BOSS_004": 1.8, "BOSS_019": 4.5, "BOSS_022": 1.65, "BOSS_023": 7.7, "BOSS_026": 1.75, "BOSS_028": 5.0,
             "BOSS_032": 7.5, "BOSS_033": 10.6, "BOSS_039": 4.1, "BOSS_11": 25.0, "BOSS_30": 10.2, "BOSS_43": 5.0,
             "BOSS_49": 4.0, "BOSs_99": 4.0, "BOSS_CRYSTAL": 4.0,
             "BOSS01": 6.5, "BOSS_02": 1.1, "BOSS_031": 6.4, "BOSS_23": 7.4, "BOSS_36": 23.0, "BOSS_03_01": 24.0,
             "BOSS_17": 4.8, "BOSS_005": 3.2, "BOSS_009": 2.5, "BOSS_042": 8.5, "BOSS_MOON": 25.0, "BOSS_06": 4.4,
             "BOSS_08": 5.7, "KING_01": 3.0}
# The part-phase bosses' quiet phases are stretched by this, so that the bursts of a whole boss
# leave lanes to fly through.
QUIET = 1.6
# A boss that stands long in a hard stage fires less often, so that the longer fight stays beatable.
CALM = {"BOSS_30": 1.5}

# Player shots fly at y = 0: a part-phase part's collider reaches down to it whatever the part's height.
COLLIDER = {"turret": (1.6, 1.4, 1.6), "cannon": (1.5, 1.2, 1.5), "pod": (1.3, 1.0, 1.2), "core": (2.2, 1.4, 2.2),
            "core_big": (3.0, 1.6, 2.4), "arm": (1.2, 1.0, 3.6), "segment": (2.0, 1.4, 2.8)}
# Collider height of a moving boss's part: tall enough that the player's shots, flying just above
# the ground plane, meet a part whatever its height on the hull.
PART_HEIGHT = 4.0


# ---------------------------------------------------------------- the pieces every boss is built of
def model(name, node, pos=None, yaw=0.0, scale=None, kit="bosses", shadow=None):
    renderer = {"type": "Renderer", "model": kit, "modelNode": node}
    if shadow is not None:
        renderer["shadow"] = shadow
    o = {"name": name, "components": [renderer]}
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
    """A part's own explosion, shown when it falls."""
    o = {"name": "BOB", "id": ident, "active": False,
         "components": [{"type": "FX_PLAY", "effect": effect}, {"type": "DESTROY", "DESTROY_COUNT": 1.2}]}
    if counter:
        o["components"].append({"type": "BOSS_06_wp", "BOSS06": counter})
    return o


def fx(name, ident, effect="EXPLOSION_BOSS_FINALE", pos=None):
    o = {"name": name, "id": ident, "active": False, "components": [{"type": "FX_PLAY", "effect": effect}]}
    if pos:
        o["position"] = list(pos)
    return o


def coin(ident, plus=150, pos=None, name="Coin"):
    o = {"name": name, "id": ident, "active": False,
         "components": [{"type": "Collider", "shape": 1, "radius": 2.6},
                        {"type": "COIN_CTRL", "DOWNSPEED": 2.5, "enemyMoveSpeed": 7, "Destroy_TIME": 9},
                        {"type": "FX_TWINKLE", "effect": "COIN_SPARKLE", "interval": 0.3}],
         "children": [{"name": "PICKUP", "tag": "COIN",
                       "components": [{"type": "Collider", "shape": 1, "radius": 0.6}, {"type": "COIN", "COIN_PLUS": plus}],
                       "children": [model("DISC", "COIN", kit="items")]}]}
    if pos:
        o["position"] = list(pos)
    return o


def destructible(name, ident, pos, collider, energy, shape, model_id, explosion, components=(), children=(),
                 active=True, tag="ENEMY_PLANE", damage=0):
    """A part: hit box, energy, flash towards red, its model (shape), its explosion, then its guns."""
    energy_comp = {"type": "EP_ENERGY", "monster": "#" + model_id, "EP_ENEGY": energy}
    if damage is not None:
        energy_comp["DAMAGE"] = damage
    energy_comp.update({"bob": "#" + ident + "_bob", "DESTROY_NO": True})
    o = {"name": name, "id": ident, "tag": tag, "position": list(pos),
         "components": [collider, energy_comp, {"type": "EP_RED", "EPE": "#" + ident}] + list(components),
         "children": [dict({"name": "MODEL", "id": model_id}, **shape), explosion] + list(children)}
    if not active:
        o["active"] = False
    return o


def root(name, comps, children, rotation=None, after=()):
    # Active as a template; the stage's block keeps it asleep until its spawner wakes it.
    o = {"name": name, "id": "boss", "components": list(comps) + [{"type": "AOUDIO_PUBLIC_PLAY_2"}] + list(after),
         "children": children}
    if rotation:
        o["rotation"] = list(rotation)
    return o


class Boss:
    """One template under construction: its tuning, and the ids given out so far."""

    def __init__(self, name):
        self.name = name
        self.scale = ENDURANCE.get(name, 1.0)
        self.calm = CALM.get(name, 1.0)
        self.parts = {n: (kind, at) for n, kind, at in LAYOUTS[name][1]} if name in LAYOUTS else {}
        self.parts_at = {n: at for n, (_, at) in self.parts.items()}
        self.ids = {"boss"}

    def energy(self, value):
        return round(value * self.scale)

    def ref(self, obj_name):
        ident = obj_name.lower()
        self.ids.add(ident)
        return ident

    # -------- the moving bosses' pieces: placed where the builder says
    def part_at(self, name, ident, node, pos, energy, size=(1.6, 1.6), guns=(), active=True, collider=True,
                model_yaw=0.0, counter=None, extra=(), tag="ENEMY_PLANE", height=None):
        if height is None:
            height = max(PART_HEIGHT, 2 * (abs(pos[1]) + 1))
        col = {"type": "Collider", "size": [size[0], round(height, 3), size[1]]}
        if not collider:
            col["enabled"] = False
        return destructible(name, ident, pos, col, self.energy(energy),
                            {"children": [model("BASE", node, yaw=model_yaw)]}, ident + "_m",
                            bob(ident + "_bob", counter=counter), children=list(guns) + list(extra),
                            active=active, tag=tag)

    # -------- the part-phase bosses' pieces: parts where the model puts their nodes
    def gun(self, label, wait1, wait2=0.6, yaw=180.0, damage=8, speed=6.5, interval=0.28, at=(0, 0.35, -0.6)):
        return gun(label, yaw, at, damage, speed, interval, round(wait1 * QUIET * self.calm, 2), wait2)

    def part(self, name, energy, guns=(), active=True, extra=(), coin=None):
        """A destructible part at its model node's place; guns are gun() blocks; a coin() block
        given here is the part's own drop, released when it falls."""
        kind, at = self.parts[name]
        sx, sy, sz = COLLIDER[kind]
        ident = self.ref(name)
        y = at[1]
        collider = {"type": "Collider", "size": [sx, round(sy + y, 4), sz], "center": [0, round(-y / 2, 4), 0]}
        obj = destructible(name, ident, at, collider, self.energy(energy),
                           {"children": [model("MESH", "%s_%s" % (self.name, name))]}, ident + "_model", bob(ident + "_bob"),
                           extra, list(guns) + ([coin] if coin else []), active)
        if coin:
            obj["components"][1]["Coin"] = "#boss_coin"
        return obj

    def hull(self, name="HULL", components=(), children=()):
        return {"name": name, "id": self.ref(name), "position": list(HULL_AT.get(self.name, (0, 0, 0))),
                "components": list(components),
                "children": [model("DECK", self.name + "_HULL", shadow=5.0)] + list(children)}

    def group(self, name, children, active=False, components=(), at=(0, 0, 0)):
        obj = {"name": name, "id": self.ref(name), "position": list(at), "components": list(components),
               "children": list(children)}
        if not active:
            obj["active"] = False
        return obj

    def blast(self, name, effect="EXPLOSION_BOSS_FINALE", at=(0, 0, 0)):
        o = fx(name, self.ref(name), effect)
        return {"name": o["name"], "id": o["id"], "active": False, "position": list(at), "components": o["components"]}

    def coin(self, value=150):
        return coin(self.ref("BOSS_COIN"), value, name="BOSS_COIN")

    def escort(self, name, x, z, energy, wait1):
        """A small armed drone riding beside the boss."""
        ident = self.ref(name)
        return destructible(name, ident, (x, 0, z), {"type": "Collider", "size": [1.8, 0.8, 1.6]}, self.energy(energy),
                            {"rotation": [0, 180, 0],
                             "children": [model("MESH", "EP_FIGHTER", kit="enemies", shadow=1.0)]},
                            ident + "_model", bob(ident + "_bob", "EXPLOSION_SMALL"),
                            children=[self.gun("GUN", wait1, 0.5, at=(0, 0, -0.8))], damage=None)

    def root(self, component, children, extra_components=()):
        fields = {k: ("#" + v.lower() if isinstance(v, str) and v.lower() in self.ids else v)
                  for k, v in component.items()}
        for k, v in fields.items():
            if isinstance(v, str) and v.startswith("#") and v[1:] not in self.ids:
                raise SystemExit("%s: %s points at no object of the template" % (self.name, k))
        return root(self.name, [dict(type=self.name, **fields)], children, after=extra_components)


# ---------------------------------------------------------------- markers and animator clips
def marker(name, ident, pos):
    return {"name": name, "id": ident, "position": [round(v, 3) for v in pos],
            "components": [{"type": "Collider", "size": [0.6, 0.6, 0.6]}]}


def course(markers):
    """Markers a moving boss walks; they stay in the world where the template put them."""
    return {"name": "COURSE", "components": [{"type": "BOSS_COURSE"}], "children": markers}


def clips(*entries):
    """Animator clips: (name, length, loop, [(path, property, [(t, x, y, z), ...]), ...])."""
    out = []
    for name, length, loop, tracks in entries:
        out.append({"name": name, "length": length, "loop": loop,
                    "tracks": [{"path": p, "property": prop, "keys": [list(k) for k in keys]} for p, prop, keys in tracks]})
    return out


def clip(name, path, prop, times, values, loop=False):
    """A one-track clip: the value at each time."""
    return clips((name, times[-1], loop, [(path, prop, [[t] + list(v) for t, v in zip(times, values)])]))[0]


def sway(path, amount=4.0, period=6.0):
    """A slow roll of the hull, for an animator a phase switches on."""
    return clip("sway", path, "rotation", [0, period / 4, period * 3 / 4, period],
                [[0, 0, 0], [0, 0, amount], [0, 0, -amount], [0, 0, 0]], loop=True)


def fan(b, names, energy, wait=1.6, step=0.4, active=True, spread=12.0):
    """Parts with one gun each (every second or third part in a long row), the guns fanned a
    little and their bursts staggered."""
    out = []
    n = len(names)
    every = 1 if n <= 4 else 2 if n <= 9 else 3
    for i, nm in enumerate(names):
        yaw = 180.0 + (spread * (i - (n - 1) / 2) / max(1, (n - 1) / 2) if n > 1 else 0.0)
        guns = [b.gun("GUN", round(wait + step * (i % 4), 2), yaw=round(yaw, 2))] if i % every == 0 else []
        out.append(b.part(nm, energy, guns, active))
    return out


def wps(a, b, prefix="WP"):
    return [prefix + str(i) for i in range(a, b + 1)]


# ---------------------------------------------------------------- part-phase bosses
def boss_004():
    b = Boss("BOSS_004")
    kids = fan(b, wps(1, 8), 220, 1.8)
    kids += [b.part("part1", 520, [b.gun("GUN_A", 1.4, 0.8, 172), b.gun("GUN_B", 1.8, 0.8, 188)], False),
             b.part("part2", 520, [b.gun("GUN_A", 1.6, 0.8, 172), b.gun("GUN_B", 2.0, 0.8, 188)], False),
             b.part("part3", 1100, [b.gun("GUN_L", 1.2, 1.0, 165), b.gun("GUN_R", 2.0, 1.0, 195)], False)]
    kids += [b.hull(), b.blast("BOM1"), b.blast("BOM2"), b.coin(200)]
    # The animator on the boss's own object drives the hull only: the root's place belongs to the stage.
    ani = {"type": "Animator", "clips": [
        clip("boss_004_START", "HULL", "position", [0, 1.0], [[0, -1.5, 0], [0, 0, 0]]),
        clip("boss_004_MIDLLE", "HULL", "position", [0, 0.6], [[0, 0, 0], [0, -0.3, 0]]),
        clip("boss_004_ROTATE", "HULL", "rotation", [0, 4.0, 8.0], [[0, 0, 0], [0, 180, 0], [0, 360, 0]], True)]}
    comp = dict({w: w for w in wps(1, 8)}, part1="part1", part2="part2", part3="part3", BOM1="BOM1", BOM2="BOM2",
                BOSS_COIN="BOSS_COIN", MISSION_CL=None)
    return b.root(comp, kids, [ani])


def boss_019():
    b = Boss("BOSS_019")
    kids = fan(b, wps(1, 7), 230, 1.6)
    kids.append(b.group("all", fan(b, wps(8, 16), 160, 1.2, 0.3, spread=20.0)))
    kids += [b.hull(), b.coin(200)]
    comp = dict({w: w for w in wps(1, 16)}, all="all", BOSS_COIN="BOSS_COIN", MISSION_CL=None)
    return b.root(comp, kids)


def boss_022():
    b = Boss("BOSS_022")
    guns = [b.gun("GUN_%d" % i, round(1.2 + 0.35 * i, 2), 0.9, 150 + 12 * i, at=(0, 0.4, -1.0)) for i in range(6)]
    # The boss leaves its coin slot alone: the core drops the reward itself.
    core = b.part("CORE", 3000, guns, coin=b.coin(200))
    kids = [core, b.hull()]
    ani = {"type": "Animator", "clips": [clip("BOSS_022_DEAD", "HULL", "position", [0, 3.5], [[0, 0, 0], [0, -3, 0]])]}
    comp = {"ANI": "boss", "EE": "core", "BOSS_COIN": None, "MISSION_CL": None}
    return b.root(comp, kids, [ani])


def boss_023():
    b = Boss("BOSS_023")
    kids = fan(b, wps(1, 2), 600, 1.4, 0.5)
    kids += fan(b, wps(3, 4), 450, 2.0, 0.6)
    _, at5 = b.parts["WP5"]
    b.ref("TP1"), b.ref("TP2")
    wp5 = b.part("WP5", 900, [b.gun("GUN_A", 1.0, 0.7, 170, at=(0, 0.4, -1.0)),
                              b.gun("GUN_B", 1.3, 0.7, 190, at=(0, 0.4, -1.0))], False,
                 [{"type": "BG_MOVE", "enabled": False, "SPEED": 2.2, "WP1": "#wp5", "TP1": "#tp1", "TP2": "#tp2",
                   "WAIT1": 2.5, "STOP_WAIT1": 2.5, "WAIT2": 2.5, "STOP_WAIT2": 2.5}])
    kids += [wp5,
             {"name": "TP1", "id": "tp1", "position": [-3.5, at5[1], at5[2]]},
             {"name": "TP2", "id": "tp2", "position": [3.5, at5[1], at5[2]]},
             b.hull(), b.blast("FINAL")]
    comp = dict({w: w for w in wps(1, 5)}, FINAL="FINAL", MISSION_CL=None)
    comp["BG_MOVE_WP5"] = "WP5"
    return b.root(comp, kids)


def boss_026():
    b = Boss("BOSS_026")
    side = b.part("SIDE", 1200, [b.gun("GUN_A", 1.2, 0.8, 170), b.gun("GUN_B", 1.6, 0.8, 195)])
    center = b.part("CENTER", 1800, [b.gun("GUN_%d" % i, round(1.0 + 0.4 * i, 2), 0.8, 160 + 10 * i, at=(0, 0.4, -1.0))
                                     for i in range(5)], False)
    kids = [side, center, b.hull(), b.coin(200)]
    ani = {"type": "Animator", "enabled": False, "defaultClip": "sway", "clips": [sway("HULL")]}
    comp = {"SIDE": "SIDE", "CENTER": "CENTER", "BOSS_COIN": "BOSS_COIN", "MISSION_CL": None, "ANI": "boss"}
    return b.root(comp, kids, [ani])


def boss_028():
    b = Boss("BOSS_028")
    kids = fan(b, wps(1, 4), 300, 1.6, 0.5)
    kids.append(b.group("WP_ALL2", fan(b, wps(5, 9), 240, 1.2, 0.4, spread=18.0)))
    kids += [b.hull("WALL"), b.blast("Bom1", at=(-4, 0, 0)), b.blast("Bom2"), b.blast("Bom3", at=(4, 0, 0))]
    ani = {"type": "Animator", "clips": [clip("DOWN", "WALL", "position", [0, 1.0], [[0, 0, 0], [0, -0.6, 0]])]}
    comp = dict({w: w for w in wps(1, 9)}, ANI="boss", WALL="WALL", WP_ALL2="WP_ALL2", Bom1="Bom1", Bom2="Bom2",
                Bom3="Bom3")
    return b.root(comp, kids, [ani])


def boss_032():
    b = Boss("BOSS_032")
    kids = fan(b, wps(1, 12), 150, 1.8, 0.4, spread=25.0) + fan(b, wps(13, 20), 130, 1.4, 0.4, spread=20.0)
    kids.append(b.group("ENEMY_PLANE_020_all_2", [b.escort("ESCORT_L1", -8.0, 2.0, 120, 1.5),
                                                   b.escort("ESCORT_L2", -8.5, -1.5, 120, 1.9)]))
    kids.append(b.group("ENEMY_PLANE_020_all_3", [b.escort("ESCORT_R1", 8.0, 2.0, 120, 1.7),
                                                   b.escort("ESCORT_R2", 8.5, -1.5, 120, 2.1)]))
    kids += [b.hull(), b.coin(250)]
    comp = dict({w: w for w in wps(1, 20)}, ENEMY_PLANE_020_all_2="ENEMY_PLANE_020_all_2",
                ENEMY_PLANE_020_all_3="ENEMY_PLANE_020_all_3", BOSS_COIN="BOSS_COIN", MISSION_CL=None)
    return b.root(comp, kids)


def boss_033():
    b = Boss("BOSS_033")
    kids = fan(b, wps(1, 6), 260, 1.6, 0.4) + fan(b, wps(7, 12), 220, 2.0, 0.4, spread=18.0)
    kids += [b.hull(), b.coin(200)]
    comp = dict({w: w for w in wps(1, 12)}, ALL1=None, ALL2=None, BOSS_COIN="BOSS_COIN", MISSION_CL=None)
    return b.root(comp, kids)


def boss_034():
    # No behaviour of its own: an armed tower a stage sets beside another boss, whose fall ends the fight.
    b = Boss("BOSS_034")
    kids = [b.part(w, 500, [b.gun("GUN_A", 1.5 + 0.5 * i, 0.8, 168), b.gun("GUN_B", 1.8 + 0.5 * i, 0.8, 192)])
            for i, w in enumerate(wps(1, 2))]
    kids.append(b.hull())
    return b.root({}, kids)


def boss_039():
    b = Boss("BOSS_039")
    kids = fan(b, wps(1, 2), 700, 1.3, 0.5)
    kids += fan(b, wps(3, 5), 500, 1.0, 0.4, active=False, spread=20.0)
    kids += [b.hull(), b.coin(200)]
    ani = {"type": "Animator", "enabled": False, "defaultClip": "sway", "clips": [sway("HULL", 5.0, 5.0)]}
    comp = dict({w: w for w in wps(1, 5)}, BOSS_COIN="BOSS_COIN", MISSION_CL=None, ANI="boss")
    return b.root(comp, kids, [ani])


def boss_07():
    # Keeps the rig's speed and nothing more: a companion ship set beside another boss.
    b = Boss("BOSS_07")
    kids = fan(b, wps(1, 4), 300, 1.8, 0.5)
    kids.append(b.hull())
    return b.root({}, kids)


def boss_11():
    b = Boss("BOSS_11")
    kids = fan(b, wps(1, 3), 800, 1.4, 0.4, spread=15.0)
    kids += [b.part(w, 300, [b.gun("GUN", 1.0 + 0.3 * i, 0.9, 180 + 25 * (i - 1))]) for i, w in enumerate(wps(4, 6))]
    kids += [b.hull(), b.coin(200)]
    comp = dict({w: w for w in wps(1, 6)}, BOSS_COIN="BOSS_COIN", MISSION_CL=None)
    return b.root(comp, kids)


def boss_30():
    b = Boss("BOSS_30")
    kids = fan(b, wps(1, 10), 160, 2.0, 0.4, spread=20.0) + fan(b, wps(11, 20), 150, 2.4, 0.4, spread=20.0)
    b.ref("ALL1")
    kids.append({"name": "ALL1", "id": "all1", "active": False,
                 "children": [b.gun("GUN_%d" % i, 1.0 + 0.3 * i, 0.8, 150 + 20 * i, at=(-4 + 2 * i, 0.4, -3.4))
                              for i in range(5)]})
    kids += [b.hull(), b.coin(250)]
    comp = dict({w: w for w in wps(1, 20)}, ALL1="ALL1", ALL2=None, BOSS_COIN="BOSS_COIN", MISSION_CL=None)
    return b.root(comp, kids)


def boss_43():
    b = Boss("BOSS_43")
    kids = fan(b, wps(1, 3), 420, 1.4, 0.4)
    kids += fan(b, wps(4, 6), 380, 1.2, 0.4, active=False, spread=18.0)
    kids += fan(b, wps(7, 9), 340, 1.0, 0.3, active=False, spread=24.0)
    kids += [b.hull(), b.coin(200)]
    comp = dict({w: w for w in wps(1, 9)}, BOSS_COIN="BOSS_COIN", MISSION_CL=None)
    return b.root(comp, kids)


def boss_49():
    b = Boss("BOSS_49")
    parts = wps(1, 31, "PART_")
    kids = fan(b, parts[:16], 90, 2.4, 0.4, spread=30.0) + [b.part(p, 70) for p in parts[16:]]
    kids.append(b.part("BODY_ENERGY", 1400, [b.gun("GUN_%d" % i, round(1.0 + 0.3 * i, 2), 0.8, 150 + 15 * i,
                                                      at=(0, 0.4, -1.0)) for i in range(5)], False))
    b.ref("WP1")
    kids.append({"name": "WP1", "id": "wp1", "children": [b.gun("GUN_L", 2.6, 0.6, 165, at=(-2.5, 0.4, -7.2)),
                                                          b.gun("GUN_R", 3.0, 0.6, 195, at=(2.5, 0.4, -7.2))]})
    kids += [b.hull("BODY"), b.blast("BOM"), b.blast("BOSS_049_END", "EXPLOSION_LARGE"), b.coin(300)]
    comp = dict({p: p for p in parts}, BODY_ENERGY="BODY_ENERGY", WP1="WP1", BODY="BODY", BOM="BOM",
                BOSS_049_END="BOSS_049_END", BOSS_COIN="BOSS_COIN", MISSION_CL=None)
    return b.root(comp, kids)


def boss_99():
    b = Boss("BOSs_99")
    guns = lambda i: [b.gun("GUN", round(1.4 + 0.3 * (i % 3), 2), 0.7, 180 + 20 * ((i % 3) - 1))]  # noqa: E731
    kids = [b.part("WP1", 700, guns(0))]
    kids += [b.part(w, 200, guns(i), False) for i, w in enumerate(wps(2, 4))]
    kids += [b.part(w, 400, guns(i)) for i, w in enumerate(wps(5, 7))]
    kids += [b.part(w, 200, guns(i), False) for i, w in enumerate(wps(8, 10))]
    kids += [b.part(w, 380, guns(i)) for i, w in enumerate(wps(11, 13))]
    kids += [b.part(w, 150, guns(i), False) for i, w in enumerate(wps(14, 16))]
    # WATER holds the hull: the submarine goes under when the fight is over.
    water = b.group("WATER", [b.hull()], True,
                    [{"type": "Animator", "enabled": False, "defaultClip": "dive",
                      "clips": [clip("dive", "", "position", [0, 4.0], [[0, 0, 0], [0, -4, 0]])]}])
    kids += [water, b.coin(250)]
    comp = dict({w: w for w in wps(1, 16)}, WATER="WATER", BOSS_COIN="BOSS_COIN", MISSION_CL=None)
    return b.root(comp, kids)


def boss_crystal():
    b = Boss("BOSS_CRYSTAL")
    shards = [b.part(s, 600, [b.gun("GUN_A", 1.2 + 0.4 * i, 0.8, 170, at=(0, 0.4, -1.0)),
                              b.gun("GUN_B", 1.5 + 0.4 * i, 0.8, 190, at=(0, 0.4, -1.0))])
              for i, s in enumerate(["SHARD_1", "SHARD_2", "SHARD_3"])]
    # SQ_010 turns the shards round the cluster while the fight lasts.
    turn = clip("turn", "", "rotation", [0, 10.0, 20.0], [[0, 0, 0], [0, 180, 0], [0, 360, 0]], True)
    kids = [b.group("SQ_010", shards, True, [{"type": "Animator", "enabled": False, "defaultClip": "turn",
                                              "clips": [turn]}]), b.hull()]
    return b.root({"MISSION_CL": None, "SQ_010": "SQ_010"}, kids)


# ---------------------------------------------------------------- gunships (they hold the rig themselves)
def boss01():
    b = Boss("BOSS01")
    parts = []
    for i, (x, z) in zip((3, 4, 5, 6), ((-3.5, 1.5), (-2.2, 1.5), (2.2, 1.5), (3.5, 1.5))):
        parts.append(b.part_at("OBJ_%d" % i, "obj_%d" % i, "BOSS01_OBJ_%d" % i, (x, 0.5, z), 380, (1.6, 1.6),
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
    b = Boss(name)
    kids = [model("HULL", name + "_HULL"),
            b.part_at("BODY_1", "body_1", name + "_BODY_1", (-body_x, 1.2, 0), 700, (2.0, 2.0), collider=False,
                 guns=[gun("GUN", pos=(0, -0.8, -1.2), interval=0.35, quiet=1.8, burst=0.9, speed=6)]),
            b.part_at("BODY_2", "body_2", name + "_BODY_2", (body_x, 1.2, 0), 700, (2.0, 2.0), active=False,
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
        kids.append(b.part_at(n, ident, name + "_" + n, pos, 260 if first else 320, collider=first, guns=guns, model_yaw=kind))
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
WALKER_LEGS = ("LEG_FR", "LEG_FL", "LEG_BR", "LEG_BL")
WALK = ["01", "02", "03", "04", "11", "22", "33", "44", "111", "222", "333", "444", "555"]
# Each leg runs clear of every other marker: touching one out of turn would apply its row.
WALK_AT = {"01": (0, 0, -1.5), "02": (3.5, 0, 0), "03": (0, 0, 3.0), "04": (-3.5, 0, 0),
           "11": (-4.5, 0, -2.5), "22": (-1.5, 0, -3.5), "33": (3.5, 0, -3.0), "44": (5.5, 0, 0.5),
           "111": (3.0, 1.5, 3.5), "222": (-3.0, 1.5, 3.5), "333": (-3.0, 1.5, -1.5), "444": (3.0, 1.5, -1.5),
           "555": (0.5, 0, 1.0)}
# BOSS_36 never flies, and when its core falls it runs to target555 from wherever it stands: a
# marker met on that run would send it back to its loops. No one place for target555 is clear of
# every other marker from every point of the course above, so its course is a ring round target555:
# the ground loop on the quarters, the side course between them. From any point of either loop the
# way in to the middle meets no other marker, and each leg passes its neighbours over a unit off.
RING = {"01": 0, "02": 90, "03": 180, "04": 270, "11": 315, "22": 225, "33": 135, "44": 45}  # degrees from -z
RING_RADIUS = 4.0


def ring_course():
    at = dict(WALK_AT)
    for key, deg in RING.items():
        a = math.radians(deg)
        at[key] = (round(RING_RADIUS * math.sin(a), 3) + 0.0, 0, round(-RING_RADIUS * math.cos(a), 3) + 0.0)
    at["555"] = (0, 0, 0)
    return at


WALK_SPEED = {"01": 2.6, "02": 2.6, "03": 2.6, "04": 2.6, "11": 3.0, "22": 3.0, "33": 3.0, "44": 3.0,
              "111": 4.0, "222": 4.0, "333": 4.0, "444": 4.0, "555": 3.0}


def walker(name, scale, flies):
    b = Boss(name)
    s = scale
    # The legs swing in diagonal pairs about their hips: a trot when it runs, a shuffle when it turns,
    # a sway when it waits; in flight they are drawn up under the body.
    def legs(period, swing, loop=True):
        out = []
        for leg, phase in (("LEG_FR", 1), ("LEG_BL", 1), ("LEG_FL", -1), ("LEG_BR", -1)):
            a = swing * phase
            out.append(("BODY/" + leg, "rotation", [(0, 0, -a, 0), (period / 2, 0, a, 0), (period, 0, -a, 0)]))
            out.append(("BODY/" + leg, "scale", [(0, 1, 1, 1), (period, 1, 1, 1)]))
        return out
    tucked = [("BODY/" + leg, "scale", [(0, 0.8, 0.45, 0.8), (0.8, 0.8, 0.45, 0.8)]) for leg in WALKER_LEGS] + \
             [("BODY/" + leg, "rotation", [(0, 0, 0, 0), (0.8, 0, 0, 0)]) for leg in WALKER_LEGS]
    gait = clips(("RUN", 0.5, True, [("BODY", "position", [(0, 0, 0, 0), (0.25, 0, 0.15 * s, 0), (0.5, 0, 0, 0)])] +
                  legs(0.5, 22)),
                 ("WAIT", 1.0, True, [("BODY", "position", [(0, 0, 0, 0), (0.5, 0, -0.1 * s, 0), (1.0, 0, 0, 0)])] +
                  legs(1.0, 5)),
                 ("ROTATE", 0.6, False, [("BODY", "position", [(0, 0, 0, 0), (0.3, 0, 0.3 * s, 0), (0.6, 0, 0, 0)])] +
                  legs(0.6, 30, False)),
                 ("FLY", 0.8, True, [("BODY", "position", [(0, 0, 0.3, 0), (0.4, 0, 0.6, 0), (0.8, 0, 0.3, 0)])] + tucked))
    guns = [gun("GUN_%d" % k, yaw=180 + a, pos=(x * s, 0.6 * s, -1.8 * s), interval=0.35, quiet=1.6 + 0.4 * k, burst=0.8,
                speed=6) for k, (x, a) in enumerate(((-1.2, -15), (1.2, 15), (0, 0)))]
    body_kids = [model("HULL", name + "_HULL")] + [model(leg, name + "_" + leg, b.parts_at[leg]) for leg in WALKER_LEGS]
    core = b.part_at("BODY_ENERGY", "core", name + "_BODY_ENERGY", (0, 0.8 * s, 0), 1500 if flies else 1300, (2.4 * s, 2.4 * s))
    comp = {"type": name, "BODY": "#body", "BODY_ENERGY": "#core", "BODY_ENERGY_OBJ": "#core_obj",
            "DAMAGE_BOX": "#damage_box", "WIND": "#wind", "BOSS_COIN": "#boss_coin"}
    if flies:
        body_kids.append({"name": "M_all", "id": "m_all", "children": guns})
        comp["M_all"] = "#m_all"
    else:
        body_kids.extend(guns)
    marks = []
    course_at = WALK_AT if flies else ring_course()
    for key in WALK:
        marks.append(marker("target" + key, "t" + key, course_at[key]))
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
    b = Boss(name)
    pts = train_course()
    marks = [marker("C%02d" % k, "c%02d" % k, p) for k, p in enumerate(pts)]
    slots = {"target%02d" % (i + 1): "#c%02d" % (i % len(pts)) for i in range(28)}
    comp = {"type": name, "BOSS_COIN": "#boss_coin"}
    movers, stop = [], []
    # The train waits in a line running into the first marker, so every car follows the head's path.
    entry = pts[0]
    step = (0.0, 0, 2.1)
    bomb_on = {mover: k for k, mover in zip(bombs, order)}
    for i in range(first, last + 1):
        ident = "mv%d" % i
        at = (entry[0] + step[0] * (i - first + 1), 0, entry[2] + step[2] * (i - first + 1))
        look = ident + "_look"
        seg_guns = []
        if i % 4 == 0:
            seg_guns = [gun("GUN", yaw=0, pos=(0, 0.9, 0), interval=0.5, quiet=3.4 + 0.3 * (i % 5), burst=0.6, speed=5.5,
                            aim=True)]
        is_head = (name == "BOSS_17" and i == 0)
        seg_name = "EP_BG_%d" % i
        node = name + "_" + seg_name
        kids = []
        if name == "BOSS_03_01" and i == 0:
            # the engine at the front cannot fall; it leads and carries the reward
            kids.append({"name": "LOOK", "id": look, "children": [model("CAB", "BOSS_03_01_HEAD", scale=(1.0, 1.1, 0.85))]})
            kids.append(coin("boss_coin"))
        else:
            seg = b.part_at(seg_name, "seg%d" % i, node, (0, 0, 0), head_energy if is_head else energy, (1.8, 2.1),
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
    # the rails it runs on lie on the ground under the course, so it reads as a train from the first look
    track = model("TRACK", name + "_HULL", (0, -0.9, 0))
    return root(name, [comp], [track, {"name": "COURSE", "children": marks}] + movers)


def boss03_01():
    # step k of the finale blows up movers 2(10-k) and 2(10-k)-1: each explosion rides the pair it marks
    return train("BOSS_03_01", 0, 18, range(9, 0, -1), [18, 16, 14, 12, 10, 8, 6, 4, 2], 3.2, 110, 0)


def boss17():
    return train("BOSS_17", 0, 16, range(1, 9), [16, 14, 12, 10, 8, 6, 4, 2], 3.0, 140, 1900)


# ---------------------------------------------------------------- animated and turning bosses
def boss005():
    b = Boss("BOSS_005")
    sweep = lambda path, a, b: (path, "rotation", [(0, 0, 0, 0), (2.5, 0, a, 0), (5, 0, b, 0)])
    anim = clips(("IDLE", 2.0, True, [("HULL", "position", [(0, 0, 0, 0), (1, 0, 0.25, 0), (2, 0, 0, 0)])]),
                 ("ALL_ATT", 5, False, [sweep("GUNS_L", -35, 0), sweep("GUNS_R", 35, 0)]),
                 ("R_TT", 5, False, [sweep("GUNS_R", -40, 0)]),
                 ("L_TT", 5, False, [sweep("GUNS_L", 40, 0)]),
                 ("DEAD", 1.0, False, [("HULL", "position", [(0, 0, 0, 0), (1, 0, -1.5, 0)])]))
    side = lambda n, x: {"name": n, "position": [x, 0.5, -1.2], "children": [
        gun("GUN_%d" % k, yaw=180 + a, pos=(0, 0, 0), interval=0.5, quiet=3.0 + 0.6 * k, burst=0.6, speed=5.5)
        for k, a in enumerate((-25, 25))]}
    kids = [model("HULL", "BOSS_005_HULL"),
            b.part_at("HEAD", "head", "BOSS_005_HEAD", (0, 1.7, 0.4), 2000, (2.4, 2.2),
                 guns=[gun("GUN_%d" % k, yaw=180 + a, pos=(0, -1.0, -1.2), interval=0.35, quiet=3.0 + 0.5 * k, burst=0.7,
                           speed=6) for k, a in enumerate((-12, 12))]),
            side("GUNS_L", -2.2), side("GUNS_R", 2.2),
            fx("BOM1", "bom1", pos=(-1.2, 1, 0)), fx("BOM2", "bom2", pos=(1.2, 1, 0)), fx("BOM3", "bom3", pos=(0, 1.5, 0.5))]
    comp = {"type": "BOSS_005", "HEAD": "#head", "BOM1": "#bom1", "BOM2": "#bom2", "BOM3": "#bom3", "SECOND": False}
    return root("BOSS_005", [{"type": "Animator", "clips": anim, "defaultClip": "IDLE"}, comp], kids)


def boss009():
    b = Boss("BOSS_009")
    sweep = lambda path, a: (path, "rotation", [(0, 0, 0, 0), (3, 0, a, 0), (6, 0, 0, 0)])
    anim = clips(("BOSS_009_IDLE", 1.0, False, [("HULL", "position", [(0, 0, 0, 0), (0.5, 0, 0.3, 0), (1, 0, 0, 0)])]),
                 ("BOSS_009_ALL", 6, False, [sweep("GUNS_L", -35), sweep("GUNS_R", 35)]),
                 ("BOSS_009_ATT1", 6, False, [sweep("GUNS_L", 40)]),
                 ("BOSS_009_ATT2", 1, False, [("HULL", "position", [(0, 0, 0, 0), (0.5, 0, 0, -0.6), (1, 0, 0, 0)])]),
                 ("BOSS_009_ATT1_R", 6, False, [sweep("GUNS_R", -40)]),
                 ("BOSS_009_DEAD", 1.5, False, [("HULL", "position", [(0, 0, 0, 0), (1.5, 0, -2, 0)])]))
    side = lambda n, x: {"name": n, "position": [x, 0.5, -1.4], "children": [
        gun("GUN_%d" % k, yaw=180 + a, pos=(0, 0, 0), interval=0.5, quiet=3.0 + 0.6 * k, burst=0.6, speed=5.5)
        for k, a in enumerate((-20, 20))]}
    queen_anim = clips(("RUN", 3.0, False, [("", "position", [(0, 3.2, 0, 0), (3, 12, 0, 6)])]))
    kids = [model("HULL", "BOSS_009_HULL"),
            b.part_at("HEAD", "head", "BOSS_009_HEAD", (0, 2.0, 0.5), 2000, (2.6, 2.4), active=False,
                 guns=[gun("GUN_%d" % k, yaw=180 + a, pos=(0, -1.0, -1.3), interval=0.35, quiet=3.0 + 0.5 * k, burst=0.7,
                           speed=6) for k, a in enumerate((-12, 12))]),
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
    b = Boss("BOSS_042")
    anim = clips(("BOSS_042_END", 1.0, False, [("HULL", "rotation", [(0, 0, 0, 0), (1, 0, 0, 6)])]),
                 ("BOSS_042_END2", 2.0, False, [("HULL", "position", [(0, 0, 0, 0), (2, 0, -1.5, 0)])]))
    kids = [{"name": "HULL", "id": "hull", "components": [{"type": "Renderer", "model": "bosses", "modelNode": "BOSS_042_HULL"}]},
            b.part_at("BODY_ENERGY", "core1", "BOSS_042_BODY_ENERGY", (-2.4, 0.8, 0), 1000, (2.2, 2.2),
                 guns=[gun("GUN_%d" % k, yaw=180 + a, pos=(0, -0.4, -1.2), interval=0.4, quiet=1.8 + 0.4 * k, burst=0.8,
                           speed=6) for k, a in enumerate((-15, 15))]),
            b.part_at("BODY_ENERGY2", "core2", "BOSS_042_BODY_ENERGY2", (2.4, 0.8, 0), 1000, (2.2, 2.2),
                 guns=[gun("GUN_%d" % k, yaw=180 + a, pos=(0, -0.4, -1.2), interval=0.4, quiet=2.0 + 0.4 * k, burst=0.8,
                           speed=6) for k, a in enumerate((-15, 15))]),
            {"name": "FINAL_END", "id": "final_end", "active": False,
             "components": [{"type": "Collider", "size": [1, 1, 1]}, {"type": "FINAL_END"}]}]
    comp = {"type": "BOSS_042", "BODY_ENERGY": "#core1", "BODY_ENERGY2": "#core2", "ANI": "#boss", "EP_BODY_EMI_1": "#hull",
            "FINAL_END": "#final_end"}
    return root("BOSS_042", [{"type": "Animator", "clips": anim}, comp], kids)


def boss_moon():
    b = Boss("BOSS_MOON")
    turn = lambda name, a: (name, 5, False, [("GUNS", "rotation", [(0, 0, 0, 0), (2.5, 0, a, 0), (5, 0, 0, 0)])])
    anim = clips(turn("MOON_ATT1", 40), turn("MOON_ATT2", -40), turn("MOON_ATT3", 80), turn("MOON_ATT4", -80),
                 ("MOON_IDLE", 5, False, [("BASE", "position", [(0, 0, 0, 0), (2.5, 0, 0.4, 0), (5, 0, 0, 0)])]))
    ring = {"name": "GUNS", "position": [0, -2.5, 0], "children": [
        gun("GUN_%d" % k, yaw=180 + a, pos=(3.2 * math.sin(math.radians(180 + a)), 0, 3.2 * math.cos(math.radians(180 + a))),
            interval=0.45, quiet=1.6 + 0.3 * k, burst=0.8, speed=5.5) for k, a in enumerate((-40, -15, 15, 40))]}
    body = b.part_at("BODY", "moon_body", "BOSS_MOON_BODY", (0, 3.0, 0), 2600, (5.0, 5.0), guns=[ring])
    body["components"].append({"type": "Animator", "clips": anim})
    kids = [model("HULL", "BOSS_MOON_HULL"), body, coin("boss_coin"),
            fx("BOM_2", "bom_2", pos=(-1.5, 1, 0)), fx("BOM_3", "bom_3", pos=(1.5, 1.5, 0))]
    comp = {"type": "BOSS_MOON", "BOSS_COIN": "#boss_coin", "BOM_2": "#bom_2", "BOM_3": "#bom_3", "animator": "#moon_body"}
    return root("BOSS_MOON", [comp], kids)


def boss06():
    b = Boss("BOSS_06")
    kids = [model("HULL", "BOSS_06_HULL")]
    comp = {"type": "BOSS_06", "FX": "#fx", "ALL0": "#all0", "BOM": "#bom", "COIN": "#coin_rain", "BOSS_COIN": "#boss_coin"}
    for i, a in ((1, 180), (2, 300), (3, 60)):
        x, z = 2.6 * math.sin(math.radians(a)), 2.6 * math.cos(math.radians(a))
        kids.append(b.part_at("WP%d" % i, "wp%d" % i, "BOSS_06_WP%d" % i, (round(x, 3), 0.6, round(z, 3)), 360,
                         guns=[gun("GUN", pos=(0, 0.35, -0.6), interval=0.4, quiet=2.0 + 0.4 * i, burst=0.7, speed=6)],
                         counter="#boss"))
        comp["WP%d" % i] = "#wp%d" % i
    # the arms: each turns over about its length when its first part falls, showing the weapon beneath
    for i, a in ((1, 135), (2, 180), (3, 225)):
        arm = {"name": "ALL%d" % i, "id": "all%d" % i, "position": [0, 0.2, 0], "rotation": [0, a, 0],
               "children": [model("ARM", "BOSS_06_ALL%d" % i),
                            b.part_at("SOLO_WP_%d" % i, "solo%d" % i, "BOSS_06_SOLO_WP_%d" % i, (0, 0.5, 3.0), 300,
                                 guns=[gun("GUN", yaw=0, pos=(0, 0.35, 0.6), interval=0.45, quiet=2.2, burst=0.7, speed=6)],
                                 counter="#boss"),
                            b.part_at("ALL_WP_%d" % i, "allwp%d" % i, "BOSS_06_ALL_WP_%d" % i, (0, -0.5, 2.0), 260,
                                 active=False, counter="#boss",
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
        pods.append(b.part_at("POD_%d" % k, "pod%d" % k, "BOSS_06_POD_%d" % k, (round(x, 3), 0.2, round(z, 3)), 50,
                         (1.3, 1.3), guns=guns, counter="#boss"))
    kids.append({"name": "ALL0", "id": "all0", "active": False, "children": pods})
    kids += [fx("FX", "fx", "EXPLOSION_LARGE"), fx("BOM", "bom"), coin("coin_rain", 40, (0, 0, -1.5)), coin("boss_coin")]
    return root("BOSS_06", [comp], kids)


def boss08():
    b = Boss("BOSS_08")
    anim = clips(("ATT2", 1.5, False, [("LAST_BODY_ENERGY", "position", [(0, 0, -20, 0), (1.5, 0, 1.0, 0)])]))
    half = lambda n, x: {"name": n, "id": n.lower(), "position": [x, 0, 0],
                         "children": [model("SHELL", "BOSS_08_" + n),
                                      gun("GUN", pos=(0, 0.4, -3.0), interval=0.5, quiet=2.2, burst=0.8, speed=5.5)]}
    kids = [half("L_PART", -1.0), half("R_PART", 1.0),
            b.part_at("BODY_ENERGY", "core", "BOSS_08_BODY_ENERGY", (0, 0.4, 0), 1100, (2.4, 2.4),
                 guns=[gun("GUN_%d" % k, yaw=180 + a, pos=(0, 0, -1.2), interval=0.4, quiet=2.4 + 0.4 * k, burst=0.7,
                           speed=6) for k, a in enumerate((-20, 0, 20))]),
            # the last core waits under the ground until the shell's last attack lifts it
            b.part_at("LAST_BODY_ENERGY", "last_core", "BOSS_08_LAST_BODY_ENERGY", (0, -20, 0), 1300, (2.4, 2.4), height=PART_HEIGHT),
            {"name": "MAIN_RAZER", "id": "razer", "active": False, "position": [0, 2.2, 0],
             "children": [model("EMITTER", "BOSS_08_SHELL"),
                          gun("BEAM", pos=(0, 0, -1), interval=0.12, quiet=4.0, burst=0.8, speed=9, aim=True)]},
            coin("boss_coin")]
    comp = {"type": "BOSS_08", "animator": "#boss", "EP_SPEED": 0.5, "L_PART": "#l_part", "R_PART": "#r_part",
            "MAIN_RAZER": "#razer", "BODY_ENERGY": "#core", "LAST_BODY_ENERGY": "#last_core", "BOSS_COIN": "#boss_coin"}
    return root("BOSS_08", [{"type": "Animator", "clips": anim}, comp], kids)


def king01():
    b = Boss("KING_01")
    anim = clips(("KING_MOON_1", 2, False, [("CROWN", "position", [(0, 0, 0, 0), (2, 0, 1.5, 0)])]),
                 ("ST_31_SQ_2_King", 2, False, [("CROWN", "position", [(0, 0, 1.5, 0), (2, 0, -2, 0)])]))
    body_anim = clips(("ATT1", 1, False, [("", "position", [(0, 0, 0, 0), (0.5, 0, 0.4, 0), (1, 0, 0, 0)])]),
                      ("SIT", 1, False, [("", "position", [(0, 0, 0, 0), (1, 0, -0.6, 0)])]))
    faces = []
    comp = {"type": "KING_01", "animator": "#boss", "animator_BODY": "#body", "BODY": "#body", "ROTATE_BODY": "#spinner",
            "MAP": "#map"}
    # The turn rule reads the body's yaw in the world, so nothing above the body is turned: the
    # first face is laid out on the player's side (-z) and each later one a quarter turn further
    # round, where the body's next quarter turn in the negative direction brings it.
    for face in range(4):
        a = 180.0 + 90.0 * face
        for k in range(3):
            n = face * 3 + k + 1
            x = math.sin(math.radians(a)) * 3.6 + math.cos(math.radians(a)) * (k - 1) * 1.6
            z = math.cos(math.radians(a)) * 3.6 - math.sin(math.radians(a)) * (k - 1) * 1.6
            faces.append(b.part_at("wp%d" % n, "wp%d" % n, "KING_01_wp%d" % n, (round(x, 3), 0.4, round(z, 3)), 300,
                              active=False, model_yaw=(a + 180) % 360,
                              guns=[gun("GUN", yaw=a % 360, pos=(0, 0.35, -0.6), interval=0.45, quiet=1.8 + 0.4 * k,
                                        burst=0.8, speed=6)]))
            comp["wp%d" % n] = "#wp%d" % n
    # the core's spinner: four guns that start to sweep the field once the core is shown
    spinner = {"name": "SPINNER", "id": "spinner", "position": [0, 0.5, 0],
               "components": [{"type": "ROTATE", "SPEED": 45, "enabled": False}],
               "children": [gun("GUN_%d" % k, yaw=90 * k + 45, pos=(0, 0, 0), interval=0.45, quiet=1.6, burst=0.9, speed=5)
                            for k in range(4)]}
    faces.append(b.part_at("wp13", "wp13", "KING_01_wp13", (0, 0.9, 0), 1400, (2.4, 2.4), active=False, model_yaw=180,
                           guns=[spinner]))
    comp["wp13"] = "#wp13"
    kids = [model("TABLE", "KING_01_HULL", yaw=180),
            {"name": "BODY", "id": "body", "components": [{"type": "Animator", "clips": body_anim}], "children": faces},
            {"name": "CROWN", "position": [0, 0, 0]},
            {"name": "MAP", "id": "map", "position": [0, -1.2, 0],
             "components": [{"type": "Animator", "enabled": False, "defaultClip": "OPEN",
                             "clips": clips(("OPEN", 2, False, [("", "position", [(0, 0, -1.2, 0), (2, 0, -4, 0)])]))}]}]
    return root("KING_01", [{"type": "Animator", "clips": anim}, comp], kids)


# Every boss, in the order the files are written.
BUILDERS = [boss_004, boss_019, boss_022, boss_023, boss_026, boss_028, boss_032, boss_033, boss_034, boss_039,
            boss_07, boss_11, boss_30, boss_43, boss_49, boss_99, boss_crystal,
            boss01, boss02, boss031, lambda: walker("BOSS_23", 1.0, True), lambda: walker("BOSS_36", 0.75, False),
            boss03_01, boss17, boss005, boss009, boss042, boss_moon, boss06, boss08, king01]
# The explosion and wreck templates the gunships copy at their body in the finale.
FX_TEMPLATES = {
    "BOSS_BOM_FX": {"name": "BOSS_BOM_FX", "components": [{"type": "FX_PLAY", "effect": "EXPLOSION_BOSS_FINALE"},
                                                          {"type": "DESTROY", "DESTROY_COUNT": 2}]},
    "BOSS_WRECK_FX": {"name": "BOSS_WRECK_FX", "components": [{"type": "FX_PLAY", "effect": "EXPLOSION_LARGE"},
                                                              {"type": "DESTROY", "DESTROY_COUNT": 2}]},
}


# ---------------------------------------------------------------- variants
# A boss met again later in the campaign is a variant of the first: its own template, built from
# the first's, in its own hull colours (tools/models/bosses.py, VARIANTS), its parts tougher and its
# guns' quiet phases shorter. variant: (energy against the first's, quiet phases against the first's,
# fields set on the boss's component).
VARIANTS = {
    "BOSS_010_B": (2.0, 1.4, {}),
    "BOSS_019_B": (2.05, 0.8, {}),
    "BOSS_004_B": (1.4, 1.1, {}),
    "BOSS_004_C": (3.75, 0.8, {}),
    "BOSS_005_B": (1.5, 1.3, {"SECOND": True}),
    "BOSS_022_B": (1.6, 1.8, {}),
    "BOSS_026_B": (2.95, 0.8, {}),
    "BOSS_009_B": (1.4, 1.0, {"SECOND": True}),
    "BOSS_023_B": (0.95, 0.9, {}),
    "BOSS_042_B": (1.6, 0.8, {}),
    "BOSS_033_B": (2.55, 0.8, {}),
    "BOSS_039_B": (1.6, 0.9, {}),
    "BOSS_17_B": (1.55, 0.8, {}),
    "BOSS_06_B": (2.35, 0.8, {}),
    "BOSs_99_B": (12.5, 1.0, {}),
}


def variant(name, first):
    base, _ = TINTED[name]
    energy, quiet, fields = VARIANTS[name]
    t = json.loads(json.dumps(first))
    t["name"] = name

    def walk(o):
        for c in o.get("components", []):
            node = c.get("modelNode", "")
            if c["type"] == "Renderer" and c.get("model") == "bosses" and (node == base or node.startswith(base + "_")):
                c["modelNode"] = name + node[len(base):]
            elif c["type"] == "EP_ENERGY":
                c["EP_ENEGY"] = round(c["EP_ENEGY"] * energy)
            elif c["type"] == "EP_MISSLE_0":
                c["PATEN_WAIT_1"] = round(c["PATEN_WAIT_1"] * quiet, 2)
            elif c["type"] == base:
                c.update(fields)
        for ch in o.get("children", []):
            walk(ch)
    walk(t)
    return t


# ---------------------------------------------------------------- arenas
# The boss alone, or a companion (no fight of its own) beside a boss that ends the fight: (boss, offset).
ARENAS_OF = {"BOSS_034": [("BOSS_034", [0, 0, 7]), ("BOSS_033", [0, 0, 0])],
             "BOSS_07": [("BOSS_07", [0, 0, 5]), ("BOSS_11", [0, 0, -2])]}
# Bosses that hold the rig on their own start need no rig hold in their arena.
HOLD_THEMSELVES = {"BOSS01", "BOSS_02", "BOSS_031"}
# Bosses that hand over no stage clear: companions, and the mid-stage ones after which the rig flies on.
NO_CLEAR = {"BOSS_034", "BOSS_07", "BOSS_028", "KING_01"}
# Bosses with a harder variant, fought in an arena of its own.
SECOND = ("BOSS_005", "BOSS_009")
SPAWN_Z = 36.0  # the "SP_BOSS" spawner, met by the rig's "EP_START" volume 23 units ahead of the rig
HOLD_Z = SPAWN_Z + 4.75  # the rig hold
BOSS_AHEAD = 12.25  # the boss stands this far ahead of the rig where it stops
# A stage's furniture (rig, planes, managers, clear panel, HUD) and ground, at their defaults.
FURNITURE = [{"template": "STAGE_BASE", "unpack": True}, {"template": "GROUND_FIELDS", "unpack": True}]


def arena_name(boss, variant=None):
    return "BOSS_ARENA_" + boss.replace("BOSS_", "", 1).replace("BOSs_", "", 1) + ("_SECOND" if variant else "")


def arena(boss, variant=None, kind=None):
    """The arena of a boss template; kind is its component when the template is a variant."""
    placed = ARENAS_OF.get(boss, [(boss, [0, 0, 0])])
    # a gunship stops the rig where it wakes; the others are stopped by the hold
    rig_stops = SPAWN_Z - 23.0 if boss in HOLD_THEMSELVES else HOLD_Z - 23.0
    holder = {"name": "BOSS_HOLDER", "children": []}
    objects = json.loads(json.dumps(FURNITURE)) + [holder]
    for i, (name, at) in enumerate(placed):
        block = {"template": name, "name": name, "id": "boss%d" % i, "active": False,
                 "position": [at[0], at[1], round(rig_stops + BOSS_AHEAD + at[2], 3)]}
        if (kind or name) not in NO_CLEAR:
            block["components"] = [dict({"type": kind or name, "MISSION_CL": "/MISSION_CLEAR"}, **(variant or {}))]
        holder["children"].append(block)
        objects.append({"template": "SPAWNER", "name": "SP_BOSS" if i == 0 else "SP_BOSS_%d" % i,
                        "position": [0, 0, SPAWN_Z], "components": [{"type": "EP_CTRL", "EP": "#boss%d" % i}]})
    if (kind or boss) not in HOLD_THEMSELVES:
        objects.append({"template": "BOSS_ARENA", "name": "ARENA", "position": [0, 0, HOLD_Z]})
    return {"name": arena_name(boss, variant), "objects": objects}


def write(path, obj):
    with open(path, "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


def main():
    if set(VARIANTS) != set(TINTED):
        raise SystemExit("variants without both a tint and a tuning: %s" % sorted(set(VARIANTS) ^ set(TINTED)))
    built = {}
    for build in BUILDERS:
        t = build()
        built[t["name"]] = t
        write(os.path.join(TEMPLATES, t["name"] + ".json"), t)
        a = arena(t["name"])
        write(os.path.join(ARENAS, a["name"] + ".json"), a)
        if t["name"] in SECOND:
            a = arena(t["name"], {"SECOND": True})
            write(os.path.join(ARENAS, a["name"] + ".json"), a)
    for name in sorted(VARIANTS):
        base = TINTED[name][0]
        if base not in built:  # a hand-made boss (BOSS_010): its own file is the first meeting
            with open(os.path.join(TEMPLATES, base + ".json")) as f:
                built[base] = json.load(f)
        write(os.path.join(TEMPLATES, name + ".json"), variant(name, built[base]))
        a = arena(name, kind=base)
        write(os.path.join(ARENAS, a["name"] + ".json"), a)
    for name, data in FX_TEMPLATES.items():
        write(os.path.join(TEMPLATES, name + ".json"), data)


if __name__ == "__main__":
    main()
