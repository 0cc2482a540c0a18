#!/usr/bin/env python3
"""Writes one showcase scene per stage theme, THEME_FIELDS ... THEME_NIGHT:
the stage camera's view of the theme's ground tiles and kit, its fog, light
and sky, and a few planes and enemies for scale. For the screenshot gallery;
nothing in play loads them. From the repository root:
    python3 tools/scenes/theme_scenes.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SCENES = os.path.join(ROOT, "assets", "scenes")

# fog colour (also the sky's horizon), sky zenith, sun colour, hemisphere sky / ground, fog start / end
LIGHT = {
    "fields": ((0.75, 0.85, 0.93, 1), (0.33, 0.55, 0.88, 1), (0.8, 0.74, 0.62, 1), (0.46, 0.52, 0.62, 1), (0.28, 0.3, 0.2, 1), 24, 50),
    "desert": ((0.94, 0.87, 0.72, 1), (0.45, 0.62, 0.86, 1), (0.9, 0.78, 0.6, 1), (0.52, 0.52, 0.55, 1), (0.4, 0.32, 0.2, 1), 22, 48),
    "snow": ((0.86, 0.91, 0.95, 1), (0.5, 0.64, 0.84, 1), (0.72, 0.74, 0.78, 1), (0.55, 0.6, 0.7, 1), (0.42, 0.45, 0.5, 1), 18, 42),
    "sea": ((0.75, 0.9, 0.95, 1), (0.25, 0.55, 0.85, 1), (0.82, 0.76, 0.64, 1), (0.45, 0.55, 0.65, 1), (0.15, 0.3, 0.35, 1), 26, 55),
    "city": ((0.78, 0.82, 0.86, 1), (0.38, 0.52, 0.75, 1), (0.76, 0.72, 0.66, 1), (0.45, 0.5, 0.58, 1), (0.3, 0.3, 0.3, 1), 22, 48),
    "fortress": ((0.56, 0.54, 0.53, 1), (0.32, 0.34, 0.42, 1), (0.66, 0.58, 0.5, 1), (0.36, 0.38, 0.44, 1), (0.22, 0.2, 0.18, 1), 16, 40),
    "night": ((0.08, 0.11, 0.2, 1), (0.02, 0.03, 0.1, 1), (0.25, 0.3, 0.45, 1), (0.16, 0.2, 0.34, 1), (0.06, 0.06, 0.1, 1), 18, 44),
}
# Where the kit's props stand for show, by kit name, beside the flight path (x, z, yaw).
SHOW = [(-6.5, 1.0, 20), (6.0, 4.0, -30), (-8.5, 9.0, 0), (8.5, 12.0, 45), (-5.0, 15.0, 10), (5.5, 18.5, 0),
        (-9.0, 21.0, -20), (9.0, 23.0, 15)]
KIT = {
    "fields": ["TREE_ROUND", "BARN", "HAY", "FENCE", "ROCK", "TREE", "HOUSE", "HAY"],
    "desert": ["CACTUS", "DUNE", "CRATES", "ROCK", "TREE", "HOUSE", "CACTUS", "DUNE"],
    "snow": ["TREE", "ICE", "HOUSE", "ROCK", "FENCE", "TREE", "ICE", "TREE"],
    "sea": ["ISLAND", "BOAT", "PIER", "ROCK", "ISLAND", "TREE", "BOAT", "HOUSE"],
    "city": ["TOWER", "CAR", "SHOP", "LAMP", "TAXI", "HOUSE", "LAMP", "TOWER"],
    "fortress": ["WALL", "HOUSE", "GATE", "CRATES", "ROCK", "WALL", "TREE", "HOUSE"],
    "night": ["TOWER", "LAMP", "CAR", "HOUSE", "LAMP", "TREE", "TOWER", "ROCK"],
}
# Flying and ground enemies seen in each theme, with their positions.
ENEMIES = {
    "fields": [("enemies", "EP_FIGHTER", (-2.5, 0, 15)), ("enemies", "EP_FIGHTER", (2.5, 0, 15)), ("enemies", "EP_TANK", (4.0, -1, 9))],
    "desert": [("enemies", "EP_BOMBER", (0, 0, 15)), ("enemies", "EP_TANK", (-4.0, -1, 10)), ("enemies", "EP_TURRET", (4.5, -0.7, 13)),
               ("enemies", "EP_ROCKET_TRUCK", (-3.5, -1, 17))],
    "snow": [("enemies", "EP_WALKER", (-3.5, 0.1, 12)), ("enemies", "EP_FIGHTER", (2.5, 0, 16)), ("enemies", "EP_BUNKER", (4.0, -1, 8))],
    "sea": [("enemies", "EP_BOAT", (-3.5, -0.8, 11)), ("enemies", "EP_GUNSHIP", (2.0, 0.5, 15)), ("enemies", "EP_BOAT", (4.5, -0.8, 7))],
    "city": [("enemies", "EP_GUNSHIP", (-2.0, 0.5, 14)), ("enemies", "EP_TURRET", (3.5, -0.7, 10)), ("enemies", "EP_FIGHTER", (2.5, 0, 17)),
             ("enemies", "EP_DRONE", (-1.0, 0.3, 8.5)), ("enemies", "EP_DRONE", (0.6, 0.3, 9.5))],
    "fortress": [("enemies", "EP_BUNKER", (-3.5, -1, 9)), ("enemies", "EP_TURRET", (3.5, -0.7, 12)), ("enemies", "EP_TRAIN_HEAD", (0, -0.5, 17))],
    "night": [("enemies", "EP_CRYSTAL", (0, 0.5, 14)), ("enemies", "EP_FIGHTER", (-2.5, 0, 16)), ("enemies", "EP_FIGHTER", (2.5, 0, 16)),
              ("enemies", "EP_LASER_TOWER", (-4.5, -0.7, 9))],
}


def model(name, file, node, pos, yaw=0, shadow=0):
    r = {"type": "Renderer", "model": file, "modelNode": node}
    if shadow:
        r["shadow"] = shadow
    o = {"name": name, "position": list(pos), "components": [r]}
    if yaw:
        o["rotation"] = [0, yaw, 0]
    return o


def scene(theme):
    fog, zenith, sun, sky, ground, start, end = LIGHT[theme]
    upper = theme.upper()
    kit = "scenery_" + theme
    objects = [
        {"name": "TimeManager", "components": [{
            "type": "TimeManager", "isFogOnOff": True, "RkFogColor": list(fog), "RkFogModeEnum": 0,
            "LinearStart": start, "LinearEnd": end, "SunColor": list(sun), "AmbientSky": list(sky),
            "AmbientGround": list(ground), "isSkyOnOff": True, "SkyZenith": list(zenith), "SkyHorizon": list(fog)}]},
        {"name": "CAMERA_ARM", "position": [0, 22, -2], "rotation": [70, 0, 0], "children": [
            {"name": "Main Camera", "components": [{"type": "Camera", "fieldOfView": 60, "nearClip": 0.3, "farClip": 120,
                                                    "background": list(fog)}]}]},
    ]
    for i, z in enumerate((4.0, 28.05)):
        objects.append(model("TILE_%d" % i, kit, "%s_TILE_%s" % (upper, "AB"[i]), (0, -1, z)))
    for i, ((x, z, yaw), prop) in enumerate(zip(SHOW, KIT[theme])):
        objects.append(model("PROP_%d_%s" % (i, prop), kit, "%s_%s" % (upper, prop), (x, -1, z), yaw))
    objects.append(model("PLAYER_PLANE", "planes", "PP01", (0, 0.1, 1.5), shadow=1.4))
    objects.append(model("WING_PLANE", "planes", "MINI_PP01", (-1.7, 0.1, 0.6), shadow=0.7))
    for i, (file, node, pos) in enumerate(ENEMIES[theme]):
        flying = pos[1] >= 0
        objects.append(model("ENEMY_%d" % i, file, node, pos, yaw=180 if flying else 0, shadow=1.0 if flying else 0))
    return {"name": "THEME_" + upper, "objects": objects}


def main():
    for theme in LIGHT:
        doc = scene(theme)
        with open(os.path.join(SCENES, doc["name"] + ".json"), "w", encoding="utf-8") as f:
            f.write(json.dumps(doc, indent=1) + "\n")
        print(doc["name"])


if __name__ == "__main__":
    main()
