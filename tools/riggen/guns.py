"""The hero's guns, one description each: silhouette (skin "Gun/<GunType>"), where the hands
and muzzle sit, how it is held, and how its attack kicks and which events it carries.

Gun space: origin at the centre of the trigger hand, +x along the barrel, y up. The near hand
covers the pistol grip at the origin; the far hand holds `fore`.
"""

import math

import palette as P
from rigkit import box, circle, ellipse, poly, star_points, stroke

THIN = 0.016
# Guns are drawn a size larger than life: at phone size the weapon is the hero's silhouette.
GUN_SCALE = 1.3


def scale_shape(sh, k):
    d = dict(sh)
    for key in ("x", "y", "width", "height", "radius", "strokeWidth"):
        if key in d:
            d[key] = d[key] * k
    if "points" in d:
        d["points"] = [v * k for v in d["points"]]
    return d


class Attack:
    def __init__(self, duration=0.3, recoil=0.05, kick=6.0, flash=0.06, fire_time=0.0, events=(), pump=0.0,
                 continuous=False, spin=False):
        self.duration = duration
        self.recoil = recoil
        self.kick = kick
        self.flash = flash
        self.fire_time = fire_time
        self.events = list(events)
        self.pump = pump
        self.continuous = continuous
        self.spin = spin


class Gun:
    def __init__(self, name, parts, hold=(0.17, 0.17, 0.0), grip=(0.0, 0.0), fore=(0.26, 0.0), muzzle=(0.6, 0.05),
                 scope=None, attack=None, slide_fore=False, flash_core=True):
        k = GUN_SCALE
        self.name = name
        self.parts = {slot: {a: scale_shape(sh, k) for a, sh in atts.items()} for slot, atts in parts.items()}
        self.hold = hold
        self.grip = (grip[0] * k, grip[1] * k)
        self.fore = (fore[0] * k, fore[1] * k)
        self.muzzle = (muzzle[0] * k, muzzle[1] * k)
        scope = scope if scope is not None else (muzzle[0] * 0.4, muzzle[1] + 0.08)
        self.scope = (scope[0] * k, scope[1] * k)
        self.attack = attack or Attack()
        self.slide_fore = slide_fore
        self.flash_core = flash_core


def flash_star(length, height, fill=P.MUZZLE, points=7):
    pts = []
    for x, y in star_points(0, 0, 1.0, 0.42, points, 0):
        pts.append(((x + 0.35) * length * 0.5, y * height * 0.5))
    return poly(pts, fill, ow=0.014)


def flash_core(length, height):
    return ellipse(length, height, P.MUZZLE_CORE, x=length * 0.45, ow=0)


def pistol_grip(fill, w=0.085, h=0.13):
    return poly([(-0.05, 0.035), (0.04, 0.035), (0.03, -0.02), (0.0, -h + 0.02), (-w, -h + 0.03)], fill)


def ak():
    parts = {
        "gun_back": {"gun_back": poly([(-0.06, 0.085), (-0.33, 0.055), (-0.35, -0.045), (-0.27, -0.05),
                                       (-0.06, 0.01)], P.WOOD)},
        "gun": {"gun": poly([(-0.09, 0.1), (0.3, 0.1), (0.3, 0.075), (0.64, 0.075), (0.64, 0.035),
                             (0.3, 0.035), (0.28, 0.0), (-0.09, 0.0)], P.GUNMETAL)},
        "gun_a": {"gun_a": box(0.27, 0.07, P.WOOD, x=0.25, y=0.035, r=0.025)},
        "gun_b": {"gun_b": poly([(0.07, 0.01), (0.17, 0.01), (0.19, -0.08), (0.16, -0.17), (0.07, -0.19),
                                 (0.1, -0.08)], P.GUNMETAL_LIGHT)},
        "gun_c": {"gun_c": poly([(0.56, 0.07), (0.59, 0.07), (0.59, 0.12), (0.565, 0.12)], P.GUNMETAL)},
        "gun_slide": {"gun_slide": pistol_grip(P.WOOD_DARK)},
        "muzzle": {"flash": flash_star(0.34, 0.22)},
        "muzzle_b": {"flash": flash_core(0.16, 0.08)},
    }
    return Gun("AK", parts, hold=(0.17, 0.17, 0.0), fore=(0.24, 0.0), muzzle=(0.65, 0.055),
               attack=Attack(duration=0.3, recoil=0.05, kick=7.0))


def bizon():
    parts = {
        "gun_back": {"gun_back": stroke([(-0.04, 0.07), (-0.23, 0.06), (-0.24, -0.03), (-0.08, -0.0)], 0.028,
                                        P.GUNMETAL_LIGHT)},
        "gun": {"gun": poly([(-0.07, 0.1), (0.27, 0.1), (0.3, 0.075), (0.46, 0.075), (0.46, 0.04), (0.3, 0.04),
                             (0.27, 0.0), (-0.07, 0.0)], P.CHARCOAL)},
        "gun_a": {"gun_a": box(0.34, 0.085, P.GOLD, x=0.18, y=-0.035, r=0.04)},
        "gun_b": {"gun_b": poly([(0.03, -0.01), (0.3, -0.01), (0.3, -0.06), (0.03, -0.06)], P.ORANGE_DARK, ow=0)},
        "gun_c": {"gun_c": box(0.05, 0.03, P.RED, x=0.05, y=0.11, r=0.01)},
        "gun_slide": {"gun_slide": pistol_grip(P.BLACK)},
        "muzzle": {"flash": flash_star(0.26, 0.18)},
        "muzzle_b": {"flash": flash_core(0.12, 0.07)},
    }
    return Gun("Bizon", parts, hold=(0.2, 0.18, 0.0), fore=(0.2, -0.05), muzzle=(0.47, 0.058),
               attack=Attack(duration=0.22, recoil=0.035, kick=5.0, flash=0.05))


def rocket():
    parts = {
        "gun_back": {"gun_back": poly([(-0.36, 0.2), (-0.28, 0.15), (-0.28, 0.02), (-0.36, -0.03)], P.OLIVE_DARK)},
        "gun": {"gun": box(0.84, 0.15, P.OLIVE, x=0.1, y=0.085, r=0.05)},
        "gun_a": {"gun_a": box(0.08, 0.19, P.OLIVE_DARK, x=0.42, y=0.085, r=0.03)},
        "gun_b": {"gun_b": poly([(0.46, 0.04), (0.6, 0.085), (0.46, 0.13)], P.RED)},
        "gun_c": {"gun_c": box(0.12, 0.07, P.GUNMETAL, x=0.02, y=0.19, r=0.02)},
        "gun_slide": {"gun_slide": pistol_grip(P.GUNMETAL)},
        "muzzle": {"flash": flash_star(0.3, 0.26, P.FLAME)},
        "muzzle_b": {"flash": flash_core(0.14, 0.1)},
    }
    return Gun("Rocket", parts, hold=(0.05, 0.3, 2.0), fore=(0.24, 0.02), muzzle=(0.62, 0.085),
               attack=Attack(duration=0.5, recoil=0.09, kick=9.0, flash=0.08))


def gatling():
    parts = {
        "gun_back": {"gun_back": box(0.2, 0.17, P.OLIVE, x=-0.17, y=0.0, r=0.03)},
        "gun": {"gun": poly([(-0.08, 0.16), (0.24, 0.16), (0.28, 0.12), (0.28, -0.06), (0.24, -0.09),
                             (-0.08, -0.09)], P.GUNMETAL)},
        "gun_a": {"gun_a": box(0.6, 0.15, P.STEEL, x=0.55, y=0.035, r=0.03)},
        "gun_b": {"gun_b": poly([(0.26, 0.065), (0.84, 0.065), (0.84, 0.055), (0.26, 0.055), (0.26, 0.015),
                                 (0.84, 0.015), (0.84, 0.005), (0.26, 0.005)], P.GUNMETAL, ow=0),
                  "gun_b_spin": poly([(0.26, 0.085), (0.84, 0.085), (0.84, 0.075), (0.26, 0.075), (0.26, 0.035),
                                      (0.84, 0.035), (0.84, 0.025), (0.26, 0.025), (0.26, -0.005), (0.84, -0.005),
                                      (0.84, -0.015), (0.26, -0.015)], P.GUNMETAL, ow=0)},
        "gun_c": {"gun_c": box(0.06, 0.2, P.GUNMETAL_LIGHT, x=0.72, y=0.035, r=0.02)},
        "gun_slide": {"gun_slide": stroke([(-0.02, 0.16), (0.04, 0.24), (0.2, 0.24), (0.24, 0.16)], 0.035,
                                          P.CHARCOAL)},
        "muzzle": {"flash": flash_star(0.32, 0.24)},
        "muzzle_b": {"flash": flash_core(0.15, 0.08)},
    }
    return Gun("GatlingGun", parts, hold=(0.14, 0.07, 0.0), fore=(0.12, 0.24), muzzle=(0.86, 0.035),
               attack=Attack(duration=0.16, recoil=0.02, kick=2.0, flash=0.04, spin=True))


def awp():
    parts = {
        "gun_back": {"gun_back": poly([(-0.07, 0.09), (-0.4, 0.08), (-0.42, -0.05), (-0.34, -0.06), (-0.2, 0.0),
                                       (-0.07, 0.0)], P.OLIVE)},
        "gun": {"gun": poly([(-0.08, 0.1), (0.32, 0.1), (0.34, 0.07), (0.9, 0.07), (0.9, 0.04), (0.34, 0.04),
                             (0.3, 0.0), (-0.08, 0.0)], P.OLIVE_DARK)},
        "gun_a": {"gun_a": box(0.32, 0.07, P.BLACK, x=0.13, y=0.155, r=0.025)},
        "gun_b": {"gun_b": box(0.07, 0.1, P.BLACK, x=0.3, y=0.155, r=0.02)},
        "gun_c": {"gun_c": box(0.09, 0.055, P.GUNMETAL, x=0.9, y=0.055, r=0.015)},
        "gun_slide": {"gun_slide": pistol_grip(P.OLIVE_DARK)},
        "muzzle": {"flash": flash_star(0.42, 0.3)},
        "muzzle_b": {"flash": flash_core(0.2, 0.1)},
    }
    return Gun("AWP", parts, hold=(0.12, 0.21, 0.0), fore=(0.28, 0.0), muzzle=(0.95, 0.055), scope=(0.34, 0.155),
               attack=Attack(duration=0.6, recoil=0.09, kick=12.0, flash=0.07, events=[(0.0, "Fire")]))


def electro():
    coil = lambda x: ellipse(0.07, 0.17, P.GOLD, x=x, y=0.05)  # noqa: E731
    parts = {
        "gun_back": {"gun_back": poly([(-0.07, 0.09), (-0.27, 0.07), (-0.28, -0.03), (-0.07, 0.0)], P.BLUE_DARK)},
        "gun": {"gun": poly([(-0.08, 0.11), (0.2, 0.11), (0.24, 0.08), (0.56, 0.08), (0.56, 0.02), (0.24, 0.02),
                             (0.2, -0.01), (-0.08, -0.01)], P.BLUE)},
        "gun_a": {"gun_a": coil(0.3)},
        "gun_b": {"gun_b": coil(0.4)},
        "gun_c": {"gun_c": circle(0.1, P.GLOW_CYAN, x=0.58, y=0.05)},
        "gun_slide": {"gun_slide": pistol_grip(P.NAVY)},
        "muzzle": {"flash": stroke([(0.0, 0.0), (0.08, 0.09), (0.15, -0.06), (0.24, 0.08), (0.32, -0.05), (0.4, 0.03)],
                                   0.05, P.ELECTRIC, ow=0.014),
                   "flash_b": stroke([(0.0, 0.0), (0.07, -0.08), (0.16, 0.06), (0.24, -0.08), (0.33, 0.06), (0.41, -0.02)],
                                     0.05, P.ELECTRIC, ow=0.014)},
        "muzzle_b": {"flash": circle(0.14, P.GLOW_CYAN, ow=0), "flash_b": circle(0.11, P.WHITE, ow=0)},
    }
    return Gun("ElectroGun", parts, hold=(0.17, 0.16, 0.0), fore=(0.2, -0.02), muzzle=(0.6, 0.05),
               attack=Attack(duration=0.3, recoil=0.012, kick=1.5, continuous=True))


def pulse():
    parts = {
        "gun_back": {"gun_back": poly([(-0.07, 0.1), (-0.3, 0.085), (-0.32, -0.03), (-0.22, -0.04), (-0.07, 0.01)],
                                      P.WHITE)},
        "gun": {"gun": poly([(-0.08, 0.12), (0.36, 0.12), (0.44, 0.08), (0.66, 0.08), (0.66, 0.03), (0.4, 0.03),
                             (0.32, -0.01), (-0.08, -0.01)], P.PAPER)},
        "gun_a": {"gun_a": box(0.3, 0.035, P.GLOW_CYAN, x=0.16, y=0.07, r=0.015, ow=0.012)},
        "gun_b": {"gun_b": poly([(0.05, 0.0), (0.18, 0.0), (0.15, -0.12), (0.07, -0.12)], P.BLUE)},
        "gun_c": {"gun_c": box(0.06, 0.07, P.CYAN_DARK, x=0.6, y=0.055, r=0.015)},
        "gun_slide": {"gun_slide": pistol_grip(P.BLUE_DARK)},
        "muzzle": {"flash": ellipse(0.34, 0.14, P.GLOW_CYAN, x=0.14, ow=0.014)},
        "muzzle_b": {"flash": ellipse(0.2, 0.07, P.WHITE, x=0.12, ow=0)},
    }
    return Gun("PulseRifle", parts, hold=(0.17, 0.17, 0.0), fore=(0.26, 0.0), muzzle=(0.68, 0.055),
               attack=Attack(duration=0.26, recoil=0.04, kick=5.0, flash=0.06))


def shotgun():
    parts = {
        "gun_back": {"gun_back": poly([(-0.06, 0.085), (-0.34, 0.05), (-0.36, -0.05), (-0.28, -0.055),
                                       (-0.06, 0.005)], P.WOOD)},
        "gun": {"gun": poly([(-0.08, 0.1), (0.17, 0.1), (0.19, 0.09), (0.74, 0.09), (0.74, 0.055), (0.19, 0.055),
                             (0.19, 0.0), (-0.08, 0.0)], P.BLACK)},
        "gun_a": {"gun_a": box(0.52, 0.04, P.CHARCOAL, x=0.46, y=0.035, r=0.015)},
        "gun_b": {"gun_b": poly([(0.0, 0.035), (0.05, 0.035), (0.04, -0.02), (0.0, -0.11), (-0.085, -0.1)],
                                P.WOOD_DARK)},
        "gun_c": {"gun_c": box(0.035, 0.03, P.RED, x=0.71, y=0.1, r=0.01)},
        "gun_slide": {"gun_slide": box(0.2, 0.065, P.WOOD, x=0.32, y=0.03, r=0.025)},
        "muzzle": {"flash": flash_star(0.44, 0.36, points=8)},
        "muzzle_b": {"flash": flash_core(0.2, 0.12)},
    }
    return Gun("ShortGun", parts, hold=(0.16, 0.16, 0.0), fore=(0.31, 0.0), muzzle=(0.76, 0.072),
               slide_fore=True,
               attack=Attack(duration=0.55, recoil=0.08, kick=10.0, flash=0.07, pump=0.1,
                             events=[(0.0, "ShootShortGun"), (0.3, "Reload")]))


def bigjoe():
    parts = {
        "gun_back": {"gun_back": box(0.16, 0.2, P.GUNMETAL, x=-0.15, y=0.05, r=0.05)},
        "gun": {"gun": box(0.6, 0.25, P.ORANGE, x=0.17, y=0.05, r=0.1)},
        "gun_a": {"gun_a": poly([(0.44, -0.04), (0.58, -0.1), (0.64, -0.1), (0.64, 0.2), (0.58, 0.2), (0.44, 0.14)],
                                P.GUNMETAL)},
        "gun_b": {"gun_b": box(0.34, 0.06, P.YELLOW, x=0.14, y=0.05, r=0.03)},
        "gun_c": {"gun_c": box(0.14, 0.06, P.GUNMETAL_LIGHT, x=0.1, y=0.2, r=0.02)},
        "gun_slide": {"gun_slide": pistol_grip(P.GUNMETAL)},
        "muzzle": {"flash": flash_star(0.5, 0.5, P.FLAME, points=9)},
        "muzzle_b": {"flash": circle(0.2, P.FLAME_CORE, x=0.1, ow=0)},
    }
    return Gun("BigJoe", parts, hold=(0.12, 0.12, 0.0), fore=(0.2, -0.08), muzzle=(0.66, 0.05),
               attack=Attack(duration=0.5, recoil=0.1, kick=12.0, flash=0.09))


def laser():
    parts = {
        "gun_back": {"gun_back": poly([(-0.07, 0.1), (-0.26, 0.08), (-0.26, -0.02), (-0.07, 0.0)], P.WHITE)},
        "gun": {"gun": poly([(-0.08, 0.11), (0.14, 0.13), (0.52, 0.09), (0.62, 0.075), (0.62, 0.035), (0.5, 0.02),
                             (0.2, -0.01), (-0.08, -0.01)], P.CHARCOAL)},
        "gun_a": {"gun_a": box(0.3, 0.035, P.GLOW_RED, x=0.3, y=0.07, r=0.015, ow=0.012)},
        "gun_b": {"gun_b": poly([(0.16, 0.13), (0.22, 0.19), (0.26, 0.19), (0.24, 0.12)], P.RED)},
        "gun_c": {"gun_c": ellipse(0.05, 0.09, P.GLOW_PINK, x=0.63, y=0.055)},
        "gun_slide": {"gun_slide": pistol_grip(P.RED_DARK)},
        "muzzle": {"flash": box(0.5, 0.06, P.GLOW_RED, x=0.25, r=0.03, ow=0.012),
                   "flash_b": box(0.5, 0.045, P.GLOW_PINK, x=0.25, r=0.022, ow=0.012)},
        "muzzle_b": {"flash": circle(0.12, P.WHITE, ow=0), "flash_b": circle(0.09, P.GLOW_PINK, ow=0)},
    }
    return Gun("LaserGun", parts, hold=(0.17, 0.17, 0.0), fore=(0.24, 0.0), muzzle=(0.65, 0.055),
               attack=Attack(duration=0.2, recoil=0.01, kick=1.0, continuous=True))


def flame():
    flame_a = poly([(0.0, 0.0), (0.12, 0.07), (0.3, 0.11), (0.42, 0.07), (0.5, 0.1), (0.56, 0.0), (0.5, -0.09),
                    (0.4, -0.06), (0.28, -0.1), (0.12, -0.06)], P.FLAME, ow=0.014)
    flame_b = poly([(0.0, 0.0), (0.14, 0.06), (0.26, 0.09), (0.38, 0.11), (0.52, 0.06), (0.58, -0.02), (0.46, -0.1),
                    (0.32, -0.07), (0.2, -0.09), (0.1, -0.05)], P.FLAME, ow=0.014)
    parts = {
        "gun_tank": {"gun_tank": box(0.17, 0.36, P.RED, x=0.0, y=-0.02, r=0.08)},
        "gun_back": {"gun_back": stroke([(-0.04, -0.02), (-0.14, -0.14), (-0.26, -0.1), (-0.32, 0.02)], 0.035,
                                        P.CHARCOAL)},
        "gun": {"gun": poly([(-0.08, 0.1), (0.22, 0.1), (0.26, 0.07), (0.58, 0.07), (0.58, 0.03), (0.26, 0.03),
                             (0.22, -0.01), (-0.08, -0.01)], P.GUNMETAL)},
        "gun_a": {"gun_a": box(0.2, 0.12, P.RED, x=0.08, y=0.045, r=0.05)},
        "gun_b": {"gun_b": box(0.07, 0.09, P.GUNMETAL_LIGHT, x=0.56, y=0.05, r=0.02)},
        "gun_c": {"gun_c": circle(0.045, P.GLOW_YELLOW, x=0.58, y=0.1, ow=0.012)},
        "gun_slide": {"gun_slide": pistol_grip(P.CHARCOAL)},
        "muzzle": {"flash": flame_a, "flash_b": flame_b},
        "muzzle_b": {"flash": ellipse(0.26, 0.08, P.FLAME_CORE, x=0.16, ow=0),
                     "flash_b": ellipse(0.3, 0.07, P.FLAME_CORE, x=0.18, ow=0)},
    }
    return Gun("FlameGun", parts, hold=(0.16, 0.14, 0.0), fore=(0.24, 0.0), muzzle=(0.62, 0.05),
               attack=Attack(duration=0.3, recoil=0.01, kick=1.0, continuous=True))


# In GunType order.
GUNS = [ak(), bizon(), rocket(), gatling(), awp(), electro(), pulse(), shotgun(), bigjoe(), laser(), flame()]
GUN_NAMES = ["AK", "Bizon", "Rocket", "GatlingGun", "AWP", "ElectroGun", "PulseRifle", "ShortGun", "BigJoe",
             "LaserGun", "FlameGun"]
assert [g.name for g in GUNS] == GUN_NAMES
_ = math
