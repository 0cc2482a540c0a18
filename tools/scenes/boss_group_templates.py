#!/usr/bin/env python3
"""Writes the boss templates whose fight is a chain of part groups,
assets/templates/BOSS_*.json, and one small arena per boss for the tests,
tests/assets/scenes/BOSS_ARENA_*.json.

A boss template is the boss root with its component, its parts (collider,
EP_ENERGY, EP_RED, the part's model node, its explosion and guns), its hull,
finale explosions, coin reward and alarm. Parts stand where the model script
puts their nodes (tools/models/bosses.py), so models and colliders agree.
The stage-clear object lives in the stage: a stage sets the boss's
MISSION_CL when it places the template (docs/stages.md, "Bosses").

An arena is stage 1's furniture (rig, planes, managers, panels, ground) with
the boss placed the way a stage places it: under BOSS_HOLDER, woken by the
SP_BOSS spawner, the rig held by the ARENA volume. From the repository root:
    python3 tools/scenes/boss_group_templates.py
"""
import copy
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools"))
from models.bosses import BOSSES, HULL_AT  # noqa: E402

TEMPLATES = os.path.join(ROOT, "assets", "templates")
ARENAS = os.path.join(ROOT, "tests", "assets", "scenes")
STAGE_1 = os.path.join(ROOT, "assets", "scenes", "A_STAGE_1.json")

# Player shots fly at y = 0: a part's collider reaches down to it whatever the part's height.
COLLIDER = {"turret": (1.6, 1.4, 1.6), "cannon": (1.5, 1.2, 1.5), "pod": (1.3, 1.0, 1.2), "core": (2.2, 1.4, 2.2),
            "core_big": (3.0, 1.6, 2.4), "arm": (1.2, 1.0, 3.6), "segment": (2.0, 1.4, 2.8)}


# Part energies are written per boss below and then scaled, so that the stage autopilot in a
# mid-level plane takes one to two minutes over the fight (tests/bosses/boss_group_templates_test.cpp).
QUIET = 1.6
ENDURANCE = {"BOSS_004": 3.0, "BOSS_019": 4.5, "BOSS_022": 2.4, "BOSS_023": 6.0, "BOSS_026": 3.3, "BOSS_028": 5.0,
             "BOSS_032": 7.5, "BOSS_033": 7.5, "BOSS_039": 6.0, "BOSS_11": 9.0, "BOSS_30": 3.9, "BOSS_43": 5.0,
             "BOSS_49": 3.0, "BOSs_99": 4.0, "BOSS_CRYSTAL": 4.0}


def layout(boss):
    return {name: (kind, at) for name, kind, at in BOSSES[boss][1]}


class Boss:
    """One template under construction: ids are unique within its file."""

    def __init__(self, name):
        self.name = name
        self.scale = ENDURANCE.get(name, 1.0)
        self.parts = layout(name)
        self.ids = {"boss"}

    def ref(self, obj_name):
        ident = obj_name.lower()
        self.ids.add(ident)
        return ident

    def gun(self, label, wait1, wait2=0.6, yaw=180.0, damage=8, speed=6.5, interval=0.28, at=(0, 0.35, -0.6)):
        # Quiet phases long enough that the bursts of a whole boss leave lanes to fly through.
        return {"name": label, "position": list(at), "rotation": [0, yaw, 0],
                "components": [{"type": "EP_MISSLE_0", "missle": "$EP_SHOT", "missle_DAMAGE": damage,
                                "missle_SPEED": speed, "Shotinterval": interval,
                                "PATEN_WAIT_1": round(wait1 * QUIET, 2),
                                "PATEN_WAIT_2": wait2}]}

    def part(self, name, energy, guns=(), active=True, extra=(), coin=None):
        """A destructible part at its model node's place; guns are gun() blocks; a coin() block
        given here is the part's own drop, released when it falls."""
        kind, at = self.parts[name]
        sx, sy, sz = COLLIDER[kind]
        ident = self.ref(name)
        y = at[1]
        collider = {"type": "Collider", "size": [sx, round(sy + y, 4), sz], "center": [0, round(-y / 2, 4), 0]}
        obj = {"name": name, "id": ident, "tag": "ENEMY_PLANE", "position": list(at),
               "components": [collider,
                              {"type": "EP_ENERGY", "monster": "#%s_model" % ident, "EP_ENEGY": round(energy * self.scale), "DAMAGE": 0,
                               "bob": "#%s_bob" % ident, "DESTROY_NO": True},
                              {"type": "EP_RED", "EPE": "#" + ident}] + list(extra),
               "children": [{"name": "MODEL", "id": ident + "_model",
                             "children": [{"name": "MESH", "components": [
                                 {"type": "Renderer", "model": "bosses", "modelNode": "%s_%s" % (self.name, name)}]}]},
                            {"name": "BOB", "id": ident + "_bob", "active": False,
                             "components": [{"type": "FX_PLAY", "effect": "EXPLOSION_BOSS_PART"},
                                            {"type": "DESTROY", "DESTROY_COUNT": 1.2}]}] + list(guns)
               + ([coin] if coin else [])}
        if coin:
            obj["components"][1]["Coin"] = "#boss_coin"
        if not active:
            obj["active"] = False
        return obj

    def hull(self, name="HULL", components=(), children=()):
        return {"name": name, "id": self.ref(name), "position": list(HULL_AT.get(self.name, (0, 0, 0))),
                "components": list(components),
                "children": [{"name": "DECK", "components": [
                    {"type": "Renderer", "model": "bosses", "modelNode": self.name + "_HULL", "shadow": 5.0}]}]
                + list(children)}

    def group(self, name, children, active=False, components=(), at=(0, 0, 0)):
        obj = {"name": name, "id": self.ref(name), "position": list(at), "components": list(components),
               "children": list(children)}
        if not active:
            obj["active"] = False
        return obj

    def blast(self, name, effect="EXPLOSION_BOSS_FINALE", at=(0, 0, 0)):
        return {"name": name, "id": self.ref(name), "active": False, "position": list(at),
                "components": [{"type": "FX_PLAY", "effect": effect}]}

    def coin(self, value=150):
        return {"name": "BOSS_COIN", "id": self.ref("BOSS_COIN"), "active": False,
                "components": [{"type": "Collider", "shape": 1, "radius": 2.6},
                               {"type": "COIN_CTRL", "DOWNSPEED": 2.5, "enemyMoveSpeed": 7, "Destroy_TIME": 9},
                               {"type": "FX_TWINKLE", "effect": "COIN_SPARKLE", "interval": 0.3}],
                "children": [{"name": "PICKUP", "tag": "COIN",
                              "components": [{"type": "Collider", "shape": 1, "radius": 0.6},
                                             {"type": "COIN", "COIN_PLUS": value}],
                              "children": [{"name": "DISC", "components": [
                                  {"type": "Renderer", "model": "items", "modelNode": "COIN"}]}]}]}

    def escort(self, name, x, z, energy, wait1):
        """A small armed drone riding beside the boss."""
        ident = self.ref(name)
        return {"name": name, "id": ident, "tag": "ENEMY_PLANE", "position": [x, 0, z],
                "components": [{"type": "Collider", "size": [1.8, 0.8, 1.6]},
                               {"type": "EP_ENERGY", "monster": "#%s_model" % ident, "EP_ENEGY": round(energy * self.scale),
                                "bob": "#%s_bob" % ident, "DESTROY_NO": True},
                               {"type": "EP_RED", "EPE": "#" + ident}],
                "children": [{"name": "MODEL", "id": ident + "_model", "rotation": [0, 180, 0],
                              "children": [{"name": "MESH", "components": [
                                  {"type": "Renderer", "model": "enemies", "modelNode": "EP_FIGHTER", "shadow": 1.0}]}]},
                             {"name": "BOB", "id": ident + "_bob", "active": False,
                              "components": [{"type": "FX_PLAY", "effect": "EXPLOSION_SMALL"},
                                             {"type": "DESTROY", "DESTROY_COUNT": 1.2}]},
                             self.gun("GUN", wait1, 0.5, at=(0, 0, -0.8))]}

    def root(self, component, children, extra_components=()):
        fields = {k: ("#" + v.lower() if isinstance(v, str) and v.lower() in self.ids else v)
                  for k, v in component.items()}
        for k, v in fields.items():
            if isinstance(v, str) and v.startswith("#") and v[1:] not in self.ids:
                raise SystemExit("%s: %s points at no object of the template" % (self.name, k))
        # Active as a template; the stage's block keeps it asleep until its spawner wakes it.
        return {"name": self.name, "id": "boss",
                "components": [dict(type=self.name, **fields), {"type": "AOUDIO_PUBLIC_PLAY_2"}]
                + list(extra_components),
                "children": children}


def clip(name, path, prop, times, values, loop=False):
    return {"name": name, "length": times[-1], "loop": loop,
            "tracks": [{"path": path, "property": prop, "keys": [[t] + list(v) for t, v in zip(times, values)]}]}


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


# ---------------------------------------------------------------- the bosses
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


BUILDERS = [boss_004, boss_019, boss_022, boss_023, boss_026, boss_028, boss_032, boss_033, boss_034, boss_039,
            boss_07, boss_11, boss_30, boss_43, boss_49, boss_99, boss_crystal]

# Arenas: the boss alone, or a companion beside a boss that ends the fight.
ARENAS_OF = {"BOSS_034": [("BOSS_034", [0, 0, 7]), ("BOSS_033", [0, 0, 0])],
             "BOSS_07": [("BOSS_07", [0, 0, 5]), ("BOSS_11", [0, 0, -2])]}
# Objects of stage 1 that are not its furniture.
NOT_FURNITURE = ("WAVE_", "SP_WAVE_", "BOSS_HOLDER", "SP_BOSS", "ARENA")


def arena(boss, furniture):
    # As in stage 1: the spawner wakes the boss 6 units behind it; the rig is held 4.75 units later,
    # with the boss 12.25 units ahead of the rig.
    placed = ARENAS_OF.get(boss, [(boss, [0, 0, 0])])
    holder = {"name": "BOSS_HOLDER", "children": []}
    for i, (name, at) in enumerate(placed):
        block = {"template": name, "name": name, "id": "boss%d" % i, "active": False,
                 "position": [at[0], at[1], 18 + at[2]]}
        if name not in ("BOSS_034", "BOSS_07", "BOSS_028"):
            block["components"] = [{"type": name, "MISSION_CL": "#mission_clear"}]
        holder["children"].append(block)
    objects = copy.deepcopy(furniture) + [holder]
    for i in range(len(placed)):
        objects.append({"name": "SP_BOSS" if i == 0 else "SP_BOSS_%d" % i, "position": [0, 0, 24],
                        "components": [{"type": "Collider", "size": [30, 4, 0.5]},
                                       {"type": "EP_CTRL", "EP": "#boss%d" % i}]})
    objects.append({"name": "ARENA", "position": [0, 0, 28.75],
                    "components": [{"type": "Collider", "size": [30, 4, 0.5]},
                                   {"type": "EP_HIDE_TRUE", "ALL": "#arena_hold"}],
                    "children": [{"name": "BOSS_STOP", "id": "arena_hold", "active": False,
                                  "components": [{"type": "BOSS_STOP"}]}]})
    return {"name": "BOSS_ARENA_" + boss.replace("BOSS_", "").replace("BOSs_", ""), "objects": objects}


def write(path, obj):
    with open(path, "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


def main():
    with open(STAGE_1) as f:
        stage = json.load(f)
    furniture = [o for o in stage["objects"] if not str(o.get("name", "")).startswith(NOT_FURNITURE)]
    for o in furniture:  # the per-stage tables and briefings are not needed to fight one boss
        for c in o.get("components", []):
            if c["type"] == "EP_LV_MANAGER":
                for k in [k for k in c if k not in ("type", "COIN_SCORE_TXT")]:
                    del c[k]
    for build in BUILDERS:
        t = build()
        write(os.path.join(TEMPLATES, t["name"] + ".json"), t)
        a = arena(t["name"], furniture)
        write(os.path.join(ARENAS, a["name"] + ".json"), a)
        print(t["name"], "->", a["name"])


if __name__ == "__main__":
    main()
