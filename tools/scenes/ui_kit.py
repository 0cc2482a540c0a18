"""The interface kit for the scene generators: one type scale, one palette,
and the few building blocks (panels, buttons, icons, star rows) every screen
is made of. The sizes and colours live in ui_kit.json beside this file."""
import json
import math
import os

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "ui_kit.json"), encoding="utf-8") as _f:
    KIT = json.load(_f)

PALETTE = KIT["palette"]
SCALE = KIT["type_scale_px"]


def colour(name):
    return list(PALETTE[name])


def text_size(name, depth):
    """The world size of one em of the named type size for text standing `depth` in front of the camera."""
    px = SCALE[name]
    visible = 2 * depth * math.tan(math.radians(KIT["field_of_view"]) / 2)
    return round(px * visible / KIT["screen_height_px"], 4)


def ui_shape(shape, fill, border=0.0, border_colour=None, radius=0.3, shadow=0.0, order=0):
    c = {"type": "UiShape", "shape": shape, "color": list(fill)}
    if border:
        c["border"] = border
        c["borderColor"] = list(border_colour or PALETTE["panel_border"])
    if shape in ("panel", "button"):
        c["radius"] = radius
    if shadow:
        c["shadow"] = shadow
    if order:
        c["order"] = order
    return c


def node(name, pos=(0, 0, 0), comps=None, children=None, **kw):
    o = {"name": name, "position": [round(v, 4) for v in pos]}
    o.update(kw)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def _frac(value, size):
    """A world length as the fraction of the smaller half extent the kit's shader reads."""
    return round(min(1.0, value / (min(size) / 2)), 4)


def panel(name, pos, size, depth, fill="panel", radius=0.028, border=0.004, shadow=0.02, **kw):
    """A rounded translucent panel with a thin light border and a soft shadow; lengths per unit of depth."""
    return node(name, pos, [ui_shape("panel", colour(fill), border=_frac(border * depth, size),
                                     radius=_frac(radius * depth, size), shadow=_frac(shadow * depth, size))],
                scale=[size[0], size[1], 1], **kw)


def button_face(size, depth, fill="button", z=0.0):
    """The face of a button, named BG: rounded, lit from above, with the darker lip a press sinks into."""
    return node("BG", (0, 0, z), [ui_shape("button", colour(fill), border=_frac(0.005 * depth, size),
                                          border_colour=PALETTE["button_border"], radius=_frac(0.02 * depth, size),
                                          shadow=_frac(0.01 * depth, size))], scale=[size[0], size[1], 1])


def icon(name, shape, pos, size, fill="icon", line=None, border=0.0, **kw):
    c = ui_shape(shape, colour(fill) if isinstance(fill, str) else fill, border=border,
                 border_colour=colour(line) if isinstance(line, str) else line)
    return node(name, pos, [c], scale=[size, size, 1], **kw)


def star(name, pos, size, filled, **kw):
    if filled:
        return icon(name, "star", pos, size, fill="gold", line="star_line", border=0.09, **kw)
    return icon(name, "star_empty", pos, size, fill="star_empty", line="star_empty_line", border=0.1, **kw)


def sound_button(pos, side, depth, ident):
    """The sound switch: a square button showing the speaker on or struck out (the pause component's sound mode)."""
    on, off = ident + "_on", ident + "_off"
    return node("SOUND", pos, [{"type": "Collider", "size": [side, side, 0.3]},
                               {"type": "POUSE", "AOUDIO_STOP_BUTTON": True, "IMG_ON": "#" + on, "IMG_OFF": "#" + off},
                               {"type": "UI_SCALE"}], [
        button_face((side, side), depth, z=0.05),
        icon("IMG_ON", "sound_on", (0, 0, 0), side * 0.62, id=on),
        icon("IMG_OFF", "sound_off", (0, 0, 0), side * 0.62, id=off, active=False)])


PORTRAIT_RINGS = {"girl": [1.0, 0.55, 0.75, 1], "king": PALETTE["gold"], "queen": [0.7, 0.55, 1.0, 1]}


def portrait(name, pos, size, who, **kw):
    """A character's badge: a disc ringed in the character's colour, with the plane flown."""
    return node(name, pos, children=[
        icon("DISC", "circle", (0, 0, 0.01), size, fill=[0.12, 0.2, 0.4, 1], line=PORTRAIT_RINGS[who], border=0.12),
        icon("PLANE", "plane", (0, size * 0.012, 0), size * 0.7, fill="plane", line="plane_trim")], **kw)
