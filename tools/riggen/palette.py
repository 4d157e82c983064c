"""The one palette every generated rig draws from.

Heroes, their guns and pickups use the saturated families; enemies use their own violet and
toxic-green family so they never read as the player's side; everything shares one dark outline.
Colours are "RRGGBB" (or "RRGGBBAA" where a part is see-through).
"""

OUTLINE = "1c1a26"
SHADOW = "1c1a2650"

# Skin tones.
SKIN_LIGHT = "f6c9a2"
SKIN_MID = "dd9d6c"
SKIN_DARK = "a0663f"

# Hero and pickup families: bright, saturated.
RED = "e8363c"
RED_DARK = "a3222e"
ORANGE = "ff7b1c"
ORANGE_DARK = "c4500f"
YELLOW = "ffd23f"
GOLD = "f2a422"
BLUE = "2f7ff0"
BLUE_DARK = "1f4fa6"
NAVY = "283261"
NAVY_DARK = "1b2145"
CYAN = "28d4f2"
CYAN_DARK = "1690b8"
TEAL = "17b3a5"
PINK = "ff5ca8"
WHITE = "f5f7fb"
PAPER = "e6e9ef"
LIGHT_GREY = "c6ccd7"
GREY = "7d8596"
DARK_GREY = "464b59"
CHARCOAL = "30333f"
BLACK = "24262f"
BROWN = "8d5b39"
BROWN_DARK = "5d3b25"
TAN = "c99a62"
WOOD = "a5683b"
WOOD_DARK = "744524"
DENIM = "3d5a8a"
KHAKI = "9c8a5a"
OLIVE = "66733a"
OLIVE_DARK = "454f25"

# Gun metals and glows.
GUNMETAL = "3c4250"
GUNMETAL_LIGHT = "5f687b"
STEEL = "a3adbd"
CHROME = "d9dfe8"
GLOW_CYAN = "7cf3ff"
GLOW_BLUE = "6fb8ff"
GLOW_RED = "ff3f62"
GLOW_PINK = "ff8fc8"
GLOW_YELLOW = "fff06a"
MUZZLE = "ffd84a"
MUZZLE_CORE = "fff7cf"
FLAME = "ff8a1f"
FLAME_CORE = "ffe15a"
ELECTRIC = "8fe9ff"

# Enemy family: violets, plums and toxic greens, with hot eyes.
E_VIOLET = "7c42bd"
E_VIOLET_DARK = "512985"
E_VIOLET_LIGHT = "a673e3"
E_PLUM = "5b2a60"
E_PLUM_DARK = "3d1a42"
E_TOXIC = "8fd12f"
E_TOXIC_DARK = "5a951b"
E_TOXIC_LIGHT = "c3f061"
E_SLIME = "62c93c"
E_SLIME_DARK = "3b8a25"
E_MAGENTA = "d43598"
E_BONE = "eee3c8"
E_EYE = "ffe44a"
E_EYE_RED = "ff4038"
E_PORCELAIN = "eef3f7"
E_PORCELAIN_SHADE = "b5c3d1"
E_METAL = "58586e"
E_METAL_LIGHT = "8a8aa3"


def shade(color, factor):
    """The colour darkened (factor < 1) or lightened (factor > 1), alpha kept: far-side limbs are
    drawn a shade darker so a figure reads in depth at a glance."""
    rgb = [int(color[i:i + 2], 16) for i in (0, 2, 4)]
    if factor <= 1:
        rgb = [round(c * factor) for c in rgb]
    else:
        rgb = [round(c + (255 - c) * (factor - 1)) for c in rgb]
    return "".join("%02x" % max(0, min(255, c)) for c in rgb) + color[6:]


BACK_SHADE = 0.8
