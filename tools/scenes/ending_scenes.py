#!/usr/bin/env python3
"""Writes the two ending scenes. After the last stage the clear panel's next
button loads "A_STAGE_43", the flight home: the King's new plane 999 crosses
the fields at dawn, is taken out of the player's hands at the first gate and
brought to the home village, where a tree grows while the camera crawls past
and a last line welcomes the pilot home. Its sequencer then loads "ENDING",
the closing card, whose own sequencer returns to the lobby. Run from the
repository root:
    python3 tools/scenes/ending_scenes.py
"""
import os

import campaign
from stage_ui import label, write
from theme_scenes import LIGHT
from ui_kit import icon, node, panel

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SCENES = os.path.join(ROOT, "assets", "scenes")

HOME = "A_STAGE_%d" % campaign.ENDING_STAGE
CARD = "ENDING"
PANEL_Z = 9.7          # the epilogue's depth in front of the stage camera
CARD_Z = 20            # the closing card's depth

# The flight home, along z (world units; the rig flies at FLY, its forward volume 23 ahead of it).
FLY = 4.0
AHEAD = 23
GATE_Z = 43            # the rig's forward volume reaches it 5 s in: the plane is no longer the player's
MARKER = (0, 0.1, 36)  # the first pull ends here, where the second gate waits for the plane
TREE_AT = (1.8, -1, 52)
BESIDE_TREE = (-1.2, 0.1, 50)
EPILOGUE_Z = 64        # reached as the rig slows to a crawl
LEAVE_Z = 74           # reached about 6 s later: fade out to the card


def common(music):
    return [
        node("DataManager", comps=[{"type": "DataManager"}]),
        {"template": "STAGE_TABLES", "name": "EP_LV_MANAGER"},
        node("screen_limit", comps=[{"type": "screen_limit"}]),
        node("MUSIC", comps=[{"type": "AudioSource", "clip": music, "music": True, "loop": True,
                              "playOnAwake": True, "volume": 0.8}]),
    ]


def canvas(fade_speed):
    """The fade in from black as the scene opens, and the black screen its sequencer fades out to."""
    return node("Canvas_TOP", children=[
        node("FADE_IN", comps=[{"type": "UiImage", "rect": [0, 0, 1, 1], "color": [0, 0, 0, 1], "order": 30},
                               {"type": "FADE", "White": True, "SPEED": 1.2, "color": [0, 0, 0, 1],
                                "LOADING_SEE": False}]),
        node("BLACK_SCREEN", id="black", active=False,
             comps=[{"type": "UiImage", "rect": [0, 0, 1, 1], "color": [0, 0, 0, 0], "order": 40},
                    {"type": "FADE", "SPEED": fade_speed, "color": [0, 0, 0, 0], "LOADING_SEE": False}])])


def sequencer(next_scene, time):
    """Switched on when it is time to go: fades after 2 s, loads `next_scene` `time` s later."""
    return node("ENDING", id="ending", active=False, comps=[
        {"type": "ENDING", "SCENE": True, "Stage_Scene": next_scene, "TIME": time, "BLACK_SCREEN": "#black"}])


def switch_on(name, z, target, delay=0.0, size=(30, 4, 0.5)):
    """A course marker that switches `target` on `delay` s after the rig's forward volume reaches it."""
    return node(name, (0, 0, z), [{"type": "Collider", "size": list(size)},
                                  {"type": "EP_CTRL", "EP": "#" + target, "Shotrate": delay}])


def model(name, file, model_node, pos, scale=1.0, yaw=0, shadow=0, **kw):
    r = {"type": "Renderer", "model": file, "modelNode": model_node}
    if shadow:
        r["shadow"] = shadow
    extra = {"scale": [scale] * 3} if scale != 1.0 else {}
    if yaw:
        extra["rotation"] = [0, yaw, 0]
    return node(name, pos, [r], **extra, **kw)


def dawn():
    """The fields' light, warmed to an early morning."""
    fog, zenith, sun, sky, ground, start, end = LIGHT["fields"]
    fog = (0.96, 0.84, 0.72, 1)
    return node("TimeManager", comps=[{
        "type": "TimeManager", "isFogOnOff": True, "RkFogColor": list(fog), "RkFogModeEnum": 0,
        "LinearStart": start, "LinearEnd": end + 10, "SunColor": [1.0, 0.82, 0.62, 1], "AmbientSky": list(sky),
        "AmbientGround": list(ground), "isSkyOnOff": True, "SkyZenith": list(zenith), "SkyHorizon": list(fog)}]), fog


def flight_home():
    time_manager, fog = dawn()
    epilogue = node("EPILOGUE", (0, 3.6, PANEL_Z), id="epilogue", active=False, children=[
        panel("PANEL_BG", (0, 0, 0.05), (4.8, 1.3), PANEL_Z),
        label("TEXT", (0, 0, 0), "ending_home", "body", PANEL_Z, max_width=4.2)])
    camera = node("Main Camera", comps=[{"type": "Camera", "fieldOfView": 60, "nearClip": 0.3, "farClip": 120,
                                         "background": list(fog), "postProcessing": False}], children=[epilogue])
    rig = node("MAIN_CTRL", id="rig", comps=[{"type": "MAIN_CTRL", "Speed": FLY}], children=[
        node("CM", children=[node("CAMERA_ARM", (0, 22, -2), rotation=[70, 0, 0], children=[camera])]),
        # Tall, so it reaches the first gate high above the plane's path.
        node("EP_START", (0, 0, AHEAD), [{"type": "Collider", "size": [30, 20, 1]}], tag="EP_START")])
    legs = {"TREE": "#tree", "TREE_TR": "#marker", "TREE_TR_1": "#beside_tree"}
    objects = common("music_fields") + [
        time_manager,
        rig,
        # The player steers until the first gate; no slow motion with the finger up on the way home.
        node("PLAYER_CTRL", id="ctrl", comps=[{"type": "PP_CTRL", "PP": "#ctrl", "TIME_SPEED_STOP": 1}]),
        node("PLAYER_PLANE", (0, 0.1, 0), [{"type": "Collider", "shape": 1, "radius": 1.0},
                                           {"type": "PC_CTRL_COORDINATE", "Speed": 14}], tag="Player", children=[
            model("PP999", "planes", "PP999", (0, 0, 0), shadow=1.4)]),
        # The first gate hangs above the plane's path, so the plane never re-enters it on the way to the tree.
        node("GATE", (0, 8, GATE_Z), [{"type": "Collider", "size": [30, 2, 1]},
                                      {"type": "ENDING_INGAME", "SQ": True, **legs}]),
        node("GATE_1", MARKER, [{"type": "Collider", "size": [3, 3, 3]},
                                {"type": "ENDING_INGAME", "SQ_1": True, **legs}]),
        node("TREE_TR", MARKER, id="marker"),
        node("TREE_TR_1", BESIDE_TREE, id="beside_tree"),
        model("TREE", "scenery_fields", "FIELDS_TREE_ROUND", TREE_AT, scale=0.4, id="tree"),
        switch_on("SP_EPILOGUE", EPILOGUE_Z, "epilogue", delay=1.0),
        switch_on("SP_ENDING", LEAVE_Z, "ending"),
        sequencer(CARD, 1.5),
        canvas(1.0),
    ]
    for i in range(5):
        objects.append(model("TILE_%d" % i, "scenery_fields", "FIELDS_TILE_" + "AB"[i % 2], (0, -1, 4 + 24.05 * i)))
    # The home village around the tree.
    for i, (prop, x, z, yaw) in enumerate([("HOUSE", -5.5, 56, 20), ("HOUSE", 6.0, 60, -15), ("BARN", -7.5, 45, 0),
                                           ("HAY", 5.0, 44, 0), ("FENCE", -3.5, 47, 90), ("TREE", 7.5, 52, 0),
                                           ("HOUSE", -6.0, 68, 0), ("TREE_ROUND", 4.5, 70, 0)]):
        objects.append(model("VILLAGE_%d" % i, "scenery_fields", "FIELDS_" + prop, (x, -1, z), yaw=yaw))
    for i, (x, z) in enumerate([(-5, 20), (4, 40), (-3, 62), (5.5, 80)]):
        objects.append(node("CLOUD_%d" % i, (x, 6, z), [{"type": "Renderer", "mesh": 1, "material": "StgCloud"}],
                            scale=[4, 0.4, 2.4]))
    return {"name": HOME, "objects": objects}


def closing_card():
    z = CARD_Z
    objects = common("music_lobby") + [
        node("TimeManager", comps=[{"type": "TimeManager", "isFogOnOff": False}]),
        node("Main Camera", comps=[{"type": "Camera", "fieldOfView": 60, "nearClip": 0.3, "farClip": 200,
                                    "background": [0.16, 0.22, 0.34, 1], "postProcessing": False}]),
        node("CARD", (0, 0, z), children=[
            label("TITLE", (0, 6.2, 0), "AEROWAKE", "display", z, "title"),
            node("PLANE", (0, 2.2, 0), rotation=[-70, 0, 0], children=[
                model("BODY", "planes", "PP999", (0, 0, 0), scale=1.6)]),
            icon("HALO", "circle", (0, 2.2, 1.0), 6.0, fill=[0.25, 0.35, 0.6, 0.5], line="panel_border",
                 border=0.02),
            label("THE_END", (0, -2.2, 0), "ending_end", "display", z, "title"),
            label("THANKS", (0, -4.0, 0), "ending_thanks", "heading", z, max_width=10.5)]),
        # The card stays up a few seconds, then the sequencer fades back to the lobby.
        node("HOLD", (0, -50, 0), [{"type": "Collider", "size": [1, 1, 1]}], tag="EP_START"),
        node("SP_ENDING", (0, -50, 0), [{"type": "Collider", "size": [1, 1, 1]},
                                        {"type": "EP_CTRL", "EP": "#ending", "Shotrate": 4.0}]),
        sequencer("LOBBY", 1.2),
        canvas(1.0),
    ]
    return {"name": CARD, "objects": objects}


if __name__ == "__main__":
    write(os.path.join(SCENES, HOME + ".json"), flight_home())
    write(os.path.join(SCENES, CARD + ".json"), closing_card())
