#!/usr/bin/env python3
"""Writes the waves of stages 2 to 42: every group template a stage places and
the spawner that wakes it, between the furniture and the boss. The rest of a
stage file (its furniture, ground, scenery, clouds, mid-stage and end bosses)
is kept as it stands; this script rewrites only the objects named WAVE_* and
SP_WAVE_*. From the repository root:
    python3 tools/scenes/stage_waves.py          (every stage)
    python3 tools/scenes/stage_waves.py 7 8      (the stages named)
The output is the same on every run.

Each chapter has its roster (CHAPTERS): the groups its stages draw from, its
signature groups (placed in every stage of the chapter, more often than the
rest) and the stage that is its set piece. A stage flies an air group every few
seconds and keeps a ground group under the rig most of the time, so the screen
holds enemies or their shots through the whole flight; gaps shrink as the
campaign goes on. tools/stage-report measures what this gives.
"""
import collections
import json
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import campaign  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SCENES = os.path.join(ROOT, "assets", "scenes")

AIR = {"SWEEP_2", "DIVE_3", "LINE_5", "POW_SWEEP_2", "LIFE_SWEEP_2", "ZIGZAG_3", "CROSS_4", "VEE_5", "LOOP_4",
       "SIDE_SWEEP_3", "PINCER_4", "STAIRS_4", "RISE_3", "SPIRAL_3", "WALL_6", "BOMBER_PAIR", "BOMBER_ESCORT",
       "GUNSHIP_HOVER", "GUNSHIP_PAIR", "DRONE_DIVE_4", "DRONE_RAIN_6", "DRONE_FAN_5"}
# Where a ground group stands before its spawner (bunkers rise from the ground a little further on).
GROUND_LEAD = {"BUNKERS_4": 6, "BUNKER_PAIR_2": 6}
# Groups that can be turned round without meaning something else (mirror x).
NO_MIRROR = {"LINE_5", "VEE_5", "WALL_6", "PINCER_4", "CROSS_4", "DRONE_RAIN_6", "DRONE_FAN_5", "SPINNER_1",
             "TANK_WEDGE_5", "TURRET_PAIR_2", "FLAK_NEST_3", "BOMBER_PAIR", "GUNSHIP_PAIR", "BOMBER_ESCORT"}

# theme: (air groups, ground groups, signature groups)
CHAPTERS = {
    "fields": (["SWEEP_2", "DIVE_3", "LINE_5", "ZIGZAG_3", "VEE_5", "LOOP_4", "CROSS_4", "DRONE_DIVE_4"],
               ["TANKS_3", "TANK_COLUMN_4", "TANK_WEDGE_5", "TURRET_PAIR_2"],
               ["TANK_WEDGE_5", "ZIGZAG_3"]),
    "desert": (["DIVE_3", "SIDE_SWEEP_3", "STAIRS_4", "LOOP_4", "BOMBER_PAIR", "DRONE_FAN_5", "SWEEP_2"],
               ["ROCKET_TRUCKS_2", "ARMOUR_MIX_3", "TANKS_3", "TURRETS_5", "BUNKER_PAIR_2"],
               ["ROCKET_TRUCKS_2", "ARMOUR_MIX_3"]),
    "snow": (["SPIRAL_3", "PINCER_4", "DIVE_3", "VEE_5", "CROSS_4", "DRONE_DIVE_4", "BOMBER_PAIR"],
             ["WALKERS_2", "BUNKERS_4", "BUNKER_PAIR_2", "TRAIN_3", "LASER_GATE_2"],
             ["WALKERS_2", "BUNKER_PAIR_2"]),
    "sea": (["RISE_3", "WALL_6", "GUNSHIP_HOVER", "BOMBER_ESCORT", "SIDE_SWEEP_3", "DRONE_RAIN_6", "ZIGZAG_3"],
            ["BOATS_3", "MISSILE_BOATS_2", "TURRET_PAIR_2"],
            ["MISSILE_BOATS_2", "GUNSHIP_HOVER"]),
    "city": (["GUNSHIP_PAIR", "DRONE_RAIN_6", "STAIRS_4", "LOOP_4", "CROSS_4", "RISE_3", "GUNSHIP_HOVER", "LINE_5"],
             ["TURRETS_5", "TURRET_PAIR_2", "FLAK_NEST_3", "ARMOUR_MIX_3"],
             ["FLAK_NEST_3", "DRONE_RAIN_6"]),
    "fortress": (["PINCER_4", "BOMBER_ESCORT", "WALL_6", "SPIRAL_3", "DRONE_FAN_5", "GUNSHIP_HOVER", "ZIGZAG_3"],
                 ["TRAIN_3", "BUNKERS_4", "LASER_GATE_2", "ROCKET_TRUCKS_2", "WALKERS_2", "TANK_COLUMN_4"],
                 ["TRAIN_3", "LASER_GATE_2"]),
    "night": (["DRONE_DIVE_4", "DRONE_FAN_5", "SPIRAL_3", "BOMBER_ESCORT", "GUNSHIP_PAIR", "RISE_3", "WALL_6", "VEE_5"],
              ["SPINNERS_2", "SPINNER_1", "LASER_GATE_2", "FLAK_NEST_3", "MISSILE_BOATS_2"],
              ["SPINNER_1", "LASER_GATE_2"]),
}
# A stage's own set piece: groups it places more of than its chapter's others, as its briefing says.
SET_PIECE = {
    4: ["TANK_COLUMN_4"], 6: ["BOMBER_PAIR", "BOMBER_ESCORT"], 9: ["ROCKET_TRUCKS_2"], 14: ["WALKERS_2"],
    15: ["BUNKERS_4"], 17: ["TRAIN_3"], 20: ["BOATS_3", "MISSILE_BOATS_2"], 22: ["GUNSHIP_HOVER", "GUNSHIP_PAIR"],
    26: ["TURRETS_5"], 27: ["WALL_6", "STAIRS_4"], 33: ["TRAIN_3"], 38: ["LASER_GATE_2"], 39: ["SPINNERS_2"],
    40: ["BOMBER_ESCORT", "GUNSHIP_PAIR", "WALL_6"],
}
# Stages whose groups fall faster than their chapter's others (tools/stage-report measured them thinner):
# their air groups come closer together.
DENSER = {12: 0.82, 14: 0.82, 15: 0.85, 17: 0.82, 20: 0.82, 21: 0.85, 23: 0.85, 25: 0.85}


TEMPLATES = os.path.join(ROOT, "assets", "templates")
LAUNCHERS = ("EP_MISSLE_0", "EP_MISSLE_0_HIDE")
_expanded = {}


def expand(block):
    """An object block with its template's contents merged in: {name, comps {type: fields}, children}."""
    if "template" in block:
        with open(os.path.join(TEMPLATES, block["template"] + ".json"), encoding="utf-8") as f:
            base = expand(json.load(f))
    else:
        base = {"name": block.get("name", ""), "comps": {}, "children": []}
    out = {"name": block.get("name", base["name"]), "comps": {t: dict(v) for t, v in base["comps"].items()},
           "children": list(base["children"])}
    for c in block.get("components", []):
        out["comps"].setdefault(c["type"], {}).update({k: v for k, v in c.items() if k != "type"})
    out["children"] += [expand(c) for c in block.get("children", [])]
    for path, fields in block.get("set", {}).items():
        *names, kind = path.split("/")
        o = out
        for name in names:
            o = next(c for c in o["children"] if c["name"] == name)
        o["comps"] = dict(o["comps"])
        o["comps"][kind] = dict(o["comps"].get(kind, {}), **fields)
    return out


def bodies(tree, prefix=""):
    """(set path, energy) of every enemy body in an expanded group."""
    if "EP_ENERGY" in tree["comps"] and tree["comps"]["EP_ENERGY"].get("EP_ENEGY"):
        yield prefix + "EP_ENERGY", tree["comps"]["EP_ENERGY"]["EP_ENEGY"]
    for c in tree["children"]:
        yield from bodies(c, prefix + c["name"] + "/")


def launchers(tree, prefix=""):
    """(set path, quiet phase, damage) of every launcher in an expanded group."""
    for kind in LAUNCHERS:
        if kind in tree["comps"]:
            fields = tree["comps"][kind]
            yield prefix + kind, fields.get("PATEN_WAIT_1", 0.0), fields.get("missle_DAMAGE")
    for c in tree["children"]:
        yield from launchers(c, prefix + c["name"] + "/")


def calm_set(group, calm, hit=1.0, tough=1.0):
    """The block's "set" that lengthens every launcher's quiet phase of a group by the factor calm,
    multiplies its shots' damage by hit and its enemies' energy by tough."""
    if group not in _expanded:
        tree = expand({"template": group})
        _expanded[group] = ([(p[:-len(k) - 1] if "/" in p else "", k, w, d) for p, w, d in launchers(tree)
                             for k in LAUNCHERS if p.endswith(k)], list(bodies(tree)))
    guns, energies = _expanded[group]
    out = {}
    if tough != 1:
        for path, energy in energies:
            if energy <= LIGHT:
                out[path] = {"EP_ENEGY": round(energy * tough)}
    for path, kind, wait, damage in guns:
        fields = {}
        if wait > 0 and calm != 1:
            fields["PATEN_WAIT_1"] = round(wait * calm, 2)
        if damage and hit != 1:
            fields["missle_DAMAGE"] = round(damage * hit, 1)
        if fields:
            out[(path + "/" if path else "") + kind] = fields
    return out


LIGHT = 60  # written energy of the light kinds (fighters, drones)


def tough_of(n):
    """Light enemies tougher than written: they stay on screen a while against a plane with the levels a player
    has bought by then, rather than falling the moment they show. The heavy kinds are tough enough as written."""
    return 2.0


def hit_of(n):
    """The last stages' shots hit harder than written: the final battle hardest."""
    return {40: 1.4, 41: 1.6, 42: 2.2}.get(n, 1.0)


def calm_of(n):
    """How much longer than written the guns of stage n stay quiet: a gentle start, the written pace by stage
    32, and shorter pauses than written in the last stages, which a pilot who never dodges should not clear."""
    if n <= 32:
        return round(3.5 - 2.5 * (n - 2) / 30.0, 2)
    return round(1.0 - 0.15 * max(0, n - 38) / 4.0, 2)


FLYERS = ("EP_FIGHTER", "POW_FIGHTER", "LIFE_FIGHTER", "EP_BOMBER", "EP_GUNSHIP")


def _load(name):
    with open(os.path.join(TEMPLATES, name + ".json"), encoding="utf-8") as f:
        return json.load(f)


def flight_seconds(group):
    """How long the slowest member of a flying group takes over its path, from its start to its last
    waypoint (off the screen), or None for a group without path followers."""
    doc = _load(group)
    frame = next((c for c in doc.get("children", []) if c.get("name") == "FRAME"), None)
    if frame is None:
        return None
    at = {w["id"]: w["position"] for w in frame.get("children", [])}
    longest = 0.0
    for m in doc["children"]:
        if m.get("template") not in FLYERS:
            continue
        kind = next(c for c in _load(m["template"])["components"] if c["type"] == "EP_003")
        own = next(c for c in m.get("components", []) if c["type"] == "EP_003")
        leg = dict(kind, **own)
        pos, t = m["position"], 0.0
        for i in range(1, 6):
            target = at[leg["target0%d" % i][1:]]
            t += ((target[0] - pos[0]) ** 2 + (target[2] - pos[2]) ** 2) ** 0.5 / max(0.1, leg["target0%d_SPEED" % i])
            pos = target
        longest = max(longest, t)
    return longest


def theme_of(n):
    for first, last, theme in campaign.THEMES:
        if first <= n <= last:
            return theme
    raise ValueError("stage %d has no theme" % n)


def pick(rng, pool, last, weights):
    """A group from the pool, not the one placed just before."""
    choices = [g for g in pool if g != last] or pool
    return rng.choices(choices, [weights.get(g, 1.0) for g in choices])[0]


def item_waves(n, rng):
    """Air wave number -> the power or life pair flown there: power early (the stage is played at the level
    it gives), life in the middle; later stages, longer and harder, bring more of both."""
    powers = 2 + (n >= 10) + (n >= 29)
    lives = 1 + (n >= 24) + (n >= 37)
    at = {rng.randint(1, 2): "POW_SWEEP_2", rng.randint(4, 5): "POW_SWEEP_2", rng.randint(7, 9): "LIFE_SWEEP_2"}
    extra = ["POW_SWEEP_2"] * (powers - 2) + ["LIFE_SWEEP_2"] * (lives - 1)
    for i, item in enumerate(sorted(extra)):
        at[12 + 4 * i + rng.randint(0, 1)] = item
    return at


def waves(n, flight_start, flight_end, ground_end, speed, holds, salt=0):
    """The wave blocks of stage n: spawners from flight_start to flight_end (z), ground groups up to ground_end
    (so the rig has passed them when it is held for the boss), none inside a hold."""
    theme = theme_of(n)
    air, ground, signature = CHAPTERS[theme]
    rng = random.Random(1000 + n + 7919 * salt)
    chapter_step = (n - 1) % 6  # 0 .. 5 within the chapter
    weights = {g: 2.5 for g in signature}
    for g in SET_PIECE.get(n, []):
        weights[g] = 5.0
        if g in AIR and g not in air:
            air = air + [g]
        if g not in AIR and g not in ground:
            ground = ground + [g]
    # Each stage leaves out one of its chapter's air and ground groups (never a signature or set piece), so
    # stages next to each other do not fly the same mix.
    keep = set(signature) | set(SET_PIECE.get(n, []))
    air = [g for i, g in enumerate(air) if g in keep or (i + n) % 3 != 0]
    ground = [g for i, g in enumerate(ground) if g in keep or len(ground) < 4 or i % 4 != chapter_step % 4]
    # Seconds between air groups and between ground groups: wider in the first stages, closer later on.
    f = (n - 2) / 40.0
    air_gap, ground_gap = (1.85 + 0.55 * f) * DENSER.get(n, 1.0), 5.0 - 1.0 * f
    out, k = [], 0
    last_air = last_ground = None
    items = item_waves(n, rng)
    air_count = 0
    z, next_ground = flight_start, flight_start + speed * rng.uniform(0.5, 2.0)
    while z <= flight_end:
        if any(a <= z <= b for a, b in holds):
            z += speed * air_gap
            continue
        blocks = []
        air_count += 1
        item = items.get(air_count)
        g = item or pick(rng, air, last_air, weights)
        last_air = g
        blocks.append((g, z))
        # A power or life pair flies alone for a while: the item is the point of that wave.
        if item:
            next_ground = max(next_ground, z + speed * air_gap * 2)
        if next_ground <= z and z <= ground_end:
            gg = pick(rng, ground, last_ground, weights)
            last_ground = gg
            blocks.append((gg, z + speed * 0.6))
            next_ground = z + speed * ground_gap * rng.uniform(0.85, 1.15)
        for g, sz in blocks:
            k += 1
            name = "WAVE_%02d" % k
            lead = 24 if g in AIR else GROUND_LEAD.get(g, 4)
            x = rng.choice((-1.0, 0, 1.0)) if g in AIR else rng.choice((-1.0, -0.5, 0, 0.5, 1.0))
            o = {"template": g, "name": name, "id": name, "active": False}
            if g not in NO_MIRROR and rng.random() < 0.5:
                o["mirror"] = "x"
            o["position"] = [x, 0, round(sz - lead, 2)]
            calm = calm_set(g, calm_of(n), hit_of(n), tough_of(n))
            if calm:
                o["set"] = calm
            # A flying group keeps pace with the rig after its members have gone, its waypoints with it: it is
            # switched off once the slowest member is surely off the screen, so its colliders leave the step.
            flight = flight_seconds(g) if g in AIR else None
            if flight:
                o["components"] = [{"type": "DESTROY", "DESTROY_COUNT": round(flight * 1.3 + 3, 1)}]
            sp = {"template": "SPAWNER", "name": "SP_" + name, "position": [0, 0, round(sz, 2)],
                  "components": [dict({"type": "EP_CTRL", "EP": "#" + name}, **({} if g in AIR else {"Shotrate": 0.1}))]}
            out += [o, sp]
        z += speed * air_gap * rng.uniform(0.85, 1.15) * (1.8 if item else 1.0)
    # The heralds: drones that dive past as the boss comes into view, gone before the fight starts in earnest,
    # so the approach is no empty stretch.
    k += 1
    name = "WAVE_%02d" % k
    herald = {"template": "DRONE_DIVE_4", "name": name, "id": name, "active": False,
              "position": [0, 0, round(flight_end + HERALD - 24, 2)]}
    calm = calm_set("DRONE_DIVE_4", 1.0, 1.0, tough_of(n))
    if calm:
        herald["set"] = calm
    out += [herald, {"template": "SPAWNER", "name": "SP_" + name, "position": [0, 0, round(flight_end + HERALD, 2)],
                     "components": [{"type": "EP_CTRL", "EP": "#" + name}]}]
    return out


HERALD = 6  # the heralds' spawner, beyond the last air group's


def placements(blocks):
    """What two stages share, counted as tools/stage-report counts it: group, side and lane."""
    return collections.Counter((o["template"], o.get("mirror", ""), round(o["position"][0]))
                               for o in blocks if o["name"].startswith("WAVE_"))


def shared(a, b):
    return sum((a & b).values()) / max(1, min(sum(a.values()), sum(b.values())))


def dump(doc):
    """One object a line, in timeline order."""
    lines = ",\n".join("  " + json.dumps(o, ensure_ascii=False) for o in doc["objects"])
    return '{\n "name": %s,\n "objects": [\n%s\n ]\n}\n' % (json.dumps(doc["name"]), lines)


def rewrite(n, before):
    """Rewrites stage n's waves; before: the placements of stage n - 1 (or None). Returns this stage's."""
    path = os.path.join(SCENES, "A_STAGE_%d.json" % n)
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    objects = doc["objects"]
    speed = objects[0]["set"]["MAIN_CTRL/MAIN_CTRL"]["Speed"]
    by_name = {o.get("name"): o for o in objects}
    boss_z = by_name["SP_BOSS"]["position"][2]
    holds = []
    if "SP_MID_BOSS" in by_name:  # no waves while the rig is held for the mid-stage fight, nor just after it
        z = by_name["SP_MID_BOSS"]["position"][2]
        holds.append((z - 3, z + 6))
    first = next(i for i, o in enumerate(objects) if o.get("name", "").startswith(("WAVE_", "SP_WAVE_")))
    kept = [o for o in objects if not o.get("name", "").startswith(("WAVE_", "SP_WAVE_"))]
    # A layout that shares more than half its placements with the stage before is drawn again.
    for salt in range(20):
        new = waves(n, 24.5, boss_z - 11, boss_z - 18, speed, holds, salt)
        if before is None or shared(before, placements(new)) <= 0.5:
            break
    else:
        raise SystemExit("A_STAGE_%d: no layout differs enough from the stage before" % n)
    # The file reads as its timeline: a mid-stage boss's holder, spawner and hold go between the waves where
    # its spawner stands.
    middle = [o for o in kept[first:] if o.get("name", "").startswith("MID_") or o.get("name") == "SP_MID_BOSS"]
    rest = [o for o in kept[first:] if o not in middle]
    if middle:
        mid_z = by_name["SP_MID_BOSS"]["position"][2]
        at = next((i for i in range(1, len(new), 2) if new[i]["position"][2] > mid_z), len(new)) - 1
        new = new[:at] + middle + new[at:]
    doc["objects"] = kept[:first] + new + rest
    with open(path, "w", encoding="utf-8") as f:
        f.write(dump(doc))
    print("A_STAGE_%d: %d waves" % (n, len(new) // 2))
    return placements(new)


def main(argv):
    stages = [int(a) for a in argv] or range(2, campaign.STAGES + 1)
    before = None
    for n in stages:
        if before is None and n > 2:  # the stage before, as it stands
            with open(os.path.join(SCENES, "A_STAGE_%d.json" % (n - 1)), encoding="utf-8") as f:
                before = placements([o for o in json.load(f)["objects"] if "template" in o])
        before = rewrite(n, before)


if __name__ == "__main__":
    main(sys.argv[1:])
