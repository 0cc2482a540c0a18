#!/usr/bin/env python3
"""Dresses stage 1 and the plane and shot templates in the models of assets/models.

Each rule finds a group of primitive shapes (a parent whose visual children
are plain renderers) and turns its first shape into one model renderer,
dropping the other shapes of the group. Only those visual leaves change:
names, colliders, components and every other object stay as they are.
Safe to rerun: a group already dressed no longer matches. From the
repository root:
    python3 tools/scenes/stage_models.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ASSETS = os.path.join(ROOT, "assets")


def boss_part(path):
    # .../BOSS_010/WP3/MODEL -> BOSS_010_WP3; .../BOSS_010/HULL -> BOSS_010_HULL
    names = [p for p in path if p != "MODEL"]
    return "%s_%s" % (names[-2], names[-1])


def tile(path, children):
    tree = next((c for c in children if c.get("name") == "TREE_0"), None)
    return "FIELDS_TILE_A" if tree and tree["position"][0] < 0 else "FIELDS_TILE_B"


def plane(path, children):
    return path[0]  # the template's file name: PP01, MINI_PP02, ...


# keep: (child name, its material) that becomes the model; drop: the group's other shapes.
# node: a node name, or a function of the path (names from the root) and the group's children.
# The model is built around the group's origin, so the kept shape's own placement goes;
# pivot "own" keeps its position (a ground tile keeps its height).
RULES = [
    dict(keep=("Hull", "StgEnemyBody"), drop=["Wing", "Nose"], model="enemies", node="EP_FIGHTER", shadow=1.0),
    dict(keep=("HULL", "StgTank"), drop=["TRACK_L", "TRACK_R"], model="enemies", node="EP_TANK_HULL"),
    dict(keep=("DOME", "StgTank"), drop=["BARREL"], model="enemies", node="EP_TANK_TURRET"),
    dict(keep=("BASE", "StgBunker"), drop=["TOP"], model="enemies", node="EP_BUNKER"),
    dict(keep=("RING", "StgTurret"), drop=[], model="enemies", node="EP_BUNKER_RING"),
    dict(keep=("DISC", "StgCoin"), drop=[], model="items", node="COIN"),
    dict(keep=("CORE", "StgPowItem"), drop=[], model="items", node="POW_ITEM"),
    dict(keep=("CORE", "StgLifeItem"), drop=[], model="items", node="LIFE_ITEM"),
    dict(keep=("BASE", "StgBossHull"), drop=["DOME", "BARREL"], model="bosses", node=lambda p, c: boss_part(p)),
    dict(keep=("CORE", "StgBossCore"), drop=["RING"], model="bosses", node=lambda p, c: boss_part(p)),
    dict(keep=("DECK", "StgBossHull"), drop=["TOWER_L", "TOWER_R", "HATCH"], model="bosses",
         node=lambda p, c: boss_part(p)),
    dict(keep=("GROUND", None), drop=["ROAD", "TREE_0", "TREE_1", "TREE_2", "TREE_3", "HOUSE"],
         model="scenery_fields", node=tile, pivot="own"),
    dict(keep=("Fuselage", None), drop=["Nose", "Wings", "Tailplane", "Fin", "Canopy", "Engine"], model="planes",
         node=plane, shadow=1.4),
    dict(keep=("Body", None), drop=["Wings", "Glow"], model="planes", node=plane, shadow=0.7),
    dict(keep=("SHOT", "StgPlayerShot"), drop=[], model="items", node="PP_SHOT"),
    dict(keep=("SHOT", "StgWingShot"), drop=[], model="items", node="MINI_SHOT"),
    dict(keep=("BALL", "StgEnemyShot"), drop=[], model="items", node="EP_SHOT"),
]


def renderer(o):
    comps = o.get("components", [])
    if o.get("children") or len(comps) != 1 or comps[0].get("type") != "Renderer":
        return None
    return comps[0]


def dress(o, path, counts):
    kids = o.get("children", [])
    for rule in RULES:
        name, material = rule["keep"]
        keep = next((k for k in kids if k.get("name") == name and renderer(k)), None)
        if keep is None or "model" in renderer(keep) or (material and renderer(keep).get("material") != material):
            continue
        node = rule["node"](path + [o.get("name", "")], kids) if callable(rule["node"]) else rule["node"]
        r = {"type": "Renderer", "model": rule["model"], "modelNode": node}
        if rule.get("shadow"):
            r["shadow"] = rule["shadow"]
        keep["components"] = [r]
        for key in ("rotation", "scale") + (() if rule.get("pivot") == "own" else ("position",)):
            keep.pop(key, None)
        o["children"] = [k for k in kids if k is keep or not (k.get("name") in rule["drop"] and renderer(k))]
        counts[node] = counts.get(node, 0) + 1
        break
    for k in o.get("children", []):
        dress(k, path + [o.get("name", "")], counts)


def rewrite(rel, root_name=None):
    path = os.path.join(ASSETS, rel)
    text = open(path, encoding="utf-8").read()
    doc = json.loads(text)
    indent = next((i for i in (1, 2, 4) if json.dumps(doc, indent=i, ensure_ascii=False) + "\n" == text), 1)
    counts = {}
    if "objects" in doc:
        for o in doc["objects"]:
            dress(o, [], counts)
    else:
        dress(doc, [root_name] if root_name else [], counts)  # a plane's model is named by its file
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(doc, indent=indent, ensure_ascii=False) + "\n")
    print("%-28s %s" % (rel, ", ".join("%s x%d" % kv for kv in sorted(counts.items())) or "nothing to dress"))


def main():
    rewrite(os.path.join("scenes", "A_STAGE_1.json"))
    for name in ("PP01", "PP02", "MINI_PP01", "MINI_PP02", "PP_SHOT_01", "MINI_SHOT_01", "EP_SHOT"):
        rewrite(os.path.join("templates", name + ".json"), root_name=name)


if __name__ == "__main__":
    main()
