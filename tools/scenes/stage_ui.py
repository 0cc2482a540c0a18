#!/usr/bin/env python3
"""Writes the stage's interface as templates built with the interface kit, and
points stage 1 at them: STAGE_HUD (pause button, its panel and the touch
hint), DEAD_PANEL (the failure panel), CLEAR_PANEL (the clear panel). The coin
counter and the canvas bar stay in the stages' common furniture, STAGE_BASE: its
level manager names the counter by id. Run from the repository root:
    python3 tools/scenes/stage_ui.py
"""
import json
import os

from ui_kit import SCALE, TEXTS, button_face, colour, icon, node, panel, portrait, sound_button, star, talk_l, \
    text_size, ui_shape

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ASSETS = os.path.join(ROOT, "assets")
HUD_Z = 10.0      # the HUD's depth in front of the camera
PANEL_Z = 9.7     # the panels' depth
TOUCH_HINT_Y = 1.2  # the touch hint's height on the HUD plane: above the middle, over the plane's usual place


_label_ids = {}
_id_prefix = ""  # the pause panel numbers its labels apart, so the other templates keep their ids
UNLOCKED_PLANES = ["PP03", "PP04", "PP05", "PP07", "PP08", "PP10", "PP11",
                   "MINI_PP03", "MINI_PP04", "MINI_PP05", "MINI_PP08", "MINI_PP09", "MINI_PP10", "MINI_PP11"]


def label(name, pos, text, size, depth, colour_name="text", align=1, max_width=0, fit_width=0, **kw):
    """A 3D text; `text` is a key of the kit's words (shown in the record's language) or the text itself.
    fit_width: the room large text may grow into (its box's width)."""
    words = TEXTS.get(text)
    comps = [{"type": "TextLabel", "text": words[1] if words else text, "characterSize": text_size(size, depth),
              "color": colour(colour_name), "alignment": align}]
    if max_width:
        comps[0]["maxWidth"] = max_width
    if fit_width:
        comps[0]["fitWidth"] = round(fit_width, 4)
    if words:
        if "id" not in kw:
            base = _id_prefix + "txt_" + name.lower()
            _label_ids[base] = _label_ids.get(base, 0) + 1
            kw["id"] = "%s_%d" % (base, _label_ids[base])
        comps.append(talk_l(text, kw["id"]))
    return node(name, pos, comps, **kw)


def menu_button(name, pos, text, comps, depth, size=(1.3, 0.62), **kw):
    """A tappable kit button: collider the size of its face, the label over it."""
    w, h = size
    return node(name, pos, [{"type": "Collider", "size": [w, h, 0.3]}] + comps + [{"type": "UI_SCALE"}], [
        button_face(size, depth, z=0.02),
        label("LABEL", (0, 0, -0.02), text, "body", depth, fit_width=w - 0.1)], **kw)


def watch_button(pos, ident):
    """"Watch": plays the stage play that just ended again, as it was flown (a replay)."""
    return menu_button("WATCH_BUTTON", pos, "watch", [{"type": "WATCH_BUTTON"}], PANEL_Z, size=(1.35, 0.5), id=ident)


def star_row(y, depth, earned_names, z=0.0):
    """Four stars: the empty ones always, a filled one over each, shown as earned (the first always)."""
    out = []
    for i in range(4):
        x = -1.35 + i * 0.9
        out.append(star("STAR_EMPTY_%d" % (i + 1), (x, y, z + 0.01), 0.78, False))
        name, ident = earned_names[i]
        out.append(star(name, (x, y, z), 0.78, True, **({"id": ident, "active": False} if ident else {})))
    return out


def pause_panel(d):
    """The pause panel: what is paused (the stage's number, named), the way back into the stage or out to the
    lobby, and the sound switch. Resume is a second pause toggle on the same panel; Lobby is an end-panel menu
    button, so leaving through it fades and loads exactly as from the end panels (no payout, nothing saved)."""
    global _id_prefix
    _id_prefix = "pause_"
    rows = [
        panel("BACK", (0, 0, 0), (4.4, 4.9), d),
        label("TITLE", (0, 1.85, -0.05), "pause", "display", d, "title"),
        label("STAGE_LABEL", (0.05, 1.0, -0.05), "stage_label", "heading", d, "text_dim", align=2),
        icon("BADGE", "circle", (0.62, 1.0, -0.02), 0.82, fill=[0.12, 0.22, 0.45, 1], line="panel_border",
             border=0.08),
        label("STAGE_SHADOW", (0.65, 0.97, -0.04), "1", "title", d, "shade", id="pause_num_1"),
        label("STAGE", (0.62, 1.0, -0.05), "1", "title", d, id="pause_num"),
        menu_button("RESUME_BUTTON", (0, 0.05, -0.05), "resume",
                    [{"type": "POUSE", "PANNEL": "#pause_panel", "POUSE_BUTTON": True}], d, size=(3.2, 0.72),
                    id="pause_resume"),
        menu_button("LOBBY_BUTTON", (0, -0.85, -0.05), "lobby", [{"type": "MC_BUTTON", "LOBBY_STGAGE": True}], d,
                    size=(3.2, 0.72), id="pause_lobby"),
        label("SOUND_LABEL", (0.05, -1.8, -0.05), "sound", "heading", d, "text_dim", align=2),
        sound_button((0.62, -1.8, -0.12), 0.72, d, "pause_sound")]
    _id_prefix = ""
    return node("POUSE_PANNEL", (0, 0.3, d), id="pause_panel", active=False, children=rows)


def stage_hud():
    d = HUD_Z
    pause_panel_block = pause_panel(9.6)
    pause_button = node("POUSE", (2.3, 5.2, d), [
        {"type": "Collider", "size": [0.72, 0.72, 0.2]},
        {"type": "POUSE", "PANNEL": "#pause_panel", "NOW_Stage_NUMBER_TXT": "#pause_num",
         "NOW_Stage_NUMBER_1_TXT": "#pause_num_1", "POUSE_BUTTON": True}, {"type": "UI_SCALE"}], [
        button_face((0.72, 0.72), d, z=0.05),
        icon("ICON", "pause", (0, 0, 0), 0.4)])
    # The plane starts low (about -2.6 from the centre) and is mostly flown in the lower half, with its energy
    # bar under it: the hint sits above the middle, clear of both.
    hint = label("NO_TOUCH_BUTTON", (0, TOUCH_HINT_Y, d), "touch_drag", "heading", d)
    hint["components"][0]["color"][3] = 0.9
    return node("STAGE_HUD", children=[hint, pause_button, pause_panel_block])


def dead_panel():
    d = PANEL_Z
    inner = node("DEAD_PANNEL", active=False, comps=[
        {"type": "STAGE_BOARD"},  # first: it reads the score before the panel pays it out
        {"type": "DEAD_PANNEL", "COIN_PLUS_TXT": "#fail_coin", "NOW_Stage_NUMBER_TXT": "#fail_num",
         "NOW_Stage_NUMBER_1_TXT": "#fail_num_1", "MISSION_FAIL_TXT": "#fail_title"}], children=[
        panel("BACK", (0, 0.95, 0.05), (4.6, 5.3), d, fill="panel_warn"),
        node("TITLE_BAR", (0, 2.6, 0.03), [ui_shape("panel", [0.55, 0.1, 0.14, 1], border=0.06,
                                                     border_colour=colour("panel_border"), radius=0.5)],
             scale=[4.0, 0.72, 1]),
        label("MISSION_FAIL", (0, 2.6, 0), "mission_failed", "title", d, "warn_text", id="fail_title"),
        icon("BADGE", "circle", (0, 1.8, 0.02), 1.0, fill=[0.2, 0.08, 0.12, 1], line="panel_border", border=0.08),
        label("STAGE_SHADOW", (0.03, 1.77, 0.01), "1", "display", d, "shade", id="fail_num_1"),
        label("STAGE", (0, 1.8, 0), "1", "display", d, id="fail_num"),
        icon("COIN_ICON", "coin", (-0.6, 0.8, 0), 0.5, fill="gold"),
        label("COIN_PLUS", (-0.25, 0.8, 0), "0", "title", d, "gold_text", align=0, id="fail_coin"),
        menu_button("REPLAY_BUTTON", (-1.05, -1.2, 0), "replay", [{"type": "MC_BUTTON", "REPLAY": True}], d,
                    size=(1.8, 0.7), id="fail_replay"),
        menu_button("LOBBY_BUTTON", (1.05, -1.2, 0), "lobby", [{"type": "MC_BUTTON", "LOBBY_STGAGE": True}], d,
                    size=(1.8, 0.7), id="fail_lobby"),
        watch_button((1.45, 1.8, 0), "fail_watch")])
    return node("DEAD_PANNEL_1", (0, -0.44, PANEL_Z), children=[inner])


# The clear panel's lower rows: the payout line under the coins, then the briefing with its heading (the
# next stage's), then the buttons; the panel reaches down to hold them all.
CLEAR_PAYOUT_Y = -0.15
CLEAR_TALK_Y = -1.1
CLEAR_BUTTONS_Y = -2.0
CLEAR_BACK_Y, CLEAR_BACK_H = 0.55, 6.1


def next_stage_line(pos, depth):
    """The heading over the clear panel's briefing, naming the stage the briefing is for."""
    k, e, j, c = TEXTS["next_briefing"]
    comps = label("NEXT_STAGE_LINE", pos, "", "small", depth, "gold_text")["components"]
    comps.append({"type": "NEXT_STAGE_LINE", "K_text": k, "E_text": e, "J_text": j, "C_text": c})
    return node("NEXT_STAGE_LINE", pos, comps, id="mcl_next_line")


def clear_panel():
    d = PANEL_Z
    comp = {"type": "MISSION_CLEAR", "NEXT_BUTTON": "#clear_next", "MISSION_CLEAR_IMG": "#mcl_img",
            "ST_CLEAR_2": "#mcl_s2", "ST_CLEAR_3": "#mcl_s3", "ST_CLEAR_4": "#mcl_s4", "NOW_Stage_NUMBER_TXT": "#mcl_num",
            "COIN_PLUS_TXT": "#mcl_coin", "PP_NUMBER_TXT": "#mcl_pp", "PP_NUMBER_DARK_TXT": "#mcl_pp_dark", "FACE": 0,
            "GIRL_FACE": "#mcl_girl", "KING_FACE": "#mcl_king", "QUEEN_FACE": "#mcl_queen", "K_TALK_TXT": "#mcl_talk",
            "M_CL_MENT": "#mcl_ment", "GET_TR": "#mcl_get"}
    mc = {"MC": "#mission_clear"}
    title_y = 2.9
    kids = [
        panel("BACK", (0, CLEAR_BACK_Y, 0.05), (4.6, CLEAR_BACK_H), d),
        # The title's highlight box shares the title's centre.
        node("M_CL_MENT", (0, title_y, 0.03), [ui_shape("panel", colour("button"), border=0.06,
                                                        border_colour=colour("button_border"), radius=0.5)],
             id="mcl_ment", scale=[4.0, 0.72, 1]),
        label("MISSION_CLEAR_IMG", (0, title_y, 0), "mission_clear", "title", d, "title", id="mcl_img", active=False,
              fit_width=3.8),
        icon("BADGE", "circle", (0, 2.15, 0.02), 0.62, fill=[0.12, 0.22, 0.45, 1], line="panel_border", border=0.08),
        label("STAGE", (0, 2.15, 0), "1", "heading", d, id="mcl_num"),
    ]
    kids += star_row(1.45, d, [("STAR_1", None), ("ST_CLEAR_2", "mcl_s2"), ("ST_CLEAR_3", "mcl_s3"),
                                ("ST_CLEAR_4", "mcl_s4")])
    kids += [
        icon("COIN_ICON", "coin", (-0.6, 0.75, 0), 0.5, fill="gold"),
        {**label("COIN_PLUS", (-0.25, 0.75, 0), "0", "title", d, "gold_text", align=0, id="mcl_coin"),
         "components": label("COIN_PLUS", (0, 0, 0), "0", "title", d, "gold_text", align=0)["components"] +
            [{"type": "COUNT_UP", "duration": 0.8}]},
        icon("PP_ICON", "plane", (-0.45, 0.2, 0), 0.36, fill="plane", line="plane_trim"),
        label("PP_NUMBER_DARK", (0.17, 0.18, 0.01), "", "heading", d, "shade", id="mcl_pp_dark"),
        label("PP_NUMBER", (0.15, 0.2, 0), "", "heading", d, id="mcl_pp"),
        portrait("GIRL_FACE", (-1.55, CLEAR_TALK_Y, 0), 0.86, "girl", id="mcl_girl", active=False),
        portrait("KING_FACE", (-1.55, CLEAR_TALK_Y, 0), 0.86, "king", id="mcl_king", active=False),
        portrait("QUEEN_FACE", (-1.55, CLEAR_TALK_Y, 0), 0.86, "queen", id="mcl_queen", active=False),
        next_stage_line((0.45, CLEAR_TALK_Y + 0.5, 0), d),
        node("K_TALK", (0.45, CLEAR_TALK_Y, 0), [{"type": "TextLabel", "text": "", "characterSize": text_size("small", d),
                                                  "color": colour("text"), "alignment": 1, "maxWidth": 2.8}],
             id="mcl_talk"),
        # the plane this stage opens, shown on its first clear beside the coins, the other reward
        # (templates of tools/scenes/plane_templates.py); the row under the coins is the payout line's
        node("GET_TR", (1.72, 0.72, -0.05), [{"type": "GET_TR", **{p: "$GET_" + p for p in UNLOCKED_PLANES}}],
             id="mcl_get", scale=[0.85, 0.85, 0.85]),
        menu_button("REPLAY_BUTTON", (-1.45, CLEAR_BUTTONS_Y, 0), "replay",
                    [{"type": "MC_BUTTON", "REPLAY": True, **mc}], d, id="clear_replay"),
        menu_button("NEXT_BUTTON", (0, CLEAR_BUTTONS_Y, 0), "next_stage",
                    [{"type": "MC_BUTTON", "NEXT_STGAGE": True, **mc}], d, id="clear_next"),
        menu_button("LOBBY_BUTTON", (1.45, CLEAR_BUTTONS_Y, 0), "lobby",
                    [{"type": "MC_BUTTON", "LOBBY_STGAGE": True, **mc}], d, id="clear_lobby"),
        watch_button((1.5, 2.15, 0), "clear_watch"),
    ]
    # The stage's board hears the score first, before the clear pays it out.
    return node("MISSION_CLEAR", (0, 0, 0), [{"type": "STAGE_BOARD"}, comp], kids, id="mission_clear",
                rotation=[70, 0, 0])


# The stage number and the designated plane's code, side by side, centred together.
CLEAR_PLANE_ROW_MOVE = {**{n: (0.45, 1.95) for n in ("PP_ICON", "PP_NUMBER_DARK", "PP_NUMBER")},
                        **{n: (-0.5, 0) for n in ("BADGE", "STAGE")}}
HARD_SHADOW_SHADE = 0.3  # a stage number's shadow, tinted red on hard like its number, drawn this dark


def payout_line(y, depth):
    """The line under the coin figure: coins collected, times the stage's rate, makes the coins paid."""
    k, e, j, c = TEXTS["payout_line"]
    comps = label("PAYOUT_LINE", (0, y, 0), "", "small", depth, "text_dim")["components"]
    comps[0]["fixedSize"] = True  # the widest figures fill the panel already
    comps.append({"type": "PAYOUT_LINE", "K_text": k, "E_text": e, "J_text": j, "C_text": c})
    return node("PAYOUT_LINE", (0, y, 0), comps)


def explained(panel_root, inner_name, y, depth, moved=None):
    """An end panel with its payout line, and its stage number's shadow kept darker than the number.
    `moved` shifts named pieces out of the line's way: {name: (dx, dy)}."""
    inner = panel_root if not inner_name else next(o for o in panel_root["children"] if o["name"] == inner_name)
    kids = [o for o in inner["children"] if o["name"] != "PAYOUT_LINE"]
    for o in kids:
        if o["name"] == "STAGE_SHADOW":
            o["components"][0]["shade"] = HARD_SHADOW_SHADE
        if moved and o["name"] in moved:
            dx, dy = moved[o["name"]]
            o["position"] = [round(o["position"][0] + dx, 4), round(o["position"][1] + dy, 4)] + o["position"][2:]
    inner["children"] = kids + [payout_line(y, depth)]
    return panel_root


def write(path, data):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def coin_counter(d):
    """The coin counter in the stage: a pill, the coin icon, the running score (named by the level manager)."""
    return [
        panel("COIN_PILL", (-1.78, 5.2, d + 0.05), (1.8, 0.62), d, fill="panel", radius=0.05),
        label("COIN_SCORE", (-2.05, 5.2, d), "0", "heading", d, "gold_text", align=0, id="coin_txt"),
        icon("COIN_ICON", "coin", (-2.38, 5.2, d), 0.44, fill="gold"),
    ]


def canvas_bar(top_hud):
    for o in top_hud["children"]:
        c = o["components"][0]
        if o.get("name") == "ENERGY_FRAME":
            c.update({"shape": "panel", "radius": 1, "border": 0.18, "borderColor": colour("panel_border"),
                      "color": colour("panel"), "rect": ENERGY_FRAME_RECT})
        elif o.get("name") == "LoadingBar_TOP":
            c.update({"shape": "panel", "radius": 1, "color": colour("energy"), "rect": ENERGY_BAR_RECT})
        elif o.get("name") == "ProgressIndicator_TOP":
            c["fontSize"] = SCALE["small"]  # canvas sizes are pixels of the same portrait screen
            c["rect"] = ENERGY_NUMBER_RECT
    hud_gauges(top_hud)


def bank_samples(objects):
    """The two sideways samples the planes' banking (PP_ROTATE2) takes, found by the names "a" and "b":
    plain objects at the scene's root, so nothing that moves with the plane or the rig carries them."""
    objects[:] = [o for o in objects if o.get("name") not in ("a", "b")]
    at = next(i for i, o in enumerate(objects) if o.get("name") == "PLAYER_PLANE") + 1
    objects[at:at] = [{"name": "a"}, {"name": "b"}]


# The top row, in viewport fractions (origin bottom left): the coin pill ends at x 0.34 and the pause
# button starts at 0.85, so the energy bar sits between them with a gap either side, centred on the
# pill's line; the progress line runs under the row and the boss bar under that.
ENERGY_FRAME_RECT = [0.37, 0.939, 0.44, 0.022]
ENERGY_BAR_RECT = [0.375, 0.942, 0.43, 0.016]
ENERGY_NUMBER_RECT = [0.37, 0.906, 0.44, 0.03]
PROGRESS_RECT = [0.06, 0.894, 0.88, 0.005]
BOSS_FRAME_RECT = [0.14, 0.862, 0.72, 0.02]
BOSS_BAR_RECT = [0.145, 0.865, 0.71, 0.014]
BOSS_RED = [0.88, 0.34, 0.18, 1]  # the boss parts' orange-red ("part" in the art guide)


def ui_image(name, rect, color, order, **look):
    return {"name": name, "components": [{"type": "UiImage", "rect": rect, "color": color, "order": order, **look}]}


def hud_gauges(top_hud):
    """The stage progress line (the rig's way to the boss) and the boss energy bar, read-only figures."""
    kids = [o for o in top_hud["children"] if o.get("name") not in ("STAGE_PROGRESS", "BOSS_GAUGE")]
    dot = [round(PROGRESS_RECT[0] - 0.008, 4), round(PROGRESS_RECT[1] - 0.0035, 4), 0.016, 0.012]
    kids.append({"name": "STAGE_PROGRESS", "components": [
        {"type": "STAGE_PROGRESS", "BAR": "#progress_fill", "MARK": "#progress_mark"}], "children": [
        ui_image("BACK", PROGRESS_RECT, [0.06, 0.1, 0.22, 0.55], 8, shape="panel", radius=1),
        {**ui_image("FILL", PROGRESS_RECT, [0.72, 0.84, 1.0, 0.9], 9, shape="panel", radius=1, fillAmount=0),
         "id": "progress_fill"},
        {**ui_image("MARK", dot, colour("text"), 10, shape="circle"), "id": "progress_mark"}]})
    kids.append({"name": "BOSS_GAUGE", "components": [
        {"type": "BOSS_GAUGE", "FRAME": "#boss_frame", "BAR": "#boss_fill"}], "children": [
        {"name": "FRAME", "id": "boss_frame", "active": False, "children": [
            ui_image("BACK", BOSS_FRAME_RECT, colour("panel"), 10, shape="panel", radius=1, border=0.18,
                     borderColor=colour("panel_border")),
            {**ui_image("FILL", BOSS_BAR_RECT, BOSS_RED, 11, shape="panel", radius=1), "id": "boss_fill"}]}]})
    top_hud["children"] = kids


def side_edges():
    """The play area's side edges: two slabs beyond the front and back edges' width, far off screen, that end enemy
    shots flying out sideways (nothing else reacts to their tag). Without them such a shot flies on for good."""
    half, width = 20.0, 400.0  # the front and back edges are 40 wide; the camera sees about 9 either side
    back, front = -13.0, 23.0  # the back and front edges' places
    return [node(name, (side * (half + width / 2), 0, (back + front) / 2),
                 [{"type": "Collider", "size": [width, 40, front - back]}],
                 tag="EP_SIDE") for name, side in (("EP_SIDE_L", -1), ("EP_SIDE_R", 1))]


def patch_stage(path):
    with open(path, encoding="utf-8") as f:
        stage = json.load(f)
    objects = stage["children"]
    rig = next(o for o in objects if o.get("name") == "MAIN_CTRL")
    rig["children"] = [c for c in rig["children"] if c.get("tag") != "EP_SIDE"] + side_edges()
    camera = rig["children"][0]["children"][0]["children"][0]
    assert camera["name"] == "Main Camera"
    kept = [c for c in camera.get("children", []) if c.get("name") not in (
        "COIN_SCORE", "COIN_ICON", "COIN_PILL", "NO_TOUCH_BUTTON", "POUSE", "POUSE_PANNEL", "DEAD_PANNEL_1",
        "STAGE_HUD")]
    camera["children"] = coin_counter(HUD_Z) + kept + [
        {"template": "STAGE_HUD", "name": "STAGE_HUD"},
        {"template": "DEAD_PANEL", "name": "DEAD_PANNEL_1", "position": [0, -0.44, PANEL_Z]}]
    bank_samples(objects)
    canvas = next(o for o in objects if o.get("name") == "Canvas_TOP")
    canvas_bar(next(c for c in canvas["children"] if c["name"] == "TOP_HUD"))
    i = next(i for i, o in enumerate(objects) if o.get("name") == "MISSION_CLEAR")
    objects[i] = {"template": "CLEAR_PANEL", "name": "MISSION_CLEAR", "id": "mission_clear", "active": False,
                  "position": [0, 0, 0], "rotation": [70, 0, 0]}
    write(path, stage)


if __name__ == "__main__":
    write(os.path.join(ASSETS, "templates", "STAGE_HUD.json"), stage_hud())
    write(os.path.join(ASSETS, "templates", "DEAD_PANEL.json"), explained(dead_panel(), "DEAD_PANNEL", 0.25, PANEL_Z))
    # On the clear panel the line takes the designated plane's row; the plane's code moves up beside the
    # stage number, which it belongs to.
    write(os.path.join(ASSETS, "templates", "CLEAR_PANEL.json"),
          explained(clear_panel(), None, CLEAR_PAYOUT_Y, PANEL_Z, CLEAR_PLANE_ROW_MOVE))
    patch_stage(os.path.join(ASSETS, "templates", "STAGE_BASE.json"))
