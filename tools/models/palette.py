"""The palette. docs/art.md lists the same values; change both together."""
from .kit import hexrgb, glow

C = {name: hexrgb(h) for name, h in {
    # player
    "player_body": "#E8EDF4", "player_grey": "#B9C3D1", "player_trim": "#2F6FE0", "player_trim_dark": "#1D4AA8",
    "wing_body": "#DDE9F2", "wing_trim": "#22C8E8", "canopy": "#5CC8FF", "engine": "#FF9A3C",
    "gold": "#FFC93A", "gold_dark": "#C8901E", "dark": "#2A2E36",
    # enemies
    "enemy_red": "#C8362E", "enemy_red_dark": "#8E2420", "enemy_grey": "#4A4D55", "enemy_dark": "#2C2E33",
    "olive": "#6F7A3E", "olive_dark": "#4C5529", "sand_armour": "#A39A7A", "concrete": "#8C877C",
    "enemy_shot": "#FF3C8E", "shot_core": "#FFF0F8",
    # bosses
    "steel": "#6B717D", "steel_light": "#8C93A0", "steel_dark": "#3F444E", "part": "#E0562E", "part_dark": "#B23C1E",
    "core": "#E23CC8", "crystal": "#9BE7FF", "crystal_deep": "#4BA3E0",
    # items
    "power": "#3C8CFF", "life": "#3CE070", "white": "#FFFFFF",
    # the colour-safe palette: hues told apart with every common colour blindness, and a dark edge
    "safe_shot": "#FF6A10", "safe_edge": "#14161C", "safe_power": "#56B4E9", "safe_life": "#00A87A",
}.items()}

# Glowing materials: cores, lamps, windows, engines, coins and items.
GLOW = {
    "engine": glow("engine", C["engine"], 0.9),
    "core": glow("core", C["core"], 0.8),
    "gold": glow("gold", C["gold"], 0.35),
    "power": glow("power", C["power"], 0.8),
    "life": glow("life", C["life"], 0.8),
    "shot": glow("shot", C["enemy_shot"], 0.6),
    "safe_shot": glow("safe_shot", C["safe_shot"], 0.6),
    "safe_power": glow("safe_power", C["safe_power"], 0.8),
    "safe_life": glow("safe_life", C["safe_life"], 0.8),
    "player_shot": glow("player_shot", C["gold"], 1.0),
    "wing_shot": glow("wing_shot", C["wing_trim"], 1.0),
    "crystal": glow("crystal", C["crystal"], 0.5),
    "window": glow("window", (1.0, 0.85, 0.45), 0.9),
    "lamp": glow("lamp", (1.0, 0.95, 0.75), 1.0),
}

# Per theme: ground, ground variant, accent, path (road or river), trees/rocks, fog/sky.
THEME = {name: {k: hexrgb(v) for k, v in colours.items()} for name, colours in {
    # Roofs and walls stay muted: saturated red belongs to enemies.
    "fields": {"ground": "#4F8548", "ground2": "#5B9150", "accent": "#D9C27A", "path": "#BFA982", "path_edge": "#9C8A64",
               "leaf": "#2E7A3A", "leaf2": "#3F9444", "trunk": "#7A5634", "roof": "#9C6A52", "wall": "#E6DCC8",
               "rock": "#8D8C86", "fog": "#BFD8EE"},
    "desert": {"ground": "#C99E60", "ground2": "#D2AA6E", "accent": "#B5562E", "path": "#BFA27A", "path_edge": "#9E7E55",
               "leaf": "#6E8A3A", "leaf2": "#869E48", "trunk": "#8A6A44", "roof": "#C98A4E", "wall": "#E8CFA0",
               "rock": "#B87445", "fog": "#F0DDB8"},
    "snow": {"ground": "#D3DCE6", "ground2": "#C4CFDC", "accent": "#7D91A8", "path": "#A9B7C6", "path_edge": "#8797A8",
             "leaf": "#2F5E4A", "leaf2": "#3C7058", "trunk": "#5E4634", "roof": "#6B7D94", "wall": "#D6DEE6",
             "rock": "#7E8A98", "fog": "#DCE8F2"},
    "sea": {"ground": "#1E7FA0", "ground2": "#2A95B5", "accent": "#F0DDA4", "path": "#15607E", "path_edge": "#E7D39A",
            "leaf": "#3C9A4A", "leaf2": "#52B05A", "trunk": "#8A6A44", "roof": "#B88A66", "wall": "#EDE6D6",
            "rock": "#8E8A80", "fog": "#BFE6F2"},
    "city": {"ground": "#8E9196", "ground2": "#9DA0A5", "accent": "#F2C12E", "path": "#4A4D52", "path_edge": "#F2C12E",
             "leaf": "#4A8A4E", "leaf2": "#5A9A5C", "trunk": "#6A5440", "roof": "#5A6E8C", "wall": "#B8BCC2",
             "rock": "#7A7C80", "fog": "#C8D2DC"},
    "fortress": {"ground": "#5A544C", "ground2": "#67605A", "accent": "#7A5A3A", "path": "#463F38", "path_edge": "#2E2A26",
                 "leaf": "#4A5A34", "leaf2": "#586A3C", "trunk": "#4E3C2C", "roof": "#5C3E2E", "wall": "#77706A",
                 "rock": "#5E5A56", "fog": "#8E8A86"},
    "night": {"ground": "#1A2440", "ground2": "#222E4E", "accent": "#FFD36A", "path": "#2E3550", "path_edge": "#FFD36A",
              "leaf": "#1E3A34", "leaf2": "#26463E", "trunk": "#2A2420", "roof": "#2C3454", "wall": "#3A4466",
              "rock": "#2E3446", "fog": "#141C34"},
}.items()}
