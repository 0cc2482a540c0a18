#!/usr/bin/env python3
"""Writes the enemy kinds beyond the first five and the group templates the
stages place, assets/templates/<NAME>.json. This script is their source: edit
it and rerun it (from anywhere). The first kinds and groups (EP_FIGHTER,
EP_TANK, EP_BUNKER, EP_TURRET, EP_BOAT, SWEEP_2 ... BOATS_3) are written by
hand and only placed here.

A flying group keeps pace with the rig (EP_003_ASS) and holds its path frame
"FRAME"; its members fly five waypoints each, the last one off screen. Group
coordinates: x -5 .. 5 is the screen's width, z 21.5 its top edge and about 2
its bottom edge, once the group's spawner has met the rig's "EP_START" (the
group stands 24 units before its spawner). A ground group stands 4 units
before its spawner and lets the rig fly over it.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
TEMPLATES = os.path.join(ROOT, "assets", "templates")


def renderer(node, shadow=0):
    r = {"type": "Renderer", "model": "enemies", "modelNode": node}
    if shadow:
        r["shadow"] = shadow
    return r


def gun(name, pos=(0, 0, 0), yaw=0, damage=6, speed=6, interval=0.35, wait1=1.6, wait2=1.0, shot="$EP_SHOT"):
    """A launcher object; yaw 0 fires along the parent's +z."""
    return {"name": name, "position": list(pos), "rotation": [0, yaw, 0],
            "components": [{"type": "EP_MISSLE_0", "missle": shot, "missle_DAMAGE": damage, "missle_SPEED": speed,
                            "Shotinterval": interval, "PATEN_WAIT_1": wait1, "PATEN_WAIT_2": wait2}]}


def loot(coin):
    return [{"template": "EP_BOB", "active": False, "id": "bob"},
            {"template": "EP_COIN", "active": False, "set": {"PICKUP/COIN": {"COIN_PLUS": coin}}, "id": "coin"}]


# ---------------------------------------------------------------- enemy kinds

def bomber():
    """Slow and tough; drops a fan of three shots down the screen in long bursts."""
    return {"name": "EP_BOMBER", "tag": "ENEMY_PLANE", "components": [
        {"type": "Collider", "size": [2.6, 1.2, 2.0]},
        {"type": "EP_003", "LOOAT": True, "LOOAT_EP": "#body", "target01_SPEED": 3.0, "target02_SPEED": 1.0,
         "target03_SPEED": 0.8, "target04_SPEED": 1.2, "target05_SPEED": 3.0},
        {"type": "EP_ENERGY", "monster": "#body", "EP_ENEGY": 170, "DAMAGE": 14, "bob": "#bob", "Coin": "#coin"},
        {"type": "FX_TWINKLE", "effect": "ENGINE_TRAIL", "interval": 0.08}],
        "children": [
            {"name": "BODY", "id": "body", "children": [{"name": "Hull", "components": [renderer("EP_BOMBER", 1.6)]}]},
            *loot(30),
            {"name": "GUNS", "position": [0, 0.2, -0.4], "rotation": [0, 180, 0], "children": [
                gun("GUN_L", (-0.5, 0, 0), -18, 5, 5, 0.5, 2.2, 1.2),
                gun("GUN_C", (0, 0, 0), 0, 5, 5, 0.5, 2.2, 1.2),
                gun("GUN_R", (0.5, 0, 0), 18, 5, 5, 0.5, 2.2, 1.2)]}]}


def gunship():
    """Hovers on its path with a turning rotor; its chin gun follows the player and fires short bursts."""
    return {"name": "EP_GUNSHIP", "tag": "ENEMY_PLANE", "components": [
        {"type": "Collider", "size": [2.0, 1.2, 2.6]},
        {"type": "EP_003", "LOOAT": False, "target01_SPEED": 5.0, "target02_SPEED": 0.7,
         "target03_SPEED": 0.7, "target04_SPEED": 0.7, "target05_SPEED": 4.0},
        {"type": "EP_ENERGY", "monster": "#body", "EP_ENEGY": 140, "DAMAGE": 12, "bob": "#bob", "Coin": "#coin"}],
        "children": [
            {"name": "BODY", "id": "body", "rotation": [0, 180, 0], "children": [
                {"name": "Hull", "components": [renderer("EP_GUNSHIP", 1.4)]},
                {"name": "ROTOR", "position": [0, 0.42, 0.1], "components": [{"type": "ROTATE", "SPEED": 720}],
                 "children": [{"name": "BLADES", "components": [renderer("EP_GUNSHIP_ROTOR")]}]}]},
            *loot(26),
            {"name": "CHIN", "position": [0, 0.1, -0.9], "rotation": [0, 180, 0],
             "components": [{"type": "EP_LOOKAT", "speed": 0.12}],
             "children": [gun("GUN", (0, 0, 0), 0, 5, 6.5, 0.22, 1.8, 0.7)]}]}


def walker():
    """A two-legged gun that paces back and forth; its cannon points at the rig (LOOKAT1) and fires pairs."""
    return {"name": "EP_WALKER", "components": [{"type": "EP_002", "OBJ_1": "#body", "OBJ_2": "#gun", "EP_SPEED": 0.6}],
            "children": [{"name": "BODY", "id": "body", "tag": "ENEMY_PLANE", "position": [0, 0.3, 0], "components": [
                {"type": "Animator"}, {"type": "Collider", "size": [1.6, 1.6, 1.4]},
                {"type": "EP_ENERGY", "monster": "#body", "EP_ENEGY": 130, "DAMAGE": 0, "bob": "#bob", "Coin": "#coin"}],
                "children": [
                    {"name": "HULL", "components": [renderer("EP_WALKER")]},
                    {"name": "LEG_L", "position": [-0.6, 0, 0], "components": [{"type": "ROTATE_WAIT", "SPEED": 40, "X": True, "Y": False, "WAIT_1": 0.45}],
                     "children": [{"name": "FOOT", "components": [renderer("EP_WALKER_LEG_L")]}]},
                    {"name": "LEG_R", "position": [0.6, 0, 0], "components": [{"type": "ROTATE_WAIT", "SPEED": -40, "X": True, "Y": False, "WAIT_1": 0.45}],
                     "children": [{"name": "FOOT", "components": [renderer("EP_WALKER_LEG_R")]}]},
                    {"name": "GUN", "id": "gun", "position": [0, 0.45, 0.3], "components": [{"type": "LOOKAT1"}],
                     "children": [gun("MUZZLE_L", (-0.15, 0, 0), 180, 6, 6, 0.3, 2.0, 0.7),
                                  gun("MUZZLE_R", (0.15, 0, 0), 180, 6, 6, 0.3, 2.0, 0.7)]},
                    *loot(24)]}]}


def train_car(name, node, x_guns, energy, coin):
    car = {"name": name, "tag": "ENEMY_PLANE", "components": [
        {"type": "Collider", "size": [1.5, 1.2, 2.6]},
        {"type": "EP_ENERGY", "monster": "#" + name.lower(), "EP_ENEGY": energy, "DAMAGE": 0,
         "bob": "#" + name.lower() + "_bob", "Coin": "#" + name.lower() + "_coin"}],
        "id": name.lower(),
        "children": [{"name": "SHELL", "components": [renderer(node)]},
                     {"template": "EP_BOB", "active": False, "id": name.lower() + "_bob"},
                     {"template": "EP_COIN", "active": False, "set": {"PICKUP/COIN": {"COIN_PLUS": coin}}, "id": name.lower() + "_coin"}]}
    if x_guns:
        car["children"].append({"name": "TURRET", "position": [0, 0.8, 0], "components": [{"type": "LOOKAT1"}],
                                "children": [gun("GUN", (0, 0, 0), 0, 6, 6, 0.35, 1.8, 0.9)]})
    return car


def train():
    """An armoured train on the line down the screen: an engine and two gun cars, each shot down on its own;
    it runs toward the player a little faster than the rig flies."""
    head = train_car("HEAD", "EP_TRAIN_HEAD", False, 150, 30)
    head["rotation"] = [0, 180, 0]
    cars = [head, train_car("CAR_1", "EP_TRAIN_CAR", True, 110, 20), train_car("CAR_2", "EP_TRAIN_CAR", True, 110, 20)]
    for i, c in enumerate(cars):
        c["position"] = [0, 0, 3.0 * i]
    return {"name": "EP_TRAIN", "components": [{"type": "Movement", "movementVector": [0, 0, -0.9]}], "children": cars}


def rocket():
    """A homing rocket: it turns toward the player as it flies, and burns out after a few seconds."""
    return {"name": "EP_HOMING", "tag": "EP_MISSLE", "components": [
        {"type": "Collider", "size": [0.4, 1.0, 0.7]},
        {"type": "EP_MISSLE", "SPEED": 3, "DAMAGE": 10},
        {"type": "EP_LOOKAT", "speed": 0.9},
        {"type": "DESTROY", "DESTROY_COUNT": 4.5}],
        "children": [{"name": "BODY", "components": [renderer("EP_ROCKET")]}]}


def rocket_truck():
    """A launcher lorry that rolls like a tank and lobs homing rockets; the rockets leave slow and speed up
    once the lorry is awake (EP_MISSLE_MOVE)."""
    return {"name": "EP_ROCKET_TRUCK", "components": [
        {"type": "EP_002", "OBJ_1": "#body", "OBJ_2": "#rack", "EP_SPEED": 0.8},
        {"type": "EP_MISSLE_MOVE", "EP_MISSLE_0_1": "#rack", "SPEED": 3.6}],
        "children": [{"name": "BODY", "id": "body", "tag": "ENEMY_PLANE", "components": [
            {"type": "Animator"}, {"type": "Collider", "size": [1.5, 1.2, 2.4]},
            {"type": "EP_ENERGY", "monster": "#body", "EP_ENEGY": 100, "DAMAGE": 0, "bob": "#bob", "Coin": "#coin"}],
            "children": [
                {"name": "HULL", "components": [renderer("EP_ROCKET_TRUCK")]},
                {"name": "RACK", "id": "rack", "position": [0, 0.35, -0.35], "rotation": [0, 180, 0],
                 "components": [{"type": "EP_LOOKAT", "speed": 0.06},
                                {"type": "EP_MISSLE_0", "missle": "$EP_HOMING", "missle_DAMAGE": 5, "missle_SPEED": 1.5,
                                 "Shotinterval": 0.5, "PATEN_WAIT_1": 3.2, "PATEN_WAIT_2": 1.1}],
                 "children": [{"name": "TUBES", "components": [renderer("EP_ROCKET_RACK")]}]},
                *loot(24)]}]}


def laser_tower():
    """A mast whose lens turns slowly after the player: a thin sight line (RASER) shows where it looks, and
    every few seconds the beam itself burns along it for a moment."""
    return {"name": "EP_LASER_TOWER", "children": [
        {"name": "BODY", "id": "body", "tag": "ENEMY_PLANE", "layer": 9, "components": [
            {"type": "Collider", "size": [1.4, 2.4, 1.4]},
            {"type": "EP_ENERGY", "monster": "#body", "monster_2": "#head", "EP_ENEGY": 120, "DAMAGE": 0, "bob": "#bob", "Coin": "#coin"}],
            "children": [{"name": "MAST", "components": [renderer("EP_LASER_TOWER")]}, *loot(24)]},
        {"name": "HEAD", "id": "head", "position": [0, 1.15, 0], "rotation": [0, 180, 0], "components": [
            {"type": "EP_LOOKAT", "speed": 0.03},
            {"type": "RASER", "ScaleDistance": "#sight", "RayResult": "#spot", "LAYERMASK": 1},
            {"type": "EP_MISSLE_0_HIDE", "missle": "#beam", "missle_DAMAGE": 4, "missle_SPEED": 0,
             "PATEN_WAIT_1": 4.0, "Shotinterval": 0.5}],
            "children": [
                {"name": "LENS", "components": [renderer("EP_LASER_HEAD")]},
                {"name": "SIGHT", "id": "sight", "layer": 9, "scale": [0.25, 0.25, 1],
                 "children": [{"name": "LINE", "components": [renderer("EP_LASER_BEAM")]}]},
                {"name": "SPOT", "id": "spot", "layer": 9},
                {"name": "BEAM", "id": "beam", "tag": "EP_MISSLE", "layer": 9, "active": False, "components": [
                    {"type": "Collider", "size": [0.5, 1.0, 14], "center": [0, 0, 7]},
                    {"type": "EP_MISSLE", "SPEED": 0, "DAMAGE": 4, "DESTROY_NO": True}],
                 "children": [{"name": "RAY", "scale": [3, 3, 14], "components": [renderer("EP_LASER_BEAM")]}]}]}]}


def drone():
    """A kamikaze drone: it leaves its group and dives (TRACKING) at a marker its group carries below the
    screen, ramming whatever is on its line; one or two hits bring it down."""
    return {"name": "EP_DRONE", "tag": "ENEMY_PLANE", "components": [
        {"type": "Collider", "size": [1.2, 1.0, 1.2]},
        {"type": "TRACKING", "SPEED": 5.5},
        {"type": "EP_ENERGY", "monster": "#body", "EP_ENEGY": 24, "DAMAGE": 5, "bob": "#bob", "Coin": "#coin"}],
        "children": [{"name": "BODY", "id": "body", "rotation": [0, 180, 0], "components": [{"type": "ROTATE", "SPEED": 240}],
                      "children": [{"name": "Hull", "components": [renderer("EP_DRONE", 0.8)]}]},
                     *loot(8)]}


def spinner():
    """A hovering crystal that turns on itself with four guns on its rim: a slow spiral of shots."""
    guns = [gun("GUN_%d" % i, (0, 0, 0), a, 5, 4.5, 0.4, 1.6, 1.2) for i, a in enumerate((0, 90, 180, 270))]
    return {"name": "EP_SPINNER", "children": [
        {"name": "BODY", "id": "body", "tag": "ENEMY_PLANE", "position": [0, 0.6, 0], "components": [
            {"type": "Collider", "size": [1.4, 2.0, 1.4]},
            {"type": "EP_ENERGY", "monster": "#body", "monster_2": "#spin", "EP_ENEGY": 150, "DAMAGE": 0, "bob": "#bob", "Coin": "#coin"}],
            "children": [{"name": "GEM", "components": [renderer("EP_CRYSTAL", 1.0), {"type": "ROTATE", "SPEED": -30}]}, *loot(28)]},
        {"name": "SPIN", "id": "spin", "position": [0, 0.6, 0], "components": [{"type": "ROTATE", "SPEED": 45}],
         "children": guns}]}


KINDS = [bomber, gunship, walker, train, rocket, rocket_truck, laser_tower, drone, spinner]


# ---------------------------------------------------------------- flying groups

def _flying_group(name, members, markers=()):
    """members: (kind, start (x, z), five waypoints [(x, z)], extra components or None)."""
    frame, objects = [], []
    for m, (kind, start, path, extra) in enumerate(members):
        refs = {}
        for w, (x, z) in enumerate(path):
            wid = "f%d_w%d" % (m, w + 1)
            frame.append({"template": "WAYPOINT", "name": "F%d_W%d" % (m, w + 1), "id": wid, "position": [x, 0, z]})
            refs["target0%d" % (w + 1)] = "#" + wid
        o = {"template": kind, "name": "F%d" % m, "position": [start[0], 0, start[1]],
             "components": [dict({"type": "EP_003"}, **refs)]}
        if extra:
            o["components"] += extra
        objects.append(o)
    return {"name": name, "components": [{"type": "EP_003_ASS", "STOP_ON": True, "target_ALL": "#frame"}],
            "children": [{"name": "FRAME", "id": "frame", "children": frame}] + objects + list(markers)}


def drone_group(name, starts, targets):
    """Drones hold until the group wakes, then each dives at its marker, 8 units below the screen."""
    markers, drones = [], []
    for i, ((sx, sz), (tx, tz)) in enumerate(zip(starts, targets)):
        markers.append({"name": "M%d" % i, "id": "m%d" % i, "position": [tx, 0, tz]})
        drones.append({"template": "EP_DRONE", "name": "D%d" % i, "position": [sx, 0, sz],
                       "components": [{"type": "TRACKING", "target": "#m%d" % i}]})
    return {"name": name, "components": [{"type": "EP_003_ASS", "STOP_ON": True, "target_ALL": "#markers"}],
            "children": [{"name": "MARKERS", "id": "markers", "children": markers}] + drones}


OFF_L, OFF_R = -9.5, 9.5


EXIT_Z = -10  # through the rig's "EP_END" (9 units behind it), which takes a flyer out of play


def leave(path):
    """A path's last waypoint moved well off the screen's side it is nearest and down through "EP_END": a flyer
    parked beside the screen would ride along for the rest of the stage, and one leaving straight down would
    cross the plane's row."""
    *head, (x, z) = path
    return head + [(14.0 if x >= 0 else -14.0, EXIT_Z)]


def flying_group(name, members, markers=()):
    return _flying_group(name, [(k, s, leave(p), e) for k, s, p, e in members], markers)


def fighters(name, paths, kind="EP_FIGHTER"):
    return flying_group(name, [(kind, p[0], p[1:], None) for p in paths])


def groups():
    g = {}
    g["ZIGZAG_3"] = fighters("ZIGZAG_3", [
        [(0, 21.5 + 2.5 * i), (3, 16), (-3, 13), (3, 10), (-3, 7.5), (OFF_L, 2)] for i in range(3)])
    g["CROSS_4"] = fighters("CROSS_4", [
        [(-4.5 + 1.2 * i, 22 + 1.5 * i), (-2 + 1.2 * i, 16), (1.5 + i, 12), (3.5 + i * 0.5, 8), (5, 5), (OFF_R, 2)] for i in range(2)] + [
        [(4.5 - 1.2 * i, 22 + 1.5 * i), (2 - 1.2 * i, 16), (-1.5 - i, 12), (-3.5 - i * 0.5, 8), (-5, 5), (OFF_L, 2)] for i in range(2)])
    g["VEE_5"] = fighters("VEE_5", [
        [(x, 21.5 + abs(x) * 0.6), (x, 16 + abs(x) * 0.6), (x * 1.1, 13), (x * 1.4, 10), (x * 2, 7), ((OFF_R if x >= 0 else OFF_L), 4)]
        for x in (-3, -1.5, 0, 1.5, 3)])
    g["LOOP_4"] = fighters("LOOP_4", [
        [(-2, 21.5 + 2 * i), (0, 15), (3, 12), (0, 9), (-3, 12), (OFF_L, 15)] for i in range(4)])
    g["SIDE_SWEEP_3"] = fighters("SIDE_SWEEP_3", [
        [(-8, 15 - 1.5 * i), (-4, 15 - 1.5 * i), (-1, 13 - 1.5 * i), (2, 14 - 1.5 * i), (5, 12 - 1.5 * i), (OFF_R, 10 - i)] for i in range(3)])
    g["PINCER_4"] = fighters("PINCER_4", [
        [(-8, 17), (-3.5, 15), (-1.5, 12), (-1, 9), (-3, 7), (-4, -4)], [(8, 17), (3.5, 15), (1.5, 12), (1, 9), (3, 7), (4, -4)],
        [(-8, 13), (-4, 11.5), (-2.5, 9), (-3.5, 7), (-5, 6), (OFF_L, -2)], [(8, 13), (4, 11.5), (2.5, 9), (3.5, 7), (5, 6), (OFF_R, -2)]])
    g["STAIRS_4"] = fighters("STAIRS_4", [
        [(-4 + 2.4 * i, 21.5 + 2 * i), (-4 + 2.4 * i, 15), (-4 + 2.4 * i, 12.5 - i), (-3 + 2.4 * i, 10 - i * 0.5), (-1 + 2.4 * i, 8 - i * 0.3), (OFF_R, 3)]
        for i in range(4)])
    g["RISE_3"] = fighters("RISE_3", [  # from behind the player, up the screen and away over the top
        [(x, -4 - abs(x) * 0.3), (x, 9), (x * 0.7, 13), (x * 0.4, 16), (x * 0.1, 18), (-x * 3, 16)]
        for x in (-6.4, 6.4, -6.0)])  # up the screen's edges, out of the plane's row, then across the top
    g["SPIRAL_3"] = fighters("SPIRAL_3", [
        [(3, 21.5 + 2.5 * i), (3.5, 14), (-1, 11.5), (-3.5, 14), (0, 16.5), (OFF_R, 12)] for i in range(3)])
    g["WALL_6"] = fighters("WALL_6", [
        [(x, 22), (x, 16), (x, 13.5), (x * 0.8, 11), (x * 1.6, 8), ((OFF_R if x > 0 else OFF_L), 5)] for x in (-4.5, -2.7, -0.9, 0.9, 2.7, 4.5)])
    g["BOMBER_PAIR"] = flying_group("BOMBER_PAIR", [
        ("EP_BOMBER", (x, 23), [(x, 17), (x, 14), (x * 0.8, 11), (x * 2, 9), (x, -6)], None) for x in (-2.5, 2.5)])
    g["BOMBER_ESCORT"] = flying_group("BOMBER_ESCORT", [("EP_BOMBER", (0, 23), [(0, 17), (0, 14), (0, 12), (4, 10), (0, -6)], None)] + [
        ("EP_FIGHTER", (x, 22), [(x, 16), (x * 1.2, 13), (x * 1.4, 10), (x * 1.8, 7), ((OFF_R if x > 0 else OFF_L), 4)], None) for x in (-2.5, 2.5)])
    g["GUNSHIP_HOVER"] = flying_group("GUNSHIP_HOVER", [
        ("EP_GUNSHIP", (0, 23), [(0, 15), (2.5, 14), (-2.5, 13), (0, 12), (OFF_R, 12)], None)])
    g["GUNSHIP_PAIR"] = flying_group("GUNSHIP_PAIR", [
        ("EP_GUNSHIP", (x, 23), [(x, 15.5), (x * 0.4, 14.5), (x, 13.5), (x * 0.5, 12.5), (x * 3, 11)], None) for x in (-3, 3)])
    g["DRONE_DIVE_4"] = drone_group("DRONE_DIVE_4", [(-4, 21), (-1.5, 22.5), (1.5, 22.5), (4, 21)], [(-1, -8), (2, -8), (-2, -8), (1, -8)])
    g["DRONE_RAIN_6"] = drone_group("DRONE_RAIN_6", [(-5 + 2 * i, 21 + (i % 2) * 3) for i in range(6)], [(-5 + 2 * i, -8) for i in range(6)])
    g["DRONE_FAN_5"] = drone_group("DRONE_FAN_5", [(0, 21 + i * 0.8) for i in range(5)], [(-6 + 3 * i, -8) for i in range(5)])
    return g


def ground_groups():
    g = {}
    g["WALKERS_2"] = {"name": "WALKERS_2", "children": [
        {"template": "EP_WALKER", "name": "W0", "position": [-3, 0, 0]},
        {"template": "EP_WALKER", "name": "W1", "position": [3, 0, 4], "set": {"BODY/GUN/MUZZLE_L/EP_MISSLE_0": {"PATEN_WAIT_1": 2.6}}}]}
    g["TRAIN_3"] = {"name": "TRAIN_3", "children": [{"template": "EP_TRAIN", "name": "TRAIN", "position": [-3.2, -0.4, 6]}]}
    g["ROCKET_TRUCKS_2"] = {"name": "ROCKET_TRUCKS_2", "children": [
        {"template": "EP_ROCKET_TRUCK", "name": "R0", "position": [-3.5, 0, 2]},
        {"template": "EP_ROCKET_TRUCK", "name": "R1", "position": [3.5, 0, 5], "set": {"BODY/RACK/EP_MISSLE_0": {"PATEN_WAIT_1": 4.0}}}]}
    g["LASER_GATE_2"] = {"name": "LASER_GATE_2", "children": [
        {"template": "EP_LASER_TOWER", "name": "L0", "position": [-4.2, -0.6, 0]},
        {"template": "EP_LASER_TOWER", "name": "L1", "position": [4.2, -0.6, 3], "set": {"HEAD/EP_MISSLE_0_HIDE": {"PATEN_WAIT_1": 3.8}}}]}
    g["SPINNER_1"] = {"name": "SPINNER_1", "children": [{"template": "EP_SPINNER", "name": "S0", "position": [0, -0.4, 2]}]}
    g["SPINNERS_2"] = {"name": "SPINNERS_2", "children": [
        {"template": "EP_SPINNER", "name": "S0", "position": [-3.2, -0.4, 0]},
        {"template": "EP_SPINNER", "name": "S1", "position": [3.2, -0.4, 4], "set": {"SPIN/ROTATE": {"SPEED": -45}}}]}
    g["TANK_WEDGE_5"] = {"name": "TANK_WEDGE_5", "children": [
        {"template": "EP_TANK", "name": "T%d" % i, "position": [x, 0, z],
         "set": {"BODY/TURRET/EP_MISSLE_0": {"PATEN_WAIT_1": 1.6 + 0.4 * i}}}
        for i, (x, z) in enumerate(((0, 4), (-2.2, 2), (2.2, 2), (-4.4, 0), (4.4, 0)))]}
    g["TURRET_PAIR_2"] = {"name": "TURRET_PAIR_2", "children": [
        {"template": "EP_TURRET", "name": "R0", "position": [-4.5, -0.7, 0]},
        {"template": "EP_TURRET", "name": "R1", "position": [4.5, -0.7, 0], "set": {"HEAD/GUN/EP_MISSLE_0": {"PATEN_WAIT_1": 2.5}}}]}
    g["FLAK_NEST_3"] = {"name": "FLAK_NEST_3", "children": [
        {"template": "EP_TURRET", "name": "R0", "position": [-3.5, -0.7, 0]},
        {"template": "EP_LASER_TOWER", "name": "L0", "position": [0, -0.6, 3]},
        {"template": "EP_TURRET", "name": "R1", "position": [3.5, -0.7, 0], "set": {"HEAD/GUN/EP_MISSLE_0": {"PATEN_WAIT_1": 2.5}}}]}
    g["MISSILE_BOATS_2"] = {"name": "MISSILE_BOATS_2", "children": [
        {"template": "EP_BOAT", "name": "S%d" % i, "position": [x, -0.8, z],
         "set": {"BODY/TURRET/EP_MISSLE_0": {"missle": "$EP_HOMING", "missle_SPEED": 3.2, "PATEN_WAIT_1": 3.4 + i, "PATEN_WAIT_2": 0.9,
                                             "Shotinterval": 0.45}}}
        for i, (x, z) in enumerate(((-3.6, 0), (3.6, 3)))]}
    g["BUNKER_PAIR_2"] = {"name": "BUNKER_PAIR_2", "children": [
        {"template": "EP_BUNKER", "name": "B0", "position": [-2.5, 0, 0]},
        {"template": "EP_BUNKER", "name": "B1", "position": [2.5, 0, 2], "set": {"EP_WAIT": {"WAIT_TIME": 2.2}}}]}
    g["ARMOUR_MIX_3"] = {"name": "ARMOUR_MIX_3", "children": [
        {"template": "EP_TANK", "name": "T0", "position": [-3.8, 0, 0]},
        {"template": "EP_ROCKET_TRUCK", "name": "R0", "position": [0, 0, 3]},
        {"template": "EP_TANK", "name": "T1", "position": [3.8, 0, 0], "set": {"BODY/TURRET/EP_MISSLE_0": {"PATEN_WAIT_1": 2.2}}}]}
    return g


# One test scene per new kind, tests/assets/scenes/ROSTER_<kind>.json: a stage's furniture and the group that
# shows the kind, placed as tools/scenes/stage_waves.py places it, its spawner met as the flight starts.
ARENAS = os.path.join(ROOT, "tests", "assets", "scenes")
ROSTER_ARENAS = {"EP_BOMBER": "BOMBER_PAIR", "EP_GUNSHIP": "GUNSHIP_HOVER", "EP_WALKER": "WALKERS_2",
                 "EP_TRAIN": "TRAIN_3", "EP_ROCKET_TRUCK": "ROCKET_TRUCKS_2", "EP_LASER_TOWER": "LASER_GATE_2",
                 "EP_DRONE": "DRONE_DIVE_4", "EP_SPINNER": "SPINNER_1"}
ARENA_SPAWN_Z = 26.0


def roster_arena(kind, group):
    air = group in groups()
    return {"name": "ROSTER_" + kind, "objects": [
        {"template": "STAGE_BASE", "unpack": True}, {"template": "GROUND_FIELDS", "unpack": True},
        {"template": group, "name": "GROUP", "id": "group", "active": False,
         "position": [0, 0, ARENA_SPAWN_Z - (24 if air else 4)]},
        {"template": "SPAWNER", "name": "SP_GROUP", "position": [0, 0, ARENA_SPAWN_Z],
         "components": [{"type": "EP_CTRL", "EP": "#group"}]}]}


def write(doc):
    with open(os.path.join(TEMPLATES, doc["name"] + ".json"), "w", encoding="utf-8") as f:
        f.write(json.dumps(doc, indent=1, ensure_ascii=False) + "\n")
    print(doc["name"])


def main():
    for k in KINDS:
        write(k())
    for doc in list(groups().values()) + list(ground_groups().values()):
        write(doc)
    for kind, group in ROSTER_ARENAS.items():
        doc = roster_arena(kind, group)
        with open(os.path.join(ARENAS, doc["name"] + ".json"), "w", encoding="utf-8") as f:
            f.write(json.dumps(doc, indent=1) + "\n")
        print(doc["name"])


if __name__ == "__main__":
    main()
