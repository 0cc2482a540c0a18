#!/usr/bin/env python3
"""Writes the boot scene, the lobby scene and the stage-table template.

The lobby is regular enough (42 stage buttons twice, 22 plane slots) that it is
generated; edit this file and run it from the repository root:
    python3 tools/scenes/lobby_scenes.py
"""
import json
import os

import campaign
from ui_kit import TEXTS as T, button_face, colour, icon, node, panel as kit_panel, portrait, sound_button, star, \
    talk_l, text_size, ui_shape

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ASSETS = os.path.join(ROOT, "assets")

SCREEN_Z = 20          # the lobby's screens stand this far in front of the camera
MAP_Y = 24             # the camera rig's height on the map screen
STAGES, PER_PAGE = 42, 7

_ids = set()


def uid(base):
    name, n = base, 1
    while name in _ids:
        n += 1
        name = "%s_%d" % (base, n)
    _ids.add(name)
    return name


obj = node  # one object block for every generator


def shape(name, pos, scale, material, mesh=0, **kw):
    return obj(name, pos, [{"type": "Renderer", "mesh": mesh, "material": material}], scale=list(scale), **kw)


def label(name, pos, text_key=None, text=None, size="body", color=(1, 1, 1, 1), align=1, max_width=0, **kw):
    """A 3D text of a named type size; with text_key it shows that text in the record's language."""
    lid = kw.pop("id", None) or uid("txt_" + name.lower())
    comps = [{"type": "TextLabel", "text": text if text is not None else (T[text_key][1] if text_key else ""),
              "characterSize": text_size(size, SCREEN_Z), "color": list(color), "alignment": align}]
    if max_width:
        comps[0]["maxWidth"] = max_width
    if text_key:
        comps.append(talk_l(text_key, lid))
    return obj(name, pos, comps, id=lid, **kw)


def panel(name, pos, size, fill="panel", **kw):
    return kit_panel(name, pos, size, SCREEN_Z, fill=fill, **kw)


def button(name, pos, size, text_key=None, text=None, fill="button", comps=None, text_size="body",
           children=None, icon_shape=None, **kw):
    """A kit button; with an icon the label moves right to make room for it on the left."""
    w, h = size
    kids = [button_face(size, SCREEN_Z, fill=fill, z=0.05)]
    shift = 0
    if icon_shape:
        side = min(h * 0.62, 0.8)
        shift = side * 0.55
        kids.append(icon("ICON", icon_shape, (-w / 2 + side * 0.5 + 0.25, 0, -0.05), side))
    if text_key or text is not None:
        kids.append(label("LABEL", (shift, 0, -0.1), text_key=text_key, text=text, size=text_size))
    kids += children or []
    c = [{"type": "Collider", "size": [w, h, 0.3]}, {"type": "UI_SCALE"}] + (comps or [])
    return obj(name, pos, c, kids, **kw)


def frame(name, pos, w, h, **kw):
    """A gold selection frame around a w x h button, the button's face left visible."""
    ring = kit_panel("RING", (0, 0, 0), (w, h), SCREEN_Z, fill="panel", radius=0.014, border=0.006, shadow=0)
    ring["components"][0]["color"][3] = 0
    ring["components"][0]["borderColor"] = colour("gold")
    return obj(name, pos, children=[ring], **kw)


def camera(children=None):
    return obj("Main Camera", (0, 0, 0), [{"type": "Camera", "fieldOfView": 60, "nearClip": 0.3, "farClip": 200,
                                            "background": [0.16, 0.22, 0.34, 1], "postProcessing": False}],
               children)


def black_screen(active=False):
    return obj("BLACK_SCREEN", id="black", active=active,
               comps=[{"type": "UiImage", "rect": [0, 0, 1, 1], "color": [0, 0, 0, 0], "order": 40},
                      {"type": "FADE", "SPEED": 1.6, "color": [0, 0, 0, 0], "LOADING_SEE": False}])


def sound_hub():
    return obj("AOUDIO_PUBLIC", comps=[{"type": "AOUDIO_PUBLIC", "audioSource_1": "#snd_1", "audioSource_2": "#snd_2",
                                        "audioSource_3": "#snd_3"}],
               children=[obj("SND_BUTTON", id="snd_1", comps=[{"type": "AudioSource", "clip": "button", "volume": 0.6}]),
                         obj("SND_ALARM", id="snd_2", comps=[{"type": "AudioSource", "clip": "alarm", "volume": 0.6}]),
                         obj("SND_LASER", id="snd_3", comps=[{"type": "AudioSource", "clip": "button", "volume": 0.5}])])


def singletons(first_start_record):
    store = {"type": "DataManager"}
    if first_start_record:
        store["nowPlayer"] = {"LANGUAGE": 99}  # a first start offers the language choice
    return [obj("DataManager", comps=[store]),
            {"template": "STAGE_TABLES", "name": "EP_LV_MANAGER"},
            game_manager(),
            sound_hub(),
            obj("TimeManager", comps=[{"type": "TimeManager", "isFogOnOff": False}])]  # no stage fog here


def game_manager():
    """The platform manager and its status line, in front of the boot screen and the hangar."""
    return obj("GameManager", comps=[{"type": "GameManager", "Status_Display": "#status"}], children=[
        label("STATUS", (0, -5.8, SCREEN_Z - 3), text="", size="body", color=(1, 1, 0.6, 1), id="status", active=False)])


def platform_test_scene():
    """The diagnostic scene: every platform operation as a button, and the sign-in check."""
    _ids.clear()
    objects = singletons(False) + [
        camera(),
        obj("testlogin", comps=[{"type": "testlogin", "_status": "#login_status"}]),
        label("LOGIN_STATUS", (0, -9.5, SCREEN_Z), text="", size="body", id="login_status"),
        obj("Test", comps=[{"type": "Test"}]),
    ]
    return {"name": "PLATFORM_TEST", "objects": objects}


# ---------------------------------------------------------------- boot scene
def logo_scene():
    _ids.clear()
    langs = [("한국어", "K"), ("English", "E"), ("日本語", "J"), ("中文", "C")]
    buttons = []
    for i, (text, flag) in enumerate(langs):
        buttons.append(button("LANG_" + flag, (0, 2.4 - i * 1.6, -0.5), (4.4, 1.2), text=text, text_size="heading",
                              comps=[{"type": "LANGUAGE_PANEL", flag: True, "LOGO_SCENE": True, "LOGO": "#boot"}]))
    lang = obj("LANGUAGE_PANEL", (0, 0, SCREEN_Z - 2), active=False, id="lang_panel",
                children=[panel("PANEL_BG", (0, 0, 0.3), (5.4, 7.6))] + buttons)
    objects = singletons(True) + [
        camera(),
        obj("LOGO", id="boot", comps=[{"type": "LOGO", "BLACK_SCREEN": "#black", "LANGUAGE_PANEL": "#lang_panel"}]),
        label("TITLE", (0, 6, SCREEN_Z), text="AEROWAKE", size="display", color=(1, 0.85, 0.3, 1)),
        obj("TITLE_PLANE", (0, 8.5, SCREEN_Z), [{"type": "Renderer", "model": "planes", "modelNode": "PP01"}],
            rotation=[-60, 0, 0], scale=[1.3, 1.3, 1.3]),
        lang,
        obj("Canvas_TOP", children=[black_screen()]),
    ]
    return {"name": "LOGO", "objects": objects}


# ---------------------------------------------------------------- lobby scene
def plane_model(name, pos, node, scale=1.0, **kw):
    """A plane of assets/models/planes.glb, tipped towards the camera."""
    model = {"type": "Renderer", "model": "planes", "modelNode": node}
    return obj(name, pos, children=[obj("BODY", (0, 0, 0), [model], scale=[scale] * 3)], rotation=[-70, 0, 0], **kw)


def hangar_screen():
    z = SCREEN_Z
    kids = [label("HANGAR_TITLE", (0, 10.2, 0), "hangar", size="title", color=(1, 0.85, 0.3, 1)),
            label("COIN_LABEL", (-2.6, 9.0, 0), "coins", size="body", align=1),
            icon("COIN_ICON", "coin", (-0.5, 9.0, 0), 0.6, fill="gold"),
            label("COIN_TOTAL_TXT", (0.6, 9.0, 0), text="0", size="heading", color=(1, 0.9, 0.3, 1), id="coin_total")]
    # display models, one shown at a time
    models = []
    for n in range(1, 12):
        models.append(plane_model("P_%d" % n, (-1.3, 5.2, 0), "PP%02d" % n, id="p_%d" % n, active=False))
        models.append(plane_model("MP_%d" % n, (2.6, 5.6, 0), "MINI_PP%02d" % n, scale=1.5, id="mp_%d" % n,
                                  active=False))
    kids += models
    # figures
    kids += [
        label("AT_LABEL", (-3.6, 2.6, 0), "attack", size="label", align=0),
        label("PP_AT_TXT", (-0.6, 2.6, 0), text="40", size="label", id="at"),
        label("HP_LABEL", (-3.6, 2.0, 0), "energy", size="label", align=0),
        label("PP_HP_TXT", (-0.6, 2.0, 0), text="100", size="label", id="hp"),
        label("PP_LV_TXT", (-1.3, 3.2, 0), text="LV0", size="body", id="lv"),
        label("MINI_PP_LV_TXT", (2.6, 3.2, 0), text="LV0", size="body", id="mlv"),
        label("MINI_PP_AT_TXT", (2.6, 2.6, 0), text="20", size="label", id="mat"),
    ]
    # slots: main row(s) and wing row(s)
    def slots(prefix, base_y, tag, ident):
        out = []
        for n in range(1, 12):
            col, row = (n - 1) % 6, (n - 1) // 6
            out.append(button("%s%02d" % (prefix, n), (-4.5 + col * 1.8, base_y - row * 1.4, 0), (1.6, 1.2),
                              text="%s%d" % (tag, n), text_size="label", id="%s%02d" % (ident, n),
                              active=n in (1, 2)))
        return out
    kids.append(label("MAIN_ROW", (-5.3, 0.9, 0), "main", size="label", align=0))
    kids += slots("LV_BUTTEON", 0.0, "M", "slot")
    kids.append(label("WING_ROW", (-5.3, -2.3, 0), "wing", size="label", align=0))
    kids += slots("LV_MINI_BUTTEON", -3.2, "S", "mslot")
    kids += [frame("PP_SERECT_UI", (-4.5, 0.0, 0), 1.8, 1.4, id="box"),
             frame("MINI_PP_SERECT_UI", (-4.5, -3.2, 0), 1.8, 1.4, id="mbox")]
    # price panels: the chosen plane's name plate
    for n in range(1, 12):
        kids.append(obj("PP%02d_PRISE" % n, (-1.3, 8.1, 0), id="prise%02d" % n, active=False,
                        children=[label("NAME", (0, 0, 0), text="M%d" % n, size="label", color=(0.6, 0.9, 1, 1))]))
        kids.append(obj("MINI_PP%02d_PRISE" % n, (2.6, 8.1, 0), id="mprise%02d" % n, active=False,
                        children=[label("NAME", (0, 0, 0), text="S%d" % n, size="label", color=(0.6, 0.9, 1, 1))]))
    # upgrade panels
    def upgrade_panel(name, pid, buy_name, price_id, rows):
        inner = [panel("PANEL_BG", (0, 0, 0.3), (10.4, 3.3)),
                 label("PRICE_LABEL", (-3.0, 1.0, 0), "price", size="label"),
                 label("PRICE", (-0.6, 1.0, 0), text="0", size="body", color=(1, 0.9, 0.3, 1), id=price_id),
                 button(buy_name, (2.8, 1.0, -0.2), (2.6, 0.9), "buy")]
        inner += rows
        return obj(name, (0, -7.9, -0.8), id=pid, active=False, children=inner)
    kids.append(upgrade_panel("LV_UP_PRISE", "lvup", "COIN_PRISE", "price", [
        label("NEXT_LV_LABEL", (-3.0, 0.2, 0), "next", size="label"),
        label("PP_LV_NEXT_TXT", (-0.6, 0.2, 0), text="LV1", size="label", id="lvn"),
        label("PP_AT_TXT_1", (1.6, -0.5, 0), text="40", size="label", id="at1"),
        label("PP_AT_NEXT_TXT", (3.6, -0.5, 0), text="43", size="label", id="atn", color=(0.5, 1, 0.5, 1)),
        label("AT_LABEL", (-2.6, -0.5, 0), "attack", size="label"),
        label("PP_HP_TXT_1", (1.6, -1.2, 0), text="100", size="label", id="hp1"),
        label("PP_HP_NEXT_TXT", (3.6, -1.2, 0), text="109", size="label", id="hpn", color=(0.5, 1, 0.5, 1)),
        label("HP_LABEL", (-2.6, -1.2, 0), "energy", size="label")]))
    kids.append(upgrade_panel("LV_UP_MINI_PRISE", "mlvup", "MINI_COIN_PRISE", "mprice", [
        label("NEXT_LV_LABEL", (-3.0, 0.2, 0), "next", size="label"),
        label("MINI_PP_LV_NEXT_TXT", (-0.6, 0.2, 0), text="LV1", size="label", id="mlvn"),
        label("MINI_PP_AT_TXT_1", (1.6, -0.5, 0), text="20", size="label", id="mat1"),
        label("MINI_PP_AT_NEXT_TXT", (3.6, -0.5, 0), text="22", size="label", id="matn", color=(0.5, 1, 0.5, 1)),
        label("AT_LABEL", (-2.6, -0.5, 0), "attack", size="label")]))
    kids += [button("PP_LV_UP", (-2.9, -5.6, 0), (3.6, 1.2), "upgrade"),
             button("PP_LV_MINI_UP", (2.0, -5.6, 0), (4.4, 1.2), "upgrade_wing"),
             button("NEXT", (3.4, -10.4, 0), (3.6, 1.2), "to_map", fill="button_go"),
             button("LEADERBOARD", (-0.35, -10.4, 0), (3.4, 1.2),
                    comps=[{"type": "Leaderboard", "TarGet_LeaderboardUI": True, "SCORE_TXT": "#score_txt"}],
                    children=[label("SCORE_TXT", (0, 0, -0.15), text="0", size="body", id="score_txt")]),
             button("SETTING", (-3.8, -10.4, 0), (3.0, 1.2), "settings", icon_shape="settings",
                    comps=[{"type": "SETTING_1", "SETTING_BT": True, "SETTING_PL": "#settings"}])]
    kids.append(obj("shortage_PANNEL", (0, 6.0, -3), id="shortage", active=False, children=[
        panel("PANEL_BG", (0, 0, 0.3), (7.4, 3.2), fill="panel_warn"),
        label("TEXT", (0, 0.6, 0), "shortage", size="body"),
        button("SHORTAGE_OK", (0, -0.8, -0.2), (2.6, 1.0), "ok",
               comps=[{"type": "SETTING_1", "LOAD_NO_BT": True, "LOAD_PL": "#shortage"}])]))
    kids.append(obj("PORTAL3", (-1.3, 5.2, -0.5), id="portal", active=False, comps=[
        {"type": "ParticleSystem", "looping": False, "rate": 0, "burst": 40, "lifetime": 0.6, "speed": 3,
         "size": 0.3, "startColor": [1, 0.9, 0.3, 1], "endColor": [1, 0.5, 0.1, 0], "maxParticles": 60},
        {"type": "SETACTIVE"}]))
    # the guide's talk and a background character
    kids.append(obj("TALK_PANEL", (0, 11.0, -0.5), comps=[{"type": "TALK"}], children=[
        obj("GIRL", (-5.0, 0, 0), comps=[{"type": "TARLK_GIRL", "FACE_PART_1": "#eyes", "FACE_PART_2": "#mouth"}],
            children=[icon("FACE", "circle", (0, -0.12, 0.1), 0.64, fill=[1.0, 0.86, 0.76, 1],
                           line=[1.0, 0.55, 0.75, 1], border=0.1),
                      obj("EYES", (0, -0.06, -0.05), id="eyes", children=[
                          icon("L", "circle", (-0.1, 0, 0), 0.09, fill=[0.15, 0.12, 0.2, 1]),
                          icon("R", "circle", (0.1, 0, 0), 0.09, fill=[0.15, 0.12, 0.2, 1])]),
                      obj("MOUTH", (0, -0.24, -0.05), [ui_shape("panel", [0.85, 0.3, 0.4, 1], radius=1.0)],
                          id="mouth", scale=[0.14, 0.05, 1])]),
        label("TALK_TXT", (-0.6, 0, 0), "talk", size="small")]))
    kids.append(obj("NPC", (4.6, 8.6, 1), comps=[
        {"type": "Animator", "clips": [{"name": "IDLE", "length": 1.2, "loop": True, "tracks": [
            {"path": "", "property": "position", "keys": [[0, 4.6, 8.6, 1], [0.6, 4.6, 8.9, 1], [1.2, 4.6, 8.6, 1]]}]}]},
        {"type": "NPC_ANI_CTRL", "IDEL_ON": True}], children=[shape("BODY", (0, 0, 0), (0.5, 0.8, 0.5), "StgHouse", mesh=4)]))
    # the lobby plane's demonstration fire, along its nose, and the boundary the shots vanish at
    shots = []
    for i in range(1, 5):
        shots.append(obj("WP%d" % i, (0, 0, 0), id="wp%d" % i, active=False,
                         comps=[{"type": "Collider", "shape": 1, "radius": 0.2}, {"type": "LOBBY_MISSLE"}],
                         children=[shape("SHOT", (0, 0, 0), (0.15, 0.15, 0.6), "StgPlayerShot")]))
    kids.append(obj("LOBBY_GUN", (-1.3, 5.2, 0), rotation=[-90, 0, 0],
                    comps=[{"type": "LOBBY_PP_ANI", "SPEED": 14, "DELEY_TIME": 0.5, "START_DELEY_TIME": 0.2,
                            "WP1": "#wp1", "WP2": "#wp2", "WP3": "#wp3", "WP4": "#wp4"}], children=shots))
    kids.append(obj("SHOT_END", (-1.3, 11.8, 0), tag="EP_END", comps=[{"type": "Collider", "size": [6, 0.5, 4]}]))
    return obj("HANGAR", (0, 0, z), children=kids)


def stage_button(n, hard):
    name = "A_STAGE_%d%s" % (n, "_H" if hard else "")
    slot = (n - 1) % PER_PAGE
    x = -4.0 + (slot % 4) * 2.6 + (1.3 if slot >= 4 else 0)
    y = 4.0 - (slot // 4) * 3.2 - (1.5 if hard else 0)
    bh = 1.0 if not hard else 0.8
    stars = []
    for s in range(1, 5):
        sx, sy = -0.75 + (s - 1) * 0.5, -0.8 if not hard else -0.7
        stars.append(star("ST_EMPTY_%d" % s, (sx, sy, -0.14), 0.48, False))
        stars.append(star("ST_STAR_%d" % s, (sx, sy, -0.15), 0.48, True, id="%s_star%d" % (name.lower(), s),
                          active=False))
    # Open, the stage's face covers the lock; locked, the dim face and the lock show.
    open_face = button_face((2.0, bh), SCREEN_Z, fill="button_hard" if hard else "button", z=0.02)
    open_face.update({"name": "CLEAR_ALL", "id": "%s_open" % name.lower(), "active": False})
    lock = icon("LOCK", "lock", (0.62, 0.1, 0.03), 0.42, fill="text_dim")
    face = campaign.speaker(n)
    comp = {"type": "STAGE_BUTTEN", "THIS_ST_NUM": n, "CLEAR_ALL": "#%s_open" % name.lower(), "FACE": face,
            "Stage_difficulty": 1 if hard else 0}
    for s in range(1, 5):
        comp["ST_STAR_%d" % s] = "#%s_star%d" % (name.lower(), s)
    b = button(name, (x, y, 0), (2.0, bh), text=("H%d" % n) if hard else str(n),
               fill="button_locked", comps=[comp], text_size="body",
               children=[open_face, lock] + stars, id=name.lower(), tag="MAP_STAGE", active=not hard)
    return b


def map_screen():
    kids = [label("MAP_TITLE", (0, 10.2, 0), "map_title", size="title", color=(1, 0.85, 0.3, 1)),
            label("STARS_LABEL", (-2.4, 9.1, 0), "stars", size="body"),
            label("STAR_TOTAL_TXT", (0.4, 9.1, 0), text="0", size="heading", color=(1, 0.9, 0.3, 1), id="star_total")]
    pages, hard_ids = [], []
    for p in range(STAGES // PER_PAGE):
        buttons = []
        for n in range(p * PER_PAGE + 1, p * PER_PAGE + PER_PAGE + 1):
            buttons.append(stage_button(n, False))
            buttons.append(stage_button(n, True))
            hard_ids.append("#a_stage_%d_h" % n)
        pages.append(obj("PAGE_%d" % (p + 1), (0, 0, 0), id="page%d" % p, active=False, children=buttons))
    kids += pages
    kids += [obj("STAGE_PAGE", comps=[{"type": "STAGE_PAGE", "PAGE_UP_BUTTON": "#pgup", "PAGE_DOWN_BUTTON": "#pgdn",
                                       "STAGE_PACK": ["#page%d" % p for p in range(6)]}]),
             obj("H_STAGE", comps=[{"type": "H_STAGE", "H_STAGE_ALL": hard_ids}]),
             button("PAGE_UP", (3.4, -1.9, 0), (3.6, 1.0), "page_up", id="pgup", active=False),
             button("PAGE_DOWN", (-3.4, -1.9, 0), (3.6, 1.0), "page_down", id="pgdn", active=False),
             obj("STAGE_RING", (0, 0, 0), id="ring", children=[
                 *frame("FRAME", (0, 0, 0), 2.4, 1.3)["children"]]),
             obj("MAP_IMG_TF", (0, 7.0, 0.5), id="img_tf")]
    for n in range(1, STAGES + 1):
        kids.append(obj("MAP_IMG_A_STAGE_%d" % n, (0, 7.0, 999), active=False, children=[
            shape("IMAGE", (0, 0, 0.1), (6.0, 2.4, 0.05), "StgGroundA" if n % 2 else "StgGroundB"),
            label("NAME", (0, 0, -0.1), text="STAGE %d" % n, size="heading")]))
    # the stage-info panel
    info = [panel("PANEL_BG", (0, 0, 0.3), (11.0, 4.6)),
            portrait("GIRL_FACE", (-4.7, 1.55, 0), 1.1, "girl", id="girl"),
            portrait("KING_FACE", (-4.7, 1.55, 0), 1.1, "king", id="king", active=False),
            portrait("QUEEN_FACE", (-4.7, 1.55, 0), 1.1, "queen", id="queen", active=False),
            label("K_TALK_TXT", (0.4, 1.72, 0), text="", size="small", id="briefing", max_width=8.4),
            label("PLANE_LABEL", (-2.6, 0.95, 0), "plane_needed", size="label"),
            label("PP_NUMBER_DARK_TXT", (0.52, 0.91, 0.01), text="M0", size="label", color=(0, 0, 0, 0.6), id="pp_dark"),
            label("PP_NUMBER_TXT", (0.5, 0.95, 0), text="M0", size="label", color=(1, 0.9, 0.3, 1), id="pp_txt")]
    lines = [("star1", None), ("star2", "ment2"), ("star3", None), ("star4", "ment4")]
    for i, (key, special) in enumerate(lines):
        y = 0.35 - i * 0.55
        info.append(star("CL_EMPTY_%d" % (i + 1), (-4.8, y, 0.01), 0.45, False))
        info.append(star("CL_MENT_%d" % (i + 1), (-4.8, y, 0), 0.45, True, id="cl%d" % (i + 1), active=False))
        if special == "ment2":
            info.append(label("CLEAR_MENT_2_DARK_TXT", (0.02, y - 0.02, 0.01), text=T["star2"][1], size="label",
                              color=(0, 0, 0, 0.6), id="ment2_dark"))
            info.append(label("CLEAR_MENT_2_TXT", (0, y, 0), text=T["star2"][1], size="label", id="ment2"))
        elif special == "ment4":
            info.append(obj("CLEAR_MENT_4_DARK_TXT", (0, y, 0), id="ment4", children=[label("T", (0, 0, 0), key, size="label")]))
        else:
            info.append(label("MENT_%d" % (i + 1), (0, y, 0), key, size="label"))
    info.append(obj("NO_STAR_PANNEL", (0, -1.9, -0.1), id="nostar", active=False, children=[
        label("NO_STAR_TXT", (-1.0, 0, 0), "no_stars", size="label", color=(1, 0.5, 0.4, 1), id="nostar_txt"),
        label("NO_STAR_NUM_TXT", (3.2, 0, 0), text="0", size="body", color=(1, 0.9, 0.3, 1), id="nostar_num")]))
    k, e, j, c = T["star2"]
    pk, pe, pj, pc = T["star2_protect"]
    rk, re_, rj, rc = T["star2_rescue"]
    info_obj = obj("STAGE_INFO", (0, -4.9, -0.3), children=info, comps=[
        {"type": "MISSION_MANAGER", "NO_STAR_PANNEL": "#nostar", "NO_STAR_TXT": "#nostar_txt",
         "NO_STAR_NUM_TXT": "#nostar_num", "CL_MENT_1": "#cl1", "CL_MENT_2": "#cl2", "CL_MENT_3": "#cl3",
         "CL_MENT_4": "#cl4", "PP_NUMBER_DARK_TXT": "#pp_dark", "PP_NUMBER_TXT": "#pp_txt", "K_TALK_TXT": "#briefing",
         "GIRL_FACE": "#girl", "KING_FACE": "#king", "QUEEN_FACE": "#queen"},
        {"type": "CLEAR_MENT_2", "K_text": k, "E_text": e, "J_text": j, "C_text": c,
         "K_protect_text": pk, "E_protect_text": pe, "J_protect_text": pj, "C_protect_text": pc,
         "K_rescue_text": rk, "E_rescue_text": re_, "J_rescue_text": rj, "C_rescue_text": rc,
         "CLEAR_MENT_2_TXT": "#ment2", "CLEAR_MENT_2_DARK_TXT": "#ment2_dark", "CLEAR_MENT_4_DARK_TXT": "#ment4"}])
    kids.append(info_obj)
    kids += [button("STAGE_START", (3.2, -10.4, 0), (4.0, 1.3), "launch", fill="button_go", text_size="heading"),
             button("BACK", (-3.4, -10.4, 0), (3.6, 1.2), "to_hangar", icon_shape="back",
                    comps=[{"type": "BackButton"}])]
    kids.append(obj("STAGE_SELECT", comps=[{"type": "STAGE_SELECT", "PN": "#nomal", "STAGE_RING": "#ring", "NS": "#next_scene",
                                            "MAP_IMG_TF": "#img_tf", "STAR_TOTAL_TXT": "#star_total"}]))
    return obj("MAP", (0, MAP_Y, SCREEN_Z), children=kids)


def settings_panel():
    def yes_no(name, pid, ask, yes_comp, no_flag):
        return obj(name, (0, 0, -1.0), id=pid, active=False, children=[
            panel("PANEL_BG", (0, 0, 0.3), (9.0, 3.4), fill="panel_warn"),
            label("ASK", (0, 0.7, 0), ask, size="body"),
            button(name[:4] + "_YES", (-2.0, -0.7, -0.2), (2.6, 1.0), "yes", comps=[yes_comp]),
            button(name[:4] + "_NO", (2.0, -0.7, -0.2), (2.6, 1.0), "no",
                   comps=[{"type": "SETTING_1", no_flag: True, no_flag.replace("_NO_BT", "_PL"): "#" + pid}])])
    langs = [("한국어", "K"), ("English", "E"), ("日本語", "J"), ("中文", "C")]
    lang_buttons = [button("LANG_" + f, (0, 2.4 - i * 1.4, -0.2), (4.4, 1.1), text=t, text_size="heading",
                           comps=[{"type": "LANGUAGE_PANEL", f: True, "LOBBY_SCENE": True}])
                    for i, (t, f) in enumerate(langs)]
    lang_panel = obj("LANG_PL", (0, 0, -1.0), id="lang_pl", active=False, children=[
        panel("PANEL_BG", (0, 0, 0.3), (6.0, 8.2))] + lang_buttons + [
        button("LANG_BACK", (0, -3.3, -0.2), (3.0, 1.0), "close", icon_shape="back",
               comps=[{"type": "SETTING_1", "BACK_BT": True, "LANG_PL": "#lang_pl"}, {"type": "BackButton"}])])
    return obj("SETTING_PL", (0, 0, -2.0), id="settings", active=False, children=[
        panel("PANEL_BG", (0, 0, 0.3), (10.0, 12.0)),
        label("SETTINGS_TITLE", (0, 5.0, 0), "settings", size="title"),
        sound_button((3.9, 5.0, -0.2), 1.2, SCREEN_Z, "settings_sound"),
        button("LANG_BT", (0, 3.2, -0.2), (7.0, 1.2), "language",
               comps=[{"type": "SETTING_1", "LANG_BT": True, "LANG_PL": "#lang_pl"}]),
        button("SAVE_BT", (0, 1.6, -0.2), (7.0, 1.2), "cloud_save",
               comps=[{"type": "SETTING_1", "SAVE_BT": True, "SAVE_PL": "#save_pl"}]),
        button("LOAD_BT", (0, 0.0, -0.2), (7.0, 1.2), "cloud_load",
               comps=[{"type": "SETTING_1", "LOAD_BT": True, "LOAD_PL": "#load_pl"}]),
        button("RELOAD", (0, -1.6, -0.2), (7.0, 1.2), "reload", comps=[{"type": "delete", "level": "#reload_state"}]),
        label("RELOAD_STATE", (0, -2.6, 0), text="", size="label", id="reload_state"),
        button("RATE", (0, -3.6, -0.2), (7.0, 1.2), "rate",
               comps=[{"type": "URL_RATING", "packageId": "com.aerowake.game"}]),
        button("SIGN_IN", (-1.8, -5.0, -0.2), (3.4, 1.0), "sign_in", comps=[{"type": "Logout", "LOGIN": True}]),
        button("SIGN_OUT", (1.8, -5.0, -0.2), (3.4, 1.0), "sign_out", comps=[{"type": "Logout", "LOGOUT": True}]),
        yes_no("SAVE_PL", "save_pl", "cloud_save_ask", {"type": "save1"}, "SAVE_NO_BT"),
        yes_no("LOAD_PL", "load_pl", "cloud_load_ask", {"type": "LOAD1"}, "LOAD_NO_BT"),
        lang_panel])


def lobby_scene():
    _ids.clear()
    rig_clips = [
        {"name": "LOBBY_2", "length": 1, "tracks": [{"path": "", "property": "position",
                                                      "keys": [[0, 0, 0, 0], [1, 0, MAP_Y, 0]]}]},
        {"name": "LOBBY_3", "length": 1, "tracks": [{"path": "", "property": "position",
                                                      "keys": [[0, 0, MAP_Y, 0], [1, 0, 0, 0]]}]},
    ]
    soon = obj("COMING_SOON", (0, 0, 10), id="soon", active=False, children=[
        panel("PANEL_BG", (0, 0, 0.2), (5.0, 1.6), fill="panel_warn"),
        label("TEXT", (0, 0, 0), "coming_soon", size="body")])
    settings_on_camera = settings_panel()
    settings_on_camera["position"] = [0, 0, SCREEN_Z - 2]
    objects = singletons(False) + [
        obj("PP_NOMAL", id="nomal", comps=[{"type": "PP_NOMAR"}]),
        obj("LOBBY_RIG", id="rig", comps=[{"type": "Animator", "clips": rig_clips}],
            children=[camera([soon, settings_on_camera])]),
        hangar_screen(),
        map_screen(),
        obj("CARRIER", (-1.3, 4.2, SCREEN_Z), id="carrier", children=[
            obj("FLAME", (0, -1.4, 0), id="fire", active=False, comps=[
                {"type": "ParticleSystem", "looping": True, "rate": 60, "lifetime": 0.4, "speed": 3, "size": 0.5,
                 "startColor": [1, 0.7, 0.25, 1], "endColor": [0.6, 0.2, 0.05, 0], "maxParticles": 60}])]),
        obj("NEXT_SCENE", id="next_scene", comps=[
            {"type": "NEXT_SCENE", "Stage_Scene": "A_STAGE_1", "BLACK_SCREEN": "#black", "PP_OBJ_TR": "#carrier",
             "PP_OBJ_FIRE": "#fire", "MOVE_SLIDE_MG": "#slide", "LOBBY_animator": "#rig", "COMING_SOON": "#soon"}]),
        obj("PP_LV_UP_MG", comps=[hangar_component()]),
        obj("MOVE_SLIDE_MG", id="slide", comps=[{"type": "MOVE_SLIDE", "test": 0.05, "ab": 2, "A": "#mark_a",
                                                 "B": "#mark_b", "LOBBY_animator": "#rig"}],
            children=[obj("A", id="mark_a"), obj("B", id="mark_b")]),
        obj("Canvas_TOP", children=[black_screen()]),
        obj("MUSIC", comps=[{"type": "AudioSource", "clip": "music_lobby", "music": True, "loop": True,
                             "playOnAwake": True, "volume": 0.8}]),
    ]
    return {"name": "LOBBY", "objects": objects}


def hangar_component():
    c = {"type": "PP_LV_UP", "PP_SERECT_UI": "#box", "MINI_PP_SERECT_UI": "#mbox", "shortage_PANNEL": "#shortage",
         "COIN_TOTAL_TXT": "#coin_total", "COIN_LV_UP_PRISE_TXT": "#price", "MINI_COIN_LV_UP_PRISE_TXT": "#mprice",
         "PP_AT_TXT": "#at", "PP_HP_TXT": "#hp", "PP_AT_TXT_1": "#at1", "PP_HP_TXT_1": "#hp1",
         "PP_AT_NEXT_TXT": "#atn", "PP_HP_NEXT_TXT": "#hpn", "PP_LV_TXT": "#lv", "PP_LV_NEXT_TXT": "#lvn",
         "MINI_PP_AT_TXT": "#mat", "MINI_PP_AT_TXT_1": "#mat1", "MINI_PP_AT_NEXT_TXT": "#matn",
         "MINI_PP_LV_TXT": "#mlv", "MINI_PP_LV_NEXT_TXT": "#mlvn", "LV_UP_PRISE": "#lvup",
         "LV_UP_MINI_PRISE": "#mlvup", "PORTAL3": "#portal"}
    for n in range(1, 12):
        c["PP%02d" % n] = "#slot%02d" % n
        c["MINI_PP%02d" % n] = "#mslot%02d" % n
        c["PP%02d_PRISE" % n] = "#prise%02d" % n
        c["MINI_PP%02d_PRISE" % n] = "#mprise%02d" % n
        c["PP_%02d_LOBBY" % n] = "#p_%d" % n
        c["MINI_PP_%02d_LOBBY" % n] = "#mp_%d" % n
    return c


def stage_tables():
    """The stage state manager's per-stage tables (campaign.py), shared by the scenes that may create it first."""
    comp = {"type": "EP_LV_MANAGER"}
    comp.update(campaign.tables())
    return {"name": "EP_LV_MANAGER", "components": [comp]}


# ---------------------------------------------------------------- the key map
CONTROLS_TEXTS = {
    "controls_title": ("조작 설정", "CONTROLS", "操作設定", "操作设置"),
    "controls_pick": ("바꿀 칸을 고르세요", "Choose a slot to change", "変える欄を選んでください", "选择要更改的栏"),
    "controls_wait": ("새 키를 누르세요 (Esc: 취소)", "Press the new key (Esc: keep)", "新しいキーを押してください (Esc: 取消)",
                      "请按新的键 (Esc: 取消)"),
    "act_left": ("왼쪽", "Left", "左", "左"),
    "act_right": ("오른쪽", "Right", "右", "右"),
    "act_up": ("위", "Up", "上", "上"),
    "act_down": ("아래", "Down", "下", "下"),
    "act_confirm": ("확인 / 정지 비행", "Confirm / hold", "決定 / 保持", "确认 / 保持"),
    "controls_pad": ("게임패드: 스틱이나 방향 버튼으로 조종, A 확인, B 뒤로, Start 일시 정지. 아무것도 누르지 않으면 슬로 모션.",
                     "Gamepad: stick or d-pad steers, A confirms, B goes back, Start pauses. Nothing held: slow motion.",
                     "ゲームパッド: スティックか十字キーで操縦、A 決定、B 戻る、Start ポーズ。何も押さないとスローモーション。",
                     "手柄: 摇杆或方向键操纵，A 确认，B 返回，Start 暂停。什么都不按时为慢动作。"),
    "controls_reset": ("기본값", "Defaults", "初期設定", "默认"),
}


def controls_scene():
    """The "CONTROLS" screen: one row per action, two key slots each, defaults and close."""
    _ids.clear()
    T.update(CONTROLS_TEXTS)
    rows = []
    actions = ["act_left", "act_right", "act_up", "act_down", "act_confirm"]
    for i, key in enumerate(actions):
        y = 5.6 - i * 1.7
        rows.append(label("ROW_" + str(i), (-3.0, y, 0), text_key=key, size="label", max_width=4.4))
        for slot in range(2):
            lid = uid("key_%d_%d" % (i, slot))
            rows.append(button("KEY_%d_%d" % (i, slot), (0.9 + slot * 2.7, y, -0.2), (2.5, 1.2), text="-",
                               text_size="label", comps=[{"type": "CONTROLS_KEY", "ACTION": i, "SLOT": slot,
                                                           "MENU": "#controls", "LABEL": "#" + lid + "_txt"}]))
            rows[-1]["children"][-1]["id"] = lid + "_txt"
            rows[-1]["children"][-1]["components"][0]["text"] = "-"
    menu = obj("CONTROLS", (0, 0, SCREEN_Z), id="controls",
               comps=[{"type": "CONTROLS_MENU", "HINT_IDLE": "#hint_idle", "HINT_WAIT": "#hint_wait"}],
               children=[panel("PANEL_BG", (0, -0.2, 0.3), (10.6, 21.2)),
                         label("TITLE", (0, 9.0, 0), text_key="controls_title", size="title", color=colour("gold")),
                         label("HINT_IDLE", (0, 7.5, 0), text_key="controls_pick", size="small", id="hint_idle"),
                         label("HINT_WAIT", (0, 7.5, 0), text_key="controls_wait", size="small", id="hint_wait",
                               active=False, color=colour("gold"))] + rows + [
                   label("PAD", (0, -3.6, 0), text_key="controls_pad", size="small", max_width=9.6),
                   button("RESET", (-2.5, -8.7, -0.2), (4.2, 1.3), "controls_reset",
                          comps=[{"type": "CONTROLS_KEY", "RESET": True, "MENU": "#controls"}]),
                   button("CLOSE", (2.5, -8.7, -0.2), (4.2, 1.3), "close",
                          comps=[{"type": "CONTROLS_KEY", "CLOSE": True, "MENU": "#controls"}, {"type": "BackButton"}]),
               ])
    objects = singletons(False) + [camera(), menu, obj("Canvas_TOP", children=[black_screen()])]
    return {"name": "CONTROLS", "objects": objects}


def write(path, data):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write(os.path.join(ASSETS, "templates", "STAGE_TABLES.json"), stage_tables())
    write(os.path.join(ASSETS, "scenes", "LOGO.json"), logo_scene())
    write(os.path.join(ASSETS, "scenes", "LOBBY.json"), lobby_scene())
    write(os.path.join(ASSETS, "scenes", "PLATFORM_TEST.json"), platform_test_scene())
    write(os.path.join(ASSETS, "scenes", "CONTROLS.json"), controls_scene())
