#!/usr/bin/env python3
"""Writes the boot scene, the lobby scene and the stage-table template.

The lobby is regular enough (42 stage buttons twice, 22 plane slots) that it is
generated; edit this file and run it from the repository root:
    python3 tools/scenes/lobby_scenes.py
"""
import json
import math
import os

import campaign
import plane_names
from ui_kit import SCALE, TEXTS as T, button_face, colour, icon, node, panel as kit_panel, portrait, sound_button, \
    star, talk_l, text_size, ui_shape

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


def text_px(size):
    """A canvas text's font size: pixels of the 584-wide portrait screen, as the type scale's are of its height."""
    return SCALE[size]


def shape(name, pos, scale, material, mesh=0, **kw):
    return obj(name, pos, [{"type": "Renderer", "mesh": mesh, "material": material}], scale=list(scale), **kw)


def label(name, pos, text_key=None, text=None, size="body", color=(1, 1, 1, 1), align=1, max_width=0, fit_width=0,
          fixed=False, **kw):
    """A 3D text of a named type size; with text_key it shows that text in the record's language.
    fit_width: the room large text may grow into (its box's width); fixed: it keeps its size at large text
    (a tag whose box has no room above and below)."""
    lid = kw.pop("id", None) or uid("txt_" + name.lower())
    comps = [{"type": "TextLabel", "text": text if text is not None else (T[text_key][1] if text_key else ""),
              "characterSize": text_size(size, SCREEN_Z), "color": list(color), "alignment": align}]
    if max_width:
        comps[0]["maxWidth"] = max_width
    if fit_width:
        comps[0]["fitWidth"] = round(fit_width, 4)
    if fixed:
        comps[0]["fixedSize"] = True
    if text_key:
        comps.append(talk_l(text_key, lid))
    return obj(name, pos, comps, id=lid, **kw)


def panel(name, pos, size, fill="panel", blocks_taps=False, **kw):
    """A kit panel; blocks_taps gives it a collider, so a tap on its face stops there."""
    p = kit_panel(name, pos, size, SCREEN_Z, fill=fill, **kw)
    if blocks_taps:
        p["components"].append({"type": "Collider", "size": [1, 1, 0.1]})
    return p


def button(name, pos, size, text_key=None, text=None, fill="button", comps=None, text_size="body",
           children=None, icon_shape=None, fixed_text=False, **kw):
    """A kit button; with an icon the label moves right to make room for it on the left."""
    w, h = size
    kids = [button_face(size, SCREEN_Z, fill=fill, z=0.05)]
    shift = 0
    if icon_shape:
        side = min(h * 0.62, 0.8)
        shift = side * 0.55
        kids.append(icon("ICON", icon_shape, (-w / 2 + side * 0.5 + 0.25, 0, -0.05), side))
    if text_key or text is not None:
        kids.append(label("LABEL", (shift, 0, -0.1), text_key=text_key, text=text, size=text_size,
                          fit_width=w - 2 * shift - 0.3, fixed=fixed_text))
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


def canvas_image(name, rect, fill, order, shape="panel", **look):
    """A picture-space image: rect is x, y, width, height in fractions of the picture, from its bottom left."""
    c = {"type": "UiImage", "rect": list(rect), "color": list(fill), "order": order, "shape": shape}
    c.update(look)
    return obj(name, comps=[c])


def launch_black_screen():
    """The launch's fade to black, and on it the loading card: the stage's number and a bar that fills over
    the launch, shown once the screen has been black for 0.3 s."""
    k, e, j, c = T["loading_stage"]
    parts = [
        canvas_image("CARD_BG", (0.12, 0.43, 0.76, 0.14), colour("panel"), 41, radius=0.3, border=0.04,
                     borderColor=colour("panel_border")),
        obj("LOADING_TXT", id="loading_txt", comps=[{"type": "UiText", "rect": [0.12, 0.505, 0.76, 0.045],
                                                      "text": e.replace("{0}", "1"), "fontSize": text_px("body"),
                                                      "color": colour("text"), "alignment": 1, "order": 42}]),
        canvas_image("BAR_BG", (0.2, 0.455, 0.6, 0.022), colour("star_empty"), 42, radius=1, border=0.2,
                     borderColor=colour("panel_border")),
        obj("BAR", id="loading_bar", comps=[{"type": "UiImage", "rect": [0.2, 0.455, 0.6, 0.022],
                                             "color": colour("gold"), "order": 43, "shape": "panel", "radius": 1,
                                             "fillAmount": 0}]),
    ]
    for i, p in enumerate(parts):
        p["id"] = p.get("id") or "loading_part_%d" % i
        p["active"] = False
    card = obj("LOADING_CARD", id="loading_card", active=False, comps=[
        {"type": "LOADING_CARD", "NS": "#next_scene", "BAR": "#loading_bar", "LOADING_TXT": "#loading_txt",
         "PARTS": ["#" + p["id"] for p in parts], "K_text": k, "E_text": e, "J_text": j, "C_text": c}],
        children=parts)
    black = black_screen()
    black["components"][1].update({"LOADING_SEE": True, "LOADING": "#loading_card"})
    black["children"] = [card]
    return black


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
    return obj("GameManager", comps=[{"type": "GameManager", "Status_Display": "#status"}], children=[status_bar()])


STATUS_DEPTH = SCREEN_Z - 3


def status_bar():
    """The platform's status line as a bar across the top edge, above every screen's content; its bar is the
    label's own child, so it shows and hides with the line."""
    half_h = STATUS_DEPTH * math.tan(math.radians(30))
    h = 0.72  # room for the line at large text
    bar = kit_panel("BG", (0, 0, 0.05), (9.6, h), STATUS_DEPTH, fill="panel", radius=0.004, border=0.002, shadow=0)
    return label("STATUS", (0, half_h - h / 2, STATUS_DEPTH), text="", size="small", color=(1, 1, 0.75, 1),
                 id="status", active=False, children=[bar])


def display_setup():
    """The stages' display set-up: the portrait picture letterboxed in any window shape."""
    return obj("screen_limit", comps=[{"type": "screen_limit"}])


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
        display_setup(),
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
    """A plane of assets/models/planes.glb on the hangar's stand, seen a little from above; the stand turns BODY."""
    model = {"type": "Renderer", "model": "planes", "modelNode": node}
    return obj(name, pos, children=[obj("BODY", (0, 0, 0), [model], scale=[scale] * 3)], rotation=[-28, 0, 0], **kw)


# The hangar's rows, top to bottom (hangar units: the screen is 23.1 high and 11.24 wide at its depth).
TITLE_Y, COINS_Y, TALK_Y = 9.95, 8.95, 7.85
MAIN_AT, WING_AT = (-1.7, 5.3), (3.3, 5.5)        # the planes on their stands
NAME_Y, DESC_Y, BARS_Y = 3.05, 2.45, 1.7           # name plate, description, first figure bar
MAIN_ROW_Y, WING_ROW_Y = -1.15, -4.35              # slot rows (two rows of five each)
UPGRADE_Y = -7.55
SLOT_W, SLOT_H, SLOT_DX, SLOT_DY, PER_ROW = 2.0, 1.1, 2.2, 1.25, 5
# The slots in the order stages open them; 6 (and main 9, wing 7) are opened by no stage and sit in the last place.
MAIN_ORDER = [1, 2, 3, 4, 5, 7, 8, 11, 10, 6, 9]
WING_ORDER = [1, 2, 3, 4, 5, 8, 9, 10, 11, 6, 7]
MAIN_OPENS = {3: 6, 4: 14, 5: 18, 7: 23, 8: 28, 10: 36, 11: 32}   # plane: the stage whose clear opens it
WING_OPENS = {3: 11, 4: 17, 5: 21, 8: 26, 9: 30, 10: 34, 11: 38}
STAGE_WORD = ("스테이지 %d", "Stage %d", "ステージ%d", "第%d关")


def slot_at(place, row_y):
    place = min(place, 2 * PER_ROW - 1)
    col, row = place % PER_ROW, place // PER_ROW
    return (-(PER_ROW - 1) * SLOT_DX / 2 + col * SLOT_DX, row_y - row * SLOT_DY, 0)


def texts(name, pos, four, size="body", color=(1, 1, 1, 1), align=1, max_width=0, fixed=False, **kw):
    """A label showing one of four texts (Korean, English, Japanese, Chinese) by the record's language."""
    lid = kw.pop("id", None) or uid("txt_" + name.lower())
    comps = [{"type": "TextLabel", "text": four[1], "characterSize": text_size(size, SCREEN_Z), "color": list(color),
              "alignment": align},
             {"type": "TALK_L", "K_text": four[0], "E_text": four[1], "J_text": four[2], "C_text": four[3],
              "K_TALK_TXT": "#" + lid}]
    if max_width:
        comps[0]["maxWidth"] = max_width
    if fixed:
        comps[0]["fixedSize"] = True
    return obj(name, pos, comps, id=lid, **kw)


def silhouette(name, pos, stage):
    """A locked slot: the plane's dark outline, a lock and the stage whose clear opens it, behind the slot's button."""
    size = (SLOT_W, SLOT_H)
    return obj(name, (pos[0], pos[1], pos[2] + 0.2), children=[
        kit_panel("BG", (0, 0, 0.02), size, SCREEN_Z, fill="star_empty", radius=0.02, border=0.003, shadow=0),
        icon("PLANE", "plane", (0, 0.0, 0), 0.95, fill=[0.03, 0.05, 0.11, 1], line=[0.3, 0.37, 0.52, 1],
             border=0.05),
        icon("LOCK", "lock", (-0.74, 0.26, -0.01), 0.34, fill="text_dim"),
        texts("OPENS", (0.05, -0.1, -0.02), tuple(w % stage for w in STAGE_WORD), size="small",
              color=[0.85, 0.9, 1, 1], max_width=1.8, fixed=True)])


def stand(name, at, width, ring):
    """A lit stand: a steel plinth, a glowing ring on its top and a soft cone of light from above."""
    x, y = at
    return obj(name, (x, y, 0.6), children=[
        obj("SPOT", (0, 0.6, 0.4), [{"type": "Renderer", "mesh": 3, "material": "HangarSpot"}],
            scale=[width * 0.8, 4.2, 0.2]),
        obj("PLINTH", (0, -1.45, 0), [{"type": "Renderer", "mesh": 2, "material": "HangarStand"}],
            rotation=[-28, 0, 0], scale=[width, 0.22, width * 0.55]),
        obj("RING", (0, -1.3, -0.35), [ui_shape("circle", [0, 0, 0, 0], border=0.08, border_colour=ring)],
            scale=[width * 0.98, width * 0.3, 1])])


def hangar_screen():
    z = SCREEN_Z
    kids = [label("HANGAR_TITLE", (0, TITLE_Y, 0), "hangar", size="title", color=(1, 0.85, 0.3, 1)),
            label("COIN_LABEL", (-2.2, COINS_Y, 0), "coins", size="body", align=1),
            icon("COIN_ICON", "coin", (-0.5, COINS_Y, 0), 0.6, fill="gold"),
            label("COIN_TOTAL_TXT", (0.6, COINS_Y, 0), text="0", size="heading", color=(1, 0.9, 0.3, 1),
                  id="coin_total", align=0)]
    kids += [stand("MAIN_STAND", MAIN_AT, 3.6, colour("plane_trim")),
             stand("WING_STAND", WING_AT, 2.4, [0.13, 0.78, 0.91, 1])]
    # display models, one of each kind shown at a time, turned by the stand
    models, bodies = [], []
    for n in range(1, 12):
        models.append(plane_model("P_%d" % n, (MAIN_AT[0], MAIN_AT[1], 0), "PP%02d" % n, scale=1.25, id="p_%d" % n,
                                  active=False))
        models.append(plane_model("MP_%d" % n, (WING_AT[0], WING_AT[1], 0), "MINI_PP%02d" % n, scale=1.6,
                                  id="mp_%d" % n, active=False))
        bodies += ["/HANGAR/P_%d/BODY" % n, "/HANGAR/MP_%d/BODY" % n]
    kids += models
    kids += [label("PP_LV_TXT", (MAIN_AT[0], MAIN_AT[1] - 1.45, -0.5), text="LV0", size="label", id="lv"),
             label("MINI_PP_LV_TXT", (WING_AT[0], WING_AT[1] - 1.45, -0.5), text="LV0", size="label", id="mlv")]

    # the figures, as numbers and as bars (HANGAR_STAND sets the bars' lengths)
    bar_x, bar_len = -2.45, 2.9
    def bar_row(name, y, key, value_name, value, ident, bar_ident, left=-5.3):
        track = kit_panel("TRACK", (bar_len / 2, 0, 0.02), (bar_len, 0.26), SCREEN_Z, fill="star_empty",
                          radius=0.02, border=0, shadow=0)
        fill = obj("BAR", (0, 0, 0), [ui_shape("panel", colour("gold"), radius=1.0)], id=bar_ident,
                   scale=[0.01, 0.22, 1])
        grow = obj("GAIN", (0, 0, 0.01), [ui_shape("panel", [0.45, 0.95, 0.5, 1], radius=1.0)],
                   id=bar_ident + "_next", scale=[0.01, 0.22, 1])
        return [label(name, (left, y, 0), key, size="label", align=0),
                obj(name + "_BAR", (bar_x if left < 0 else left + 1.9, y, 0), children=[track, fill, grow]),
                label(value_name, ((bar_x if left < 0 else left + 1.9) + bar_len + 0.25, y, 0), text=value,
                      size="label", id=ident, align=0)]
    kids += bar_row("AT_LABEL", BARS_Y, "attack", "PP_AT_TXT", "40", "at", "at_bar")
    kids += bar_row("HP_LABEL", BARS_Y - 0.55, "energy", "PP_HP_TXT", "100", "hp", "hp_bar")
    wing_bar = bar_row("MINI_AT_LABEL", BARS_Y - 1.1, None, "MINI_PP_AT_TXT", "20", "mat", "mat_bar")
    wing_bar[0] = texts("MINI_AT_LABEL", (-5.3, BARS_Y - 1.1, 0), ("보조기 공격력", "Wing attack", "僚機攻撃力", "僚机攻击力"),
                        size="label", align=0)
    kids += wing_bar

    # slots: main and wing, two rows of five each, with silhouettes where a stage opens a plane
    def slots(prefix, order, opens, row_y, tag, ident):
        out = []
        for place, n in enumerate(order):
            at = slot_at(place, row_y)
            if n in opens:
                out.append(silhouette("LOCKED_%s%02d" % (tag, n), at, opens[n]))
            out.append(button("%s%02d" % (prefix, n), at, (SLOT_W, SLOT_H), text="%s%d" % (tag, n),
                              text_size="label", id="%s%02d" % (ident, n), active=n in (1, 2)))
        return out
    kids.append(label("MAIN_ROW", (-5.3, MAIN_ROW_Y + 0.95, 0), "main", size="label", align=0))
    kids += slots("LV_BUTTEON", MAIN_ORDER, MAIN_OPENS, MAIN_ROW_Y, "M", "slot")
    kids.append(label("WING_ROW", (-5.3, WING_ROW_Y + 0.95, 0), "wing", size="label", align=0))
    kids += slots("LV_MINI_BUTTEON", WING_ORDER, WING_OPENS, WING_ROW_Y, "S", "mslot")
    kids += [frame("PP_SERECT_UI", slot_at(0, MAIN_ROW_Y), SLOT_W + 0.16, SLOT_H + 0.16, id="box"),
             frame("MINI_PP_SERECT_UI", slot_at(0, WING_ROW_Y), SLOT_W + 0.16, SLOT_H + 0.16, id="mbox")]
    # price panels: the chosen plane's name plate, its code beside its name, and what it does
    for n in range(1, 12):
        (names, descs), (wnames, wdescs) = plane_names.MAIN[n], plane_names.WING[n]
        kids.append(obj("PP%02d_PRISE" % n, (MAIN_AT[0], NAME_Y, 0), id="prise%02d" % n, active=False, children=[
            texts("NAME", (0, 0, 0), tuple("M%d  %s" % (n, v) for v in names), size="body",
                  color=colour("gold_text")),
            texts("DESC", (0, DESC_Y - NAME_Y, 0), descs, size="small", color=colour("text_dim"), max_width=6.2)]))
        kids.append(obj("MINI_PP%02d_PRISE" % n, (WING_AT[0], NAME_Y, 0), id="mprise%02d" % n, active=False,
                        children=[
            texts("NAME", (0, 0, 0), tuple("S%d  %s" % (n, v) for v in wnames), size="body",
                  color=(0.6, 0.95, 1, 1)),
            texts("DESC", (0, DESC_Y - NAME_Y, 0), wdescs, size="small", color=colour("text_dim"), max_width=4.0)]))
    # upgrade panels
    def upgrade_panel(name, pid, buy_name, rows):
        inner = [panel("PANEL_BG", (0, 0, 0.3), (10.4, 3.3)),
                 label("NEXT_LV_TITLE", (-3.0, 1.0, 0), "next", size="label"),
                 button(buy_name, (2.8, 1.0, -0.2), (2.6, 0.9), "buy")]
        inner += rows
        return obj(name, (0, -4.4, -0.8), id=pid, active=False, children=inner)
    kids.append(upgrade_panel("LV_UP_PRISE", "lvup", "COIN_PRISE", [
        label("PP_LV_NEXT_TXT", (-0.6, 1.0, 0), text="LV1", size="label", id="lvn"),
        label("PP_AT_TXT_1", (1.6, -0.1, 0), text="40", size="label", id="at1"),
        label("PP_AT_NEXT_TXT", (3.6, -0.1, 0), text="43", size="label", id="atn", color=(0.5, 1, 0.5, 1)),
        label("AT_LABEL", (-2.6, -0.1, 0), "attack", size="label"),
        label("PP_HP_TXT_1", (1.6, -0.9, 0), text="100", size="label", id="hp1"),
        label("PP_HP_NEXT_TXT", (3.6, -0.9, 0), text="109", size="label", id="hpn", color=(0.5, 1, 0.5, 1)),
        label("HP_LABEL", (-2.6, -0.9, 0), "energy", size="label")]))
    kids.append(upgrade_panel("LV_UP_MINI_PRISE", "mlvup", "MINI_COIN_PRISE", [
        label("MINI_PP_LV_NEXT_TXT", (-0.6, 1.0, 0), text="LV1", size="label", id="mlvn"),
        label("MINI_PP_AT_TXT_1", (1.6, -0.1, 0), text="20", size="label", id="mat1"),
        label("MINI_PP_AT_NEXT_TXT", (3.6, -0.1, 0), text="22", size="label", id="matn", color=(0.5, 1, 0.5, 1)),
        label("AT_LABEL", (-2.6, -0.1, 0), "attack", size="label")]))
    # the upgrade buttons carry the next level's price
    def upgrade_button(name, x, w, key, price_id):
        b = button(name, (x, UPGRADE_Y, 0), (w, 1.4), children=[
            label("LABEL", (0, 0.27, -0.1), key, size="label"),
            icon("COIN", "coin", (-0.45, -0.32, -0.1), 0.36, fill="gold"),
            label("PRICE", (-0.2, -0.32, -0.1), text="0", size="label", color=colour("gold_text"), id=price_id,
                  align=0)])
        return b
    kids += [upgrade_button("PP_LV_UP", -2.8, 4.4, "upgrade", "price"),
             upgrade_button("PP_LV_MINI_UP", 2.5, 4.4, "upgrade_wing", "mprice"),
             button("NEXT", (3.4, -10.4, 0), (3.6, 1.2), "to_map", fill="button_go"),
             # The score is reported before the board opens, so the board shows it.
             button("LEADERBOARD", (-0.35, -10.4, 0), (3.4, 1.2),
                    comps=[{"type": "Leaderboard", "TarGet_LeaderboardUI": True, "SCORE_TXT": "#score_txt"},
                           {"type": "SETTING_1", "LOAD_BT": True, "LOAD_PL": "#board_pl"}],
                    children=[label("BOARD_LABEL", (0, 0.24, -0.15), "scores", size="label"),
                              label("SCORE_TXT", (0, -0.24, -0.15), text="0", size="label",
                                    color=colour("gold_text"), id="score_txt")]),
             button("SETTING", (-3.8, -10.4, 0), (3.0, 1.2), "settings", icon_shape="settings",
                    comps=[{"type": "SETTING_1", "SETTING_BT": True, "SETTING_PL": "#settings"}])]
    kids.append(obj("shortage_PANNEL", (0, 6.0, -3), id="shortage", active=False, children=[
        panel("PANEL_BG", (0, 0, 0.3), (7.4, 3.2), fill="panel_warn"),
        label("TEXT", (0, 0.6, 0), "shortage", size="body"),
        button("SHORTAGE_OK", (0, -0.8, -0.2), (2.6, 1.0), "ok",
               comps=[{"type": "SETTING_1", "LOAD_NO_BT": True, "LOAD_PL": "#shortage"}])]))
    kids.append(obj("PORTAL3", (MAIN_AT[0], MAIN_AT[1], -0.5), id="portal", active=False, comps=[
        {"type": "ParticleSystem", "looping": False, "rate": 0, "burst": 40, "lifetime": 0.6, "speed": 3,
         "size": 0.3, "startColor": [1, 0.9, 0.3, 1], "endColor": [1, 0.5, 0.1, 0], "maxParticles": 60},
        {"type": "SETACTIVE"}]))
    # the guide's hint, in a bubble below the coins; on the map it is hidden (SCREEN_ONLY)
    kids.append(obj("TALK_PANEL", (0, TALK_Y, -0.5), comps=[{"type": "TALK"}], children=[
        obj("GIRL", (-5.0, 0, 0), comps=[{"type": "TARLK_GIRL", "FACE_PART_1": "#lids", "FACE_PART_2": "#mouth"}],
            children=guide_face()),
        label("TALK_TXT", (-0.6, 0, 0), "talk", size="small")]))
    kids[-1]["children"].insert(0, kit_panel("BUBBLE", (-0.6, 0, 0.2), (8.0, 0.95), SCREEN_Z, fill="panel"))
    # the plane's demonstration fire, along its nose, and the boundary the shots vanish at just above it
    shots = []
    for i in range(1, 5):
        shots.append(obj("WP%d" % i, (0, 0, 0), id="wp%d" % i, active=False,
                         comps=[{"type": "Collider", "shape": 1, "radius": 0.2}, {"type": "LOBBY_MISSLE"}],
                         children=[shape("SHOT", (0, 0, 0), (0.15, 0.15, 0.6), "StgPlayerShot")]))
    kids.append(obj("LOBBY_GUN", (MAIN_AT[0], MAIN_AT[1], 0), rotation=[-90, 0, 0],
                    comps=[{"type": "LOBBY_PP_ANI", "SPEED": 14, "DELEY_TIME": 0.5, "START_DELEY_TIME": 0.2,
                            "WP1": "#wp1", "WP2": "#wp2", "WP3": "#wp3", "WP4": "#wp4"}], children=shots))
    kids.append(obj("SHOT_END", (MAIN_AT[0], TALK_Y - 0.25, 0), tag="EP_END",
                    comps=[{"type": "Collider", "size": [6, 0.5, 4]}]))
    kids.append(obj("STAND", comps=[{"type": "HANGAR_STAND", "HANGAR": "/PP_LV_UP_MG", "MODELS": bodies,
                                     "AT_BAR": "#at_bar", "AT_NEXT_BAR": "#at_bar_next", "HP_BAR": "#hp_bar",
                                     "HP_NEXT_BAR": "#hp_bar_next", "MINI_AT_BAR": "#mat_bar",
                                     "MINI_AT_NEXT_BAR": "#mat_bar_next", "BAR_LENGTH": bar_len}]))
    return obj("HANGAR", (0, 0, z), children=kids)


# The map: each page is a stretch of the campaign's country, the route climbing from its first stage at the
# bottom to its last at the top over the tiles of the themes it crosses (map units, the page's own).
ROUTE = [(-3.3, -0.1), (0.0, 0.3), (3.3, 1.75), (0.0, 3.05), (-3.3, 4.35), (0.0, 5.8), (3.3, 7.0)]
LAND_Y, LAND_H, LAND_W = (-2.35, 7.75), 5.05, 11.2   # the landscape's bottom and top, a tile's height and width
PREVIEW_AT, PREVIEW_SIZE = (2.75, 9.2, 0.5), (4.6, 2.3)


def theme_of(n):
    return next(t for first, last, t in campaign.THEMES if first <= n <= last)


def landscape(p):
    """Two theme tiles from above, the lower one the theme of the page's first stage, the upper of its last."""
    first, last = p * PER_PAGE + 1, p * PER_PAGE + PER_PAGE
    kids = []
    for i, n in enumerate((first, last)):
        theme = theme_of(n).upper()
        y = LAND_Y[0] + LAND_H * (i + 0.5)
        kids.append(obj("LAND_%d" % i, (0, y, 2.6), [{"type": "Renderer", "model": "scenery_" + theme.lower(),
                                                       "modelNode": "%s_TILE_%s" % (theme, "AB"[i])}],
                        rotation=[-90, 0, 0], scale=[LAND_W / 44, 0.3, LAND_H / 24.05]))  # props flattened behind the route
    frame_panel = kit_panel("LAND_FRAME", (0, (LAND_Y[0] + LAND_Y[1]) / 2, 0.6), (LAND_W, LAND_Y[1] - LAND_Y[0]),
                            SCREEN_Z, fill="panel", radius=0.01, border=0.004, shadow=0)
    frame_panel["components"][0]["color"][3] = 0
    kids.append(frame_panel)
    return kids


def route(p):
    """Dots between the page's stage places, and a dim place for each stage still out of reach (its button
    hidden until the stage before is cleared)."""
    kids = []
    for i in range(len(ROUTE) - 1):
        (x0, y0), (x1, y1) = ROUTE[i], ROUTE[i + 1]
        steps = max(2, int(math.hypot(x1 - x0, y1 - y0) / 0.42))
        for k in range(1, steps):
            t = k / steps
            kids.append(icon("DOT", "circle", (x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, 0.4), 0.17,
                             fill=[1.0, 0.95, 0.8, 0.85], line=[0.2, 0.15, 0.1, 0.6], border=0.2))
    for i, (x, y) in enumerate(ROUTE):
        n = p * PER_PAGE + i + 1
        kids.append(obj("PLACE_%d" % n, (x, y, 0.35), children=[
            icon("DISC", "circle", (0, 0, 0), 0.9, fill=[0.06, 0.1, 0.22, 0.8], line="star_empty_line", border=0.08),
            icon("LOCK", "lock", (0, 0, -0.01), 0.42, fill="text_dim")]))
    return kids


SKIN = [1.0, 0.86, 0.76, 1]
INK = [0.15, 0.12, 0.2, 1]


def guide_face():
    """The guide's face. What her TARLK_GIRL shows in short flashes is the blink and the talk, so the face
    underneath has open eyes and a closed smile: FACE_PART_1 is a pair of closed lids drawn over the eyes,
    FACE_PART_2 the open mouth drawn over the smile."""
    eye = lambda name, x, z: icon(name, "circle", (x, 0, z), 0.09, fill=INK)
    lid = lambda name, x: obj(name, (x, 0, -0.01), children=[
        icon("SKIN", "circle", (0, 0, 0), 0.11, fill=SKIN),
        obj("LINE", (0, -0.005, -0.005), [ui_shape("panel", INK, radius=1.0)], scale=[0.1, 0.018, 1])])
    return [icon("FACE", "circle", (0, -0.12, 0.1), 0.64, fill=SKIN, line=[1.0, 0.55, 0.75, 1], border=0.1),
            obj("EYES", (0, -0.06, -0.05), children=[eye("L", -0.1, 0), eye("R", 0.1, 0)]),
            obj("LIDS", (0, -0.06, -0.05), id="lids", children=[lid("L", -0.1), lid("R", 0.1)]),
            obj("SMILE", (0, -0.24, -0.05), [ui_shape("panel", [0.75, 0.28, 0.38, 1], radius=1.0)],
                scale=[0.12, 0.02, 1]),
            obj("MOUTH", (0, -0.24, -0.06), [ui_shape("panel", [0.85, 0.3, 0.4, 1], radius=1.0)],
                id="mouth", scale=[0.14, 0.05, 1])]


def stage_button(n, hard):
    name = "A_STAGE_%d%s" % (n, "_H" if hard else "")
    x, y = ROUTE[(n - 1) % PER_PAGE]
    if hard:
        y -= 1.4  # below the normal button's stars, its own stars under it: a stage with both fits a route step
    bw, bh = (2.0, 1.0) if not hard else (2.6, 0.7)
    stars = []
    for s in range(1, 5):
        sx, sy = -0.75 + (s - 1) * 0.5, -0.8 if not hard else -0.58
        stars.append(star("ST_EMPTY_%d" % s, (sx, sy, -0.14), 0.48, False))
        stars.append(star("ST_STAR_%d" % s, (sx, sy, -0.15), 0.48, True, id="%s_star%d" % (name.lower(), s),
                          active=False))
    # Open, the stage's face covers the lock; locked (too few stars), the dark face and the lock show.
    open_face = button_face((bw, bh), SCREEN_Z, fill="button_hard" if hard else "button", z=0.02)
    open_face.update({"name": "CLEAR_ALL", "id": "%s_open" % name.lower(), "active": False})
    lock = icon("LOCK", "lock", (-0.98 if hard else 0.66, 0.0, 0.03), 0.5 if not hard else 0.4,
                fill=[1, 0.85, 0.5, 1])
    face = campaign.speaker(n)
    comp = {"type": "STAGE_BUTTEN", "THIS_ST_NUM": n, "CLEAR_ALL": "#%s_open" % name.lower(), "FACE": face,
            "Stage_difficulty": 1 if hard else 0}
    for s in range(1, 5):
        comp["ST_STAR_%d" % s] = "#%s_star%d" % (name.lower(), s)
    extra = []
    if hard:
        # a hard button reads as one: a dark red plate, a skull-red border and its own word
        extra.append(texts("HARD", (0.5, 0, -0.1), ("하드", "HARD", "ハード", "困难"), size="small",
                           color=[1, 0.85, 0.8, 1], fixed=True))
    b = button(name, (x, y, 0), (bw, bh), text=str(n),
               fill="button_locked", comps=[comp], text_size="body", fixed_text=True,
               children=[open_face, lock] + stars + extra, id=name.lower(), tag="MAP_STAGE", active=not hard)
    if hard:
        b["children"][0]["components"][0]["borderColor"] = [1, 0.35, 0.3, 1]
        lab = next(c for c in b["children"] if c["name"] == "LABEL")
        lab["position"][0] = -0.38
    return b


# The stage-info panel's rows under the briefing: the designated plane, then the four star lines.
INFO_PLANE_Y = 0.72
INFO_STARS_Y = 0.15


def map_screen():
    kids = [label("MAP_TITLE", (-2.6, 10.2, 0), "map_title", size="title", color=(1, 0.85, 0.3, 1), fixed=True),
            label("STARS_LABEL", (-3.6, 8.95, 0), "stars", size="body"),
            icon("STAR_ICON", "star", (-2.2, 8.95, 0), 0.55, fill="gold", line="star_line", border=0.09),
            label("STAR_TOTAL_TXT", (-1.6, 8.95, 0), text="0", size="heading", color=(1, 0.9, 0.3, 1),
                  id="star_total", align=0)]
    pages, hard_ids = [], []
    for p in range(STAGES // PER_PAGE):
        buttons = landscape(p) + route(p)
        for n in range(p * PER_PAGE + 1, p * PER_PAGE + PER_PAGE + 1):
            buttons.append(stage_button(n, False))
            buttons.append(stage_button(n, True))
            hard_ids.append("#a_stage_%d_h" % n)
        pages.append(obj("PAGE_%d" % (p + 1), (0, 0, 0), id="page%d" % p, active=False, children=buttons))
    kids += pages
    kids += [obj("STAGE_PAGE", comps=[{"type": "STAGE_PAGE", "PAGE_UP_BUTTON": "#pgup", "PAGE_DOWN_BUTTON": "#pgdn",
                                       "STAGE_PACK": ["#page%d" % p for p in range(6)]}]),
             obj("H_STAGE", comps=[{"type": "H_STAGE", "H_STAGE_ALL": hard_ids}]),
             button("PAGE_UP", (-3.5, 7.05, -0.3), (3.4, 0.9), "page_up", id="pgup", active=False),
             button("PAGE_DOWN", (3.5, -1.75, -0.3), (3.4, 0.9), "page_down", id="pgdn", active=False),
             obj("STAGE_RING", (0, 0, 0), id="ring", children=[
                 *frame("FRAME", (0, 0, 0), 2.4, 1.3)["children"]]),
             obj("MAP_IMG_TF", PREVIEW_AT, id="img_tf")]
    w, h = PREVIEW_SIZE
    for n in range(1, STAGES + 1):
        kids.append(obj("MAP_IMG_A_STAGE_%d" % n, (0, 7.0, 999), active=False, children=[
            obj("IMAGE", (0, 0, 0.1), [{"type": "Renderer", "mesh": 5, "material": "MapPreview_A_STAGE_%d" % n}],
                scale=[w, h, 1]),
            kit_panel("FRAME", (0, 0, 0.15), (w + 0.12, h + 0.12), SCREEN_Z, fill="panel", radius=0.006,
                      border=0.004, shadow=0.01),
            kit_panel("TAG_BG", (-w / 2 + 1.45, -h / 2 + 0.32, 0.0), (2.8, 0.56), SCREEN_Z, fill="panel",
                      radius=0.01, border=0, shadow=0),
            texts("NAME", (-w / 2 + 1.45, -h / 2 + 0.32, -0.05), tuple(t % n for t in STAGE_WORD), size="small",
                  color=colour("gold_text"), fixed=True)]))
        kids[-1]["children"][1]["components"][0]["color"][3] = 1
    # the stage-info panel
    info = [panel("PANEL_BG", (0, 0, 0.3), (11.0, 4.6)),
            portrait("GIRL_FACE", (-4.7, 1.55, 0), 1.1, "girl", id="girl"),
            portrait("KING_FACE", (-4.7, 1.55, 0), 1.1, "king", id="king", active=False),
            portrait("QUEEN_FACE", (-4.7, 1.55, 0), 1.1, "queen", id="queen", active=False),
            # the briefing keeps a margin from the guide's badge at its left, and large text room above the plane's row
            label("K_TALK_TXT", (0.55, 1.62, 0), text="", size="small", id="briefing", max_width=8.2),
            label("PLANE_LABEL", (-2.6, INFO_PLANE_Y, 0), "plane_needed", size="label"),
            label("PP_NUMBER_DARK_TXT", (0.52, INFO_PLANE_Y - 0.04, 0.01), text="M0", size="label", color=(0, 0, 0, 0.6),
                  id="pp_dark"),
            label("PP_NUMBER_TXT", (0.5, INFO_PLANE_Y, 0), text="M0", size="label", color=(1, 0.9, 0.3, 1), id="pp_txt")]
    lines = [("star1", None), ("star2", "ment2"), ("star3", None), ("star4", "ment4")]
    for i, (key, special) in enumerate(lines):
        y = INFO_STARS_Y - i * 0.55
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
    """The settings panel before the camera: its close button, back and a tap beside it close it.
    The options screen takes the place of its first page."""
    subs = {"SAVE_PL": "#save_pl", "LOAD_PL": "#load_pl", "LANG_PL": "#lang_pl", "OPTIONS_PL": "#options_pl",
            "SETTING_PAGE": "#setting_page"}
    closing = dict({"type": "SETTING_1", "CLOSE_BT": True, "SETTING_PL": "#settings"}, **subs)

    def yes_no(name, pid, ask, yes_comp, no_flag):
        return obj(name, (0, 0, -1.0), id=pid, active=False, children=[
            panel("PANEL_BG", (0, 0, 0.3), (9.0, 3.4), fill="panel_warn", blocks_taps=True),
            label("ASK", (0, 0.7, 0), ask, size="body", fit_width=8.6),
            button(name[:4] + "_YES", (-2.0, -0.7, -0.2), (2.6, 1.0), "yes", comps=[yes_comp]),
            button(name[:4] + "_NO", (2.0, -0.7, -0.2), (2.6, 1.0), "no",
                   comps=[{"type": "SETTING_1", no_flag: True, no_flag.replace("_NO_BT", "_PL"): "#" + pid},
                          {"type": "BackButton"}])])
    langs = [("한국어", "K"), ("English", "E"), ("日本語", "J"), ("中文", "C")]
    lang_buttons = [button("LANG_" + f, (0, 2.4 - i * 1.4, -0.2), (4.4, 1.1), text=t, text_size="heading",
                           comps=[{"type": "LANGUAGE_PANEL", f: True, "LOBBY_SCENE": True}])
                    for i, (t, f) in enumerate(langs)]
    lang_panel = obj("LANG_PL", (0, 0, -1.0), id="lang_pl", active=False, children=[
        panel("PANEL_BG", (0, 0, 0.3), (6.0, 8.2), blocks_taps=True)] + lang_buttons + [
        button("LANG_BACK", (0, -3.3, -0.2), (3.0, 1.0), "close", icon_shape="back",
               comps=[{"type": "SETTING_1", "BACK_BT": True, "LANG_PL": "#lang_pl"}, {"type": "BackButton"}])])
    top, pitch = PANEL_TOP, 1.3
    rows = [("LANG_BT", "language", {"type": "SETTING_1", "LANG_BT": True, "LANG_PL": "#lang_pl"}),
            ("OPTIONS_BT", "options", {"type": "SETTING_1", "OPTIONS_BT": True, "OPTIONS_PL": "#options_pl",
                                       "SETTING_PAGE": "#setting_page"}),
            None,  # sign in and out
            ("SAVE_BT", "cloud_save", {"type": "SETTING_1", "SAVE_BT": True, "SAVE_PL": "#save_pl"}),
            ("LOAD_BT", "cloud_load", {"type": "SETTING_1", "LOAD_BT": True, "LOAD_PL": "#load_pl"}),
            ("RELOAD", "reload", {"type": "delete", "level": "#reload_state"}),
            ("RATE", "rate", {"type": "URL_RATING", "packageId": "com.aerowake.game"})]
    page = [label("SETTINGS_TITLE", (0, top, 0), "settings", size="title"),
            sound_button((-3.9, top, -0.2), 1.2, SCREEN_Z, "settings_sound"),
            slider_row("MUSIC", (0, top - 1.4, -0.2), True),
            slider_row("EFFECTS", (0, top - 1.4 - 1.22, -0.2), False)]
    y = top - 1.4 - 2 * 1.22 - 0.1
    for row in rows:
        if row is None:
            page += [button("SIGN_IN", (-1.8, y, -0.2), (3.4, 1.0), "sign_in", comps=[{"type": "Logout", "LOGIN": True}]),
                     button("SIGN_OUT", (1.8, y, -0.2), (3.4, 1.0), "sign_out",
                            comps=[{"type": "Logout", "LOGOUT": True}])]
        else:
            name, key, comp = row
            page.append(button(name, (0, y, -0.2), (7.0, 1.1), key, comps=[comp]))
            if name == "RELOAD":
                page.append(label("RELOAD_STATE", (4.25, y, -0.3), text="", size="label", id="reload_state"))
        y -= pitch
    kids = [
        # A tap beside the panel lands here, behind it; the panel's own face stops taps on it.
        obj("SETTING_OUTSIDE", (0, 0, 0.8), [{"type": "Collider", "size": [60, 60, 0.1]}, closing]),
        panel("PANEL_BG", (0, PANEL_MID, 0.3), (10.0, PANEL_HEIGHT), blocks_taps=True),
        obj("SETTING_PAGE", id="setting_page", children=page),
        yes_no("SAVE_PL", "save_pl", "cloud_save_ask", {"type": "save1"}, "SAVE_NO_BT"),
        yes_no("LOAD_PL", "load_pl", "cloud_load_ask", {"type": "LOAD1"}, "LOAD_NO_BT"),
        lang_panel,
        options_panel(),
        # Last, so back closes a sub-panel first (each claims back in scene order).
        close_button((3.9, top, -0.2), closing),
    ]
    return obj("SETTING_PL", (0, 0, -2.0), id="settings", active=False, children=kids)


# The settings panel spans these heights (from 8.5 down to -5.75), clear of the status line below it.
PANEL_TOP, PANEL_MID, PANEL_HEIGHT = 7.3, 1.375, 14.25


def close_button(pos, comp):
    """A square button with a cross: closes its panel; back presses it too."""
    side = 1.2
    return obj("SETTING_CLOSE", pos, [{"type": "Collider", "size": [side, side, 0.3]}, {"type": "UI_SCALE"}, comp,
                                      {"type": "BackButton"}], [
        button_face((side, side), SCREEN_Z, z=0.05),
        obj("CROSS", (0, 0, 0), children=[
            obj("BAR_%d" % i, (0, 0, 0), [ui_shape("panel", colour("icon"), radius=1.0)], rotation=[0, 0, a],
                scale=[side * 0.62, side * 0.12, 1]) for i, a in enumerate((45, -45))])])


def slider_row(name, pos, music):
    """A volume row: its name, a track with its filled part and knob, and the value in percent."""
    width = 4.0
    ident = uid(name.lower() + "_slider")
    return obj(name + "_ROW", pos, children=[
        label(name + "_LABEL", (-4.5, 0, 0), "music" if music else "effects", size="body", align=0, fit_width=3.0),
        obj(name + "_SLIDER", (0.7, 0, 0), [
            {"type": "Collider", "size": [width + 0.8, 1.1, 0.3]},
            {"type": "OPTION_SLIDER", "MUSIC": music, "width": width, "KNOB": "#%s_knob" % ident,
             "FILL": "#%s_fill" % ident, "VALUE_TXT": "#%s_value" % ident}], [
            obj("TRACK", (0, 0, 0.04), [ui_shape("panel", colour("shade"), radius=1.0)], scale=[width, 0.22, 1]),
            obj("FILL", (0, 0, 0.02), [ui_shape("panel", colour("button"), radius=1.0)], id=ident + "_fill",
                scale=[width, 0.22, 1]),
            icon("KNOB", "circle", (width / 2, 0, -0.02), 0.62, fill="icon", line="button_border", border=0.1,
                 id=ident + "_knob")]),
        label(name + "_VALUE", (4.05, 0, 0), text="100%", size="label", id=ident + "_value", fit_width=1.3)])


def options_panel():
    """The options screen, in the settings panel's place: one row per option, its name on the left."""
    top, pitch = PANEL_TOP, 1.22
    switches = [("FULL_SCREEN", "full_screen", "full_screen", "on", "off"),
                ("CONTROLS", "controls", None, None, None),
                ("SCREEN_SHAKE", "screen_shake", "screen_shake", "on", "off"),
                ("REDUCED_FLASHES", "reduced_flashes", "reduced_flashes", "on", "off"),
                ("PALETTE", "colour_safe", "palette", "on", "off"),
                ("TEXT_SIZE", "text_size", "text_size", "large", "normal")]
    kids = [label("OPTIONS_TITLE", (0, top, 0), "options", size="title"),
            slider_row("OPT_MUSIC", (0, top - 1.4, -0.2), True),
            slider_row("OPT_EFFECTS", (0, top - 1.4 - pitch, -0.2), False)]
    y = top - 1.4 - 2 * pitch

    def row_label(name, key):
        return label(name + "_NAME", (-4.5, y, -0.2), key, size="body", align=0, fit_width=5.2)
    kids += [row_label("OPT_LANGUAGE", "language"),
             button("OPT_LANGUAGE", (2.75, y, -0.2), (3.6, 0.95), "language_name",
                    comps=[{"type": "SETTING_1", "LANG_BT": True, "LANG_PL": "#lang_pl"}])]
    for name, key, option, on_key, off_key in switches:
        y -= pitch
        kids.append(row_label("OPT_" + name, key))
        if option is None:
            kids.append(button("OPT_" + name, (2.75, y, -0.2), (3.6, 0.95), "change",
                               comps=[{"type": "OPTION_CONTROLS", "COMING_SOON": "#opt_soon"}]))
            continue
        on_id, off_id = uid("opt_%s_on" % option), uid("opt_%s_off" % option)
        kids.append(button("OPT_" + name, (2.75, y, -0.2), (3.6, 0.95), children=[
            label("ON", (0, 0, -0.1), on_key, size="body", id=on_id, color=colour("gold_text"), fit_width=3.3),
            label("OFF", (0, 0, -0.1), off_key, size="body", id=off_id, fit_width=3.3)],
            comps=[{"type": "OPTION_SWITCH", "OPTION": option, "ON": "#" + on_id, "OFF": "#" + off_id}]))
    kids += [button("OPTIONS_BACK", (0, y - pitch, -0.2), (3.4, 0.95), "back",
                    icon_shape="back",
                    comps=[{"type": "SETTING_1", "OPTIONS_NO_BT": True, "OPTIONS_PL": "#options_pl",
                            "SETTING_PAGE": "#setting_page"}, {"type": "BackButton"}]),
             obj("OPT_COMING_SOON", (0, 0, -0.6), id="opt_soon", active=False, children=[
                 panel("PANEL_BG", (0, 0, 0.2), (6.0, 1.6), fill="panel_warn"),
                 label("TEXT", (0, 0, 0), "coming_soon", size="body")])]
    return obj("OPTIONS_PL", (0, 0, 0), id="options_pl", active=False, children=kids)


BOARD_ROWS = 10


OVERLAY_Z = 16.4   # the lobby's overlays stand nearer than the platform's status line
OVERLAY_SCALE = round(OVERLAY_Z / (SCREEN_Z - 2.2), 4)  # laid out at 17.8 units, drawn the same size nearer


def blocker():
    """A collider behind a panel's buttons, so a tap on the panel reaches nothing under it."""
    return {"type": "Collider", "size": [1, 1, 0.2]}


def overlay(name, comp, kids, ident):
    """A screen over the lobby: the lobby dimmed behind it, its own panel in front."""
    shade = obj("SHADE", (0, 0, 0.6), [ui_shape("panel", colour("shade"), radius=0)], scale=[40, 40, 1])
    return obj(name, (0, 0, OVERLAY_Z), [comp], [shade] + kids, id=ident, active=False,
               scale=[OVERLAY_SCALE] * 3)


def board_panel():
    """The leaderboard: the player's best total and the stages ranked by their best scores (the platform's
    boards, which the end panels feed); from here the achievements."""
    rows = []
    refs = {"RANK_TXT": [], "STAGE_TXT": [], "SCORE_TXT": []}
    for i in range(BOARD_ROWS):
        y = 2.45 - i * 0.78
        for key, x, col in (("RANK_TXT", -3.2, "text_dim"), ("STAGE_TXT", -0.9, "text"), ("SCORE_TXT", 2.5, "gold_text")):
            ident = "board_%s_%d" % (key.split("_")[0].lower(), i)
            rows.append(label("%s_%d" % (key, i + 1), (x, y, 0), text="", size="body", color=colour(col), id=ident))
            refs[key].append("#" + ident)
    bg = panel("PANEL_BG", (0, 0, 0.3), (9.4, 14.6))
    bg["components"].append(blocker())
    kids = [bg,
            label("BOARD_TITLE", (0, 6.45, 0), "leaderboard", size="title", color=colour("title")),
            label("PLAYER_TXT", (0, 5.55, 0), text="", size="label", color=colour("text_dim"), id="board_player"),
            label("TOTAL_LABEL", (-0.3, 4.55, 0), "total_score", size="heading", align=2),
            label("TOTAL_TXT", (0.3, 4.55, 0), text="0", size="heading", color=colour("gold_text"), align=0,
                  id="board_total"),
            label("RANK_HEAD", (-3.2, 3.4, 0), "rank", size="label", color=colour("text_dim")),
            label("STAGE_HEAD", (-0.9, 3.4, 0), "stage_col", size="label", color=colour("text_dim")),
            label("BEST_HEAD", (2.5, 3.4, 0), "best_score", size="label", color=colour("text_dim"))] + rows + [
        obj("EMPTY_NOTE", (0, 0.8, -0.05), id="board_empty", active=False,
            children=[label("TEXT", (0, 0, 0), "no_scores", size="body", max_width=8.2)]),
        obj("SIGN_IN_NOTE", (0, 0.8, -0.05), id="board_signin", active=False,
            children=[label("TEXT", (0, 0, 0), "sign_in_for_scores", size="body", max_width=8.2)]),
        button("ACHIEVEMENTS_TAB", (-2.2, -6.3, -0.2), (4.4, 1.1), "achievements_tab",
               comps=[{"type": "SETTING_1", "LOAD_BT": True, "LOAD_PL": "#ach_pl", "SAVE_NO_BT": True,
                       "SAVE_PL": "#board_pl"}]),
        button("BOARD_CLOSE", (2.5, -6.3, -0.2), (3.6, 1.1), "close", icon_shape="back",
               comps=[{"type": "SETTING_1", "LOAD_NO_BT": True, "LOAD_PL": "#board_pl"}, {"type": "BackButton"}])]
    comp = {"type": "BOARD_SCREEN", "TOTAL_TXT": "#board_total", "PLAYER_TXT": "#board_player",
            "EMPTY_NOTE": "#board_empty", "SIGN_IN_NOTE": "#board_signin"}
    comp.update(refs)
    return overlay("BOARD_PL", comp, kids, "board_pl")


ACHIEVEMENT_ROWS = ["ach_first_clear", "ach_second_clear", "ach_coin_collector"]


def achievements_panel():
    """The achievements: each of the game's three with its mark, unlocked (a gold star) or locked."""
    rows, unlocked, locked, steps = [], [], [], []
    for i, key in enumerate(ACHIEVEMENT_ROWS):
        n = i + 1
        rows.append(obj("ROW_%d" % n, (0, 4.0 - i * 2.7, -0.1), children=[
            panel("PANEL_BG", (0, 0, 0.1), (8.8, 2.3), fill="panel"),
            obj("UNLOCKED", (-3.0, 0, -0.05), id="ach_on_%d" % n, active=False, children=[
                star("MARK", (0, 0.3, 0), 1.0, True),
                label("STATE", (0, -0.65, 0), "unlocked", size="label", color=colour("gold_text"))]),
            obj("LOCKED", (-3.0, 0, -0.05), id="ach_off_%d" % n, children=[
                icon("MARK", "lock", (0, 0.3, 0), 0.8, fill="text_dim"),
                label("STATE", (0, -0.65, 0), "locked", size="label", color=colour("text_dim"))]),
            label("NAME", (-1.6, 0.3, 0), key, size="heading", align=0, fit_width=5.2),
            label("STEPS_TXT", (3.4, -0.55, 0), text="", size="body", color=colour("gold_text"), id="ach_steps_%d" % n)]))
        unlocked.append("#ach_on_%d" % n)
        locked.append("#ach_off_%d" % n)
        steps.append("#ach_steps_%d" % n)
    bg = panel("PANEL_BG", (0, 0, 0.3), (9.4, 14.6))
    bg["components"].append(blocker())
    kids = [bg, label("ACH_TITLE", (0, 6.45, 0), "achievements", size="title", color=colour("title"))] + rows + [
        obj("SIGN_IN_NOTE", (0, -4.3, -0.05), id="ach_signin", active=False,
            children=[label("TEXT", (0, 0, 0), "sign_in_for_scores", size="body", max_width=8.2)]),
        button("SCORES_TAB", (-2.2, -6.3, -0.2), (4.4, 1.1), "scores",
               comps=[{"type": "SETTING_1", "LOAD_BT": True, "LOAD_PL": "#board_pl", "SAVE_NO_BT": True,
                       "SAVE_PL": "#ach_pl"}]),
        button("ACH_CLOSE", (2.5, -6.3, -0.2), (3.6, 1.1), "close", icon_shape="back",
               comps=[{"type": "SETTING_1", "LOAD_NO_BT": True, "LOAD_PL": "#ach_pl"}, {"type": "BackButton"}])]
    comp = {"type": "ACHIEVEMENT_SCREEN", "UNLOCKED": unlocked, "LOCKED": locked, "STEPS_TXT": steps,
            "SIGN_IN_NOTE": "#ach_signin"}
    return overlay("ACH_PL", comp, kids, "ach_pl")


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
        display_setup(),
        obj("PP_NOMAL", id="nomal", comps=[{"type": "PP_NOMAR"}]),
        obj("LOBBY_RIG", id="rig", comps=[{"type": "Animator", "clips": rig_clips}],
            children=[camera([soon, settings_on_camera, board_panel(), achievements_panel()])]),
        hangar_screen(),
        map_screen(),
        obj("CARRIER", (MAIN_AT[0], MAIN_AT[1] - 1.0, SCREEN_Z), id="carrier", children=[
            obj("FLAME", (0, -1.4, 0), id="fire", active=False, comps=[
                {"type": "ParticleSystem", "looping": True, "rate": 60, "lifetime": 0.4, "speed": 3, "size": 0.5,
                 "startColor": [1, 0.7, 0.25, 1], "endColor": [0.6, 0.2, 0.05, 0], "maxParticles": 60}])]),
        obj("HINT_SCREEN", comps=[{"type": "SCREEN_ONLY", "TARGET": "/HANGAR/TALK_PANEL", "SCREEN": "/HANGAR",
                                   "RANGE": 6}]),
        obj("NEXT_SCENE", id="next_scene", comps=[
            {"type": "NEXT_SCENE", "Stage_Scene": "A_STAGE_1", "BLACK_SCREEN": "#black", "PP_OBJ_TR": "#carrier",
             "PP_OBJ_FIRE": "#fire", "MOVE_SLIDE_MG": "#slide", "LOBBY_animator": "#rig", "COMING_SOON": "#soon"}]),
        obj("PP_LV_UP_MG", comps=[hangar_component()]),
        obj("MOVE_SLIDE_MG", id="slide", comps=[{"type": "MOVE_SLIDE", "test": 0.05, "ab": 2, "A": "#mark_a",
                                                 "B": "#mark_b", "LOBBY_animator": "#rig"}],
            children=[obj("A", id="mark_a"), obj("B", id="mark_b")]),
        obj("Canvas_TOP", children=[launch_black_screen()]),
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
