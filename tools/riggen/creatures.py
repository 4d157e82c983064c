"""Creature templates for the walking creeps, and the creeps described on them.

Templates: a squat brute (melee smash), a lanky brawler (long-arm swing), a blob (two lobbed
throws), a shooter (a gun arm with a muzzle bone) and an exploder (a walking bomb). Each template
keys its animations once (Idle, Run, Attack, Hit, Die, Appear); a creep is a description on a
template: colours, proportions and props. Creatures are built facing +x and written mirrored,
since an enemy at scale 1 faces left.

Every creep rig has a `gauge` bone where its health-gauge child sits and a shadow at its feet.
"""

import math

import palette as P
from rigkit import (Pose, Rig, Track, Xf, box, build_animation, circle, ease_in, ease_out, ease_out_back, ellipse,
                    gauge, lerp, linear, poly, smooth, star_points, stroke, two_bone_ik, wave)

FAR_SIDE = ("arm_back", "leg_back", "foot_back", "fist_back", "hand_back", "glove_back")


class CreaturePose(Pose):
    def __init__(self):
        super().__init__()
        self.feet = {}


class Creature:
    """Shared machinery: bones with a scale factor, slots with default-skin shapes, legs planted by
    IK, animations sampled from pose functions, a fade on death and a pop on appearing."""

    def __init__(self, name, size=1.0):
        self.rig = Rig(name)
        self.k = size
        self.legs = {}  # leg -> (upper, lower, foot, hip_x, lu, ll, parent)
        self.order = []

    def bone(self, name, parent=None, x=0.0, y=0.0, rotation=0.0, length=0.0):
        k = self.k
        self.rig.bone(name, parent, x * k, y * k, rotation, length * k)
        self.order.append(name)

    def part(self, slot, bone, shape, attachment=None, hidden=False):
        name = attachment or slot
        if slot.startswith(FAR_SIDE):
            shape = dict(shape, fill=P.shade(shape["fill"], P.BACK_SHADE))
        if not any(s["name"] == slot for s in self.rig.slots):
            self.rig.slot(slot, bone, None if hidden else name)
        self.rig.attach("default", slot, name, _scaled(shape, self.k))

    def leg(self, leg, parent, hip_x, lu, ll, foot_shape, shin_shape, thigh_shape):
        up, low, foot = "leg_%s_upper" % leg, "leg_%s_lower" % leg, "foot_%s" % leg
        self.bone(up, parent, x=hip_x, length=lu)
        self.bone(low, up, y=-lu, length=ll)
        self.bone(foot, low, y=-ll)
        self.legs[leg] = (up, low, foot, hip_x * self.k, lu * self.k, ll * self.k, parent)
        self._leg_shapes = getattr(self, "_leg_shapes", {})
        self._leg_shapes[leg] = (thigh_shape, shin_shape, foot_shape)

    def leg_slots(self, leg):
        up, low, foot = "leg_%s_upper" % leg, "leg_%s_lower" % leg, "foot_%s" % leg
        thigh, shin, f = self._leg_shapes[leg]
        if thigh:
            self.part(up, up, thigh)
        if shin:
            self.part(low, low, shin)
        self.part(foot, foot, f)

    def setup_local(self, name, pose):
        b = self.rig.bone_index[name]
        dx, dy = pose.pos.get(name, (0.0, 0.0))
        sx, sy = pose.scale.get(name, (1.0, 1.0))
        return Xf.trs(b.x + dx, b.y + dy, b.rotation + pose.rot.get(name, 0.0), b.sx * sx, b.sy * sy)

    def resolve(self, pose):
        k = self.k
        for leg, (up, low, foot, hx, lu, ll, parent) in self.legs.items():
            target = pose.feet.get(leg)
            if target is None:
                continue
            # Ankle target (body space, unscaled units) -> the leg's parent space.
            chain = []
            b = parent
            while b != "body":
                chain.append(b)
                b = self.rig.bone_index[b].parent
            xf = Xf()
            for name in reversed(chain):
                xf = xf * self.setup_local(name, pose)
            q = xf.inverse().apply((target[0] * k, target[1] * k))
            ru, rl = two_bone_ik((hx, 0.0), q, lu, ll, +1)
            pose.rot[up] = _near(ru - self.rig.bone_index[up].rotation)
            pose.rot[low] = _near(rl - self.rig.bone_index[low].rotation)
            pose.rot[foot] = _near(target[2] - (xf.rotation() + ru + rl))
        return pose

    def animation(self, name, duration, fn, events=None, extra=(), slots=None):
        anim = build_animation(duration, lambda t: self.resolve(fn(t)), self.order, extra, slots, events)
        self.rig.add_animation(name, anim)



def vanish(p, t, t0, t1):
    """Shrinks the whole figure away at the end of a death, so the pool can take it back."""
    if t > t0:
        k = max(0.01, 1.0 - ease_in((t - t0) / (t1 - t0)))
        p.s("body", k, k)
    return p


def _near(a):
    while a > 180:
        a -= 360
    while a <= -180:
        a += 360
    return a


def _scaled(sh, k):
    if k == 1:
        return sh
    d = dict(sh)
    for key in ("x", "y", "width", "height", "radius", "strokeWidth"):
        if key in d:
            d[key] = d[key] * k
    if "points" in d:
        d["points"] = [v * k for v in d["points"]]
    return d


def shadow(c, width):
    c.part("shadow", "root", {"type": "ellipse", "width": width, "height": width * 0.2, "fill": P.SHADOW,
                              "outlineWidth": 0})


# ---------------------------------------------------------------------------------------------
# Brute: JumboJosh and its bigger cousins. Wide belly, short legs, huge fists; smashes down.


def brute(name, skin, belly, pants, eye=P.E_EYE, size=1.0, horns=None, helmet=None, pads=None, tusks=P.E_BONE):
    c = Creature(name, size)
    c.bone("root")
    c.bone("body", "root")
    c.bone("hip", "body", y=0.46)
    c.bone("torso", "hip", length=0.8)
    c.bone("head", "torso", x=0.3, y=0.8, length=0.35)
    c.bone("jaw", "head", x=0.08, y=0.06)
    c.bone("arm_back_upper", "torso", x=-0.12, y=0.7, rotation=10, length=0.34)
    c.bone("arm_back_lower", "arm_back_upper", y=-0.34, rotation=8, length=0.3)
    c.bone("fist_back", "arm_back_lower", y=-0.3)
    c.leg("back", "hip", -0.2, 0.2, 0.2, ellipse(0.36, 0.16, skin, x=0.06, y=-0.02),
          box(0.24, 0.26, skin, y=-0.08, r=0.08), box(0.3, 0.26, pants, y=-0.07, r=0.1))
    c.leg("front", "hip", 0.16, 0.2, 0.2, ellipse(0.36, 0.16, skin, x=0.06, y=-0.02),
          box(0.24, 0.26, skin, y=-0.08, r=0.08), box(0.3, 0.26, pants, y=-0.07, r=0.1))
    c.bone("arm_front_upper", "torso", x=0.2, y=0.66, rotation=10, length=0.34)
    c.bone("arm_front_lower", "arm_front_upper", y=-0.34, rotation=8, length=0.3)
    c.bone("fist_front", "arm_front_lower", y=-0.3)
    c.bone("hitbox", "body", x=0.85, y=0.45)
    c.bone("gauge", "root", y=1.9)
    shadow(c, 1.4)
    c.part("arm_back_upper", "arm_back_upper", box(0.28, 0.42, skin, y=-0.15, r=0.13))
    c.part("arm_back_lower", "arm_back_lower", box(0.27, 0.36, skin, y=-0.13, r=0.12))
    c.part("fist_back", "fist_back", circle(0.36, skin))
    c.leg_slots("back")
    c.part("torso", "torso", ellipse(1.0, 0.92, skin, x=0.02, y=0.42))
    c.part("torso_a", "torso", ellipse(0.56, 0.52, belly, x=0.16, y=0.34, ow=0.018))
    c.part("torso_b", "torso", poly([(-0.42, 0.18), (0.46, 0.18), (0.4, -0.04), (0.2, -0.1), (0.1, 0.02),
                                     (-0.02, -0.1), (-0.38, -0.04)], pants))
    c.leg_slots("front")
    c.part("head", "head", box(0.52, 0.46, skin, x=0.08, y=0.14, r=0.16))
    c.part("jaw", "jaw", box(0.36, 0.16, skin, x=0.06, y=-0.02, r=0.06))
    c.part("tusks", "jaw", poly([(0.12, 0.04), (0.15, 0.14), (0.18, 0.04), (0.2, 0.04), (0.24, 0.16), (0.26, 0.04)],
                                tusks, ow=0.016))
    c.part("eye", "head", ellipse(0.15, 0.12, eye, x=0.21, y=0.15, ow=0.016))
    c.part("pupil", "head", circle(0.05, P.BLACK, x=0.24, y=0.14, ow=0))
    c.part("brow", "head", poly([(-0.02, 0.3), (0.36, 0.24), (0.36, 0.18), (0.0, 0.22)], P.E_PLUM_DARK, ow=0.014))
    if horns:
        c.part("horns", "head", poly([(-0.12, 0.24), (-0.3, 0.42), (-0.22, 0.46), (-0.02, 0.3), (0.08, 0.32),
                                      (0.1, 0.52), (0.2, 0.46), (0.18, 0.28)], horns))
    if helmet:
        c.part("helmet", "head", poly([(-0.18, 0.12), (-0.16, 0.3), (0.0, 0.4), (0.2, 0.38), (0.32, 0.26),
                                       (0.34, 0.16), (0.2, 0.2), (0.14, 0.12)], helmet))
    c.part("arm_front_upper", "arm_front_upper", box(0.3, 0.44, skin, y=-0.15, r=0.14))
    if pads:
        c.part("pad", "arm_front_upper", poly([(-0.2, 0.06), (-0.12, 0.2), (0.0, 0.14), (0.08, 0.26), (0.18, 0.1),
                                                (0.2, -0.1), (-0.2, -0.1)], pads))
    c.part("arm_front_lower", "arm_front_lower", box(0.29, 0.38, skin, y=-0.13, r=0.13))
    c.part("fist_front", "fist_front", circle(0.4, skin))
    c.rig.event("Attack")

    def base(t, d=1.2):
        p = CreaturePose()
        u = 0.5 - 0.5 * math.cos(2 * math.pi * t / d)
        p.p("hip", 0.0, -0.02 * u)
        p.s("torso", 1.0 + 0.02 * u, 1.0 - 0.015 * u)
        p.r("head", 3.0 * wave(t, d, 0.2))
        for arm, ph in (("back", 0.0), ("front", 0.3)):
            p.r("arm_%s_upper" % arm, 4.0 * wave(t, d, ph))
            p.r("arm_%s_lower" % arm, 3.0 * wave(t, d, ph + 0.2))
        p.feet = {"front": (0.22, 0.06, 0.0), "back": (-0.24, 0.06, 0.0)}
        return p

    def run(t, d=0.6):
        p = CreaturePose()
        ph = t / d
        p.p("hip", 0.0, -0.03 - 0.03 * math.cos(4 * math.pi * (ph - 0.25)))
        p.r("torso", -8.0 + 4.0 * wave(t, d))
        p.r("head", 6.0 - 4.0 * wave(t, d))
        p.r("arm_front_upper", 30.0 * wave(t, d, 0.5))
        p.r("arm_back_upper", 30.0 * wave(t, d))
        p.r("arm_front_lower", 20.0 + 10 * wave(t, d, 0.5))
        p.r("arm_back_lower", 20.0 + 10 * wave(t, d))
        for leg, off in (("front", 0.0), ("back", 0.5)):
            q = (ph + off) % 1.0
            hx = 0.16 if leg == "front" else -0.2
            if q < 0.5:
                x, y = lerp(0.2, -0.16, q / 0.5), 0.06
            else:
                s = (q - 0.5) / 0.5
                x, y = lerp(-0.16, 0.2, smooth(s)), 0.06 + 0.14 * math.sin(math.pi * s)
            p.feet[leg] = (hx + x, y, 0.0)
        return p

    def attack(t):
        p = base(0.0)
        raise_ = Track((0.0, 0.0), (0.4, 1.0, ease_in), (0.48, 0.0, linear), (0.7, 0.0), (1.0, 0.0))(t)
        smash = Track((0.0, 0.0), (0.4, 0.0, ease_in), (0.48, 1.0), (0.72, 1.0), (1.0, 0.0))(t)
        for arm in ("back", "front"):
            p.r("arm_%s_upper" % arm, 165.0 * raise_ + 75.0 * smash)
            p.r("arm_%s_lower" % arm, 20.0 * raise_ - 10.0 * smash)
        p.r("torso", 12.0 * raise_ - 16.0 * smash)
        p.r("head", 10.0 * raise_ - 6.0 * smash)
        p.p("hip", 0.0, 0.03 * raise_ - 0.08 * smash)
        p.p("body", 0.0, 0.0)
        p.feet = {"front": (0.3, 0.06, 0.0), "back": (-0.3, 0.06, 0.0)}
        return p

    def hit(t, d=0.35):
        p = base(0.0)
        j = Track((0.0, 0.0), (0.06, 1.0, ease_out), (d, 0.0))(t)
        p.r("torso", 12.0 * j)
        p.r("head", 14.0 * j)
        p.p("hip", -0.06 * j, 0.0)
        for arm in ("back", "front"):
            p.r("arm_%s_upper" % arm, -25.0 * j)
            p.r("arm_%s_lower" % arm, 30.0 * j)
        return p

    def die(t):
        p = base(0.0)
        j = Track((0.0, 0.0), (0.08, 1.0, ease_out), (0.2, 0.6))(t)
        fall = Track((0.0, 0.0), (0.15, 0.0, ease_in), (0.6, 1.0))(t)
        p.r("hip", 80.0 * fall)
        p.p("hip", -0.25 * fall, -0.2 * fall)
        p.r("head", 14.0 * j + 10 * fall)
        for arm in ("back", "front"):
            p.r("arm_%s_upper" % arm, -30.0 * j + 60.0 * fall)
        p.feet = {"front": (lerp(0.22, 0.5, fall), 0.06 + 0.12 * fall, 70 * fall),
                  "back": (lerp(-0.24, 0.4, fall), 0.06 + 0.06 * fall, 60 * fall)}
        return p

    c.animation("Idle", 1.2, base)
    c.animation("Run", 0.6, run)
    c.animation("Attack", 1.0, attack, [(0.48, "Attack", None)], (0.4, 0.48))
    c.animation("Hit", 0.35, hit, extra=(0.06,))
    c.animation("Die", 1.2, lambda t: vanish(die(t), t, 0.95, 1.2))
    c.animation("Appear", 0.6, lambda t: pop(base(t), t))
    return c.rig, True


def pop(p, t, d=0.45):
    """Springs up out of the ground."""
    s = Track((0.0, (0.3, 0.15), ease_out), (0.25, (1.12, 0.92)), (d, (1.0, 1.0)))(t)
    p.s("body", s[0], s[1])
    p.p("body", 0.0, 0.25 * math.sin(math.pi * min(1.0, t / 0.3)) if t < 0.3 else 0.0)
    return p


# ---------------------------------------------------------------------------------------------
# Lanky brawler: ToiletManCreep. Long legs and arms, a toilet for a head, swings a plunger.


def lanky(name, suit, skin, tie, size=1.0):
    c = Creature(name, size)
    c.bone("root")
    c.bone("body", "root")
    c.bone("hip", "body", y=0.9)
    c.bone("torso", "hip", length=0.55)
    c.bone("neck", "torso", x=0.04, y=0.55, length=0.12)
    c.bone("head", "neck", y=0.12, length=0.6)
    c.bone("arm_back_upper", "torso", x=-0.02, y=0.5, rotation=6, length=0.38)
    c.bone("arm_back_lower", "arm_back_upper", y=-0.38, rotation=10, length=0.34)
    c.bone("hand_back", "arm_back_lower", y=-0.34)
    for leg, hx in (("back", -0.07), ("front", 0.08)):
        c.leg(leg, "hip", hx, 0.42, 0.42, poly([(-0.08, 0.05), (0.18, 0.05), (0.23, -0.05), (-0.09, -0.05)],
                                                P.E_PLUM_DARK),
              box(0.15, 0.45, suit, y=-0.2, r=0.07), box(0.18, 0.46, suit, y=-0.19, r=0.08))
    c.bone("arm_front_upper", "torso", x=0.06, y=0.48, rotation=6, length=0.38)
    c.bone("arm_front_lower", "arm_front_upper", y=-0.38, rotation=10, length=0.34)
    c.bone("hand_front", "arm_front_lower", y=-0.34)
    c.bone("plunger", "hand_front")
    c.bone("hitbox", "body", x=0.8, y=0.9)
    c.bone("gauge", "root", y=2.55)
    shadow(c, 1.0)
    c.part("arm_back_upper", "arm_back_upper", box(0.15, 0.42, suit, y=-0.17, r=0.07))
    c.part("arm_back_lower", "arm_back_lower", box(0.14, 0.38, suit, y=-0.15, r=0.06))
    c.part("hand_back", "hand_back", circle(0.19, skin))
    c.leg_slots("back")
    c.leg_slots("front")
    c.part("torso", "torso", poly([(-0.21, 0.62), (0.23, 0.62), (0.2, 0.02), (-0.18, 0.02)], suit))
    c.part("torso_a", "torso", poly([(0.03, 0.62), (0.13, 0.62), (0.14, 0.44), (0.09, 0.18), (0.05, 0.44)], tie,
                                    ow=0.014))
    c.part("neck", "neck", box(0.1, 0.2, skin, y=0.05, r=0.04))
    # The toilet: tank behind, bowl in front with a toothy rim, one furious eye on the tank.
    h = 1.3

    def head(shape):
        return _scaled(shape, h)
    c.part("tank", "head", head(box(0.3, 0.42, P.E_PORCELAIN, x=-0.16, y=0.32, r=0.05)))
    c.part("tank_lid", "head", head(box(0.36, 0.07, P.E_PORCELAIN_SHADE, x=-0.16, y=0.55, r=0.03)))
    c.part("head", "head", head(poly([(-0.06, 0.26), (0.44, 0.26), (0.42, 0.17), (0.34, 0.08), (0.2, 0.03),
                                      (0.16, -0.04), (0.02, -0.04), (0.04, 0.05), (-0.04, 0.12)], P.E_PORCELAIN)))
    c.part("mouth", "head", head(ellipse(0.44, 0.1, P.E_PLUM_DARK, x=0.19, y=0.26, ow=0.016)))
    c.part("teeth", "head", head(poly([(0.02, 0.27), (0.06, 0.22), (0.1, 0.27), (0.16, 0.22), (0.22, 0.27),
                                       (0.28, 0.22), (0.34, 0.27)], P.E_BONE, ow=0.012)))
    c.part("eye", "head", head(ellipse(0.13, 0.11, P.E_EYE, x=-0.1, y=0.38, ow=0.016)))
    c.part("pupil", "head", head(circle(0.045, P.BLACK, x=-0.07, y=0.375, ow=0)))
    c.part("brow", "head", head(poly([(-0.22, 0.47), (0.0, 0.43), (0.0, 0.39), (-0.2, 0.42)], P.E_PLUM_DARK,
                                     ow=0.012)))
    c.part("arm_front_upper", "arm_front_upper", box(0.16, 0.42, suit, y=-0.17, r=0.07))
    c.part("arm_front_lower", "arm_front_lower", box(0.15, 0.38, suit, y=-0.15, r=0.06))
    c.part("plunger", "plunger", poly([(-0.035, 0.12), (0.035, 0.12), (0.035, -0.5), (-0.035, -0.5)], P.WOOD))
    c.part("plunger_cup", "plunger", poly([(-0.15, -0.48), (0.15, -0.48), (0.13, -0.62), (0.0, -0.67),
                                           (-0.13, -0.62)], P.E_MAGENTA))
    c.part("hand_front", "hand_front", circle(0.2, skin))
    c.rig.event("Attack")

    def base(t, d=1.4):
        p = CreaturePose()
        u = 0.5 - 0.5 * math.cos(2 * math.pi * t / d)
        p.p("hip", 0.0, -0.02 * u)
        p.r("torso", -3.0 * u)
        p.r("neck", 4.0 * wave(t, d, 0.1))
        p.r("head", 5.0 * wave(t, d, 0.3))
        p.r("arm_back_upper", 5.0 * wave(t, d))
        p.r("arm_front_upper", 20.0 + 4.0 * wave(t, d, 0.4))
        p.r("arm_front_lower", 40.0)
        p.r("plunger", -30.0)
        p.feet = {"front": (0.16, 0.05, 0.0), "back": (-0.14, 0.05, 0.0)}
        return p

    def run(t, d=0.52):
        p = base(0.0)
        ph = t / d
        p.p("hip", 0.0, -0.05 - 0.04 * math.cos(4 * math.pi * (ph - 0.25)))
        p.r("torso", -10.0)
        p.r("neck", 8.0 + 5.0 * wave(t, d / 2))
        p.r("head", 4.0 * wave(t, d / 2, 0.3))
        p.r("arm_back_upper", 40.0 * wave(t, d))
        p.r("arm_front_upper", 10.0 * wave(t, d, 0.5))
        for leg, off, hx in (("front", 0.0, 0.07), ("back", 0.5, -0.06)):
            q = (ph + off) % 1.0
            if q < 0.5:
                x, y = lerp(0.34, -0.28, q / 0.5), 0.05
            else:
                s = (q - 0.5) / 0.5
                x, y = lerp(-0.28, 0.34, smooth(s)), 0.05 + 0.22 * math.sin(math.pi * s)
            p.feet[leg] = (hx + x, y, -20 * math.sin(math.pi * (q - 0.5) / 0.5) if q >= 0.5 else 0.0)
        return p

    def attack(t):
        p = base(0.0)
        wind = Track((0.0, 0.0), (0.32, 1.0, ease_out), (0.42, 0.0, linear), (0.9, 0.0))(t)
        swing = Track((0.0, 0.0), (0.32, 0.0, ease_in), (0.42, 1.0), (0.62, 1.0), (0.9, 0.0))(t)
        # Raised overhead behind, then slammed down in front.
        p.r("arm_front_upper", 140.0 * wind + 45.0 * swing)
        p.r("arm_front_lower", -10.0 * wind - 35.0 * swing)
        p.r("plunger", 40.0 * wind + 60.0 * swing)
        p.r("torso", 10.0 * wind - 18.0 * swing)
        p.r("neck", 6.0 * wind - 8.0 * swing)
        p.p("hip", 0.0, -0.06 * swing)
        p.feet = {"front": (0.26, 0.05, 0.0), "back": (-0.22, 0.05, 0.0)}
        return p

    def hit(t, d=0.35):
        p = base(0.0)
        j = Track((0.0, 0.0), (0.06, 1.0, ease_out), (d, 0.0))(t)
        p.r("torso", 10.0 * j)
        p.r("neck", 16.0 * j)
        p.r("head", 10.0 * j)
        p.r("arm_back_upper", -30.0 * j)
        p.p("hip", -0.06 * j, 0.0)
        return p

    def die(t):
        p = base(0.0)
        fall = Track((0.0, 0.0), (0.12, 0.0, ease_in), (0.65, 1.0))(t)
        j = Track((0.0, 0.0), (0.08, 1.0), (0.3, 0.3))(t)
        p.r("hip", 80.0 * fall)
        p.p("hip", -0.3 * fall, -0.72 * fall)
        p.r("neck", 20 * j - 12 * fall)
        p.r("head", -8 * fall)
        p.r("arm_front_upper", -40 * j + 80 * fall)
        p.feet = {"front": (lerp(0.16, 0.85, fall), 0.05 + 0.1 * fall, 80 * fall),
                  "back": (lerp(-0.14, 0.78, fall), 0.05, 80 * fall)}
        return p

    c.animation("Idle", 1.4, base)
    c.animation("Run", 0.52, run)
    c.animation("Attack", 0.9, attack, [(0.42, "Attack", None)], (0.32, 0.42))
    c.animation("Hit", 0.35, hit, extra=(0.06,))
    c.animation("Die", 1.2, lambda t: vanish(die(t), t, 0.95, 1.2))
    c.animation("Appear", 0.6, lambda t: pop(base(t), t))
    return c.rig, True


# ---------------------------------------------------------------------------------------------
# Blob: Green. A slime that lobs two goo balls, one from each hand.


def blob(name, slime, slime_dark, belly, goo, size=1.0):
    c = Creature(name, size)
    c.bone("root")
    c.bone("body", "root")
    c.bone("torso", "body")
    c.bone("eye_back", "torso", x=0.02, y=0.74)
    c.bone("eye_front", "torso", x=0.26, y=0.7)
    c.bone("arm_back", "torso", x=-0.34, y=0.5, rotation=-20, length=0.36)
    c.bone("hand_back", "arm_back", y=-0.36)
    c.bone("arm_front", "torso", x=0.36, y=0.46, rotation=20, length=0.36)
    c.bone("hand_front", "arm_front", y=-0.36)
    c.bone("foot_back", "body", x=-0.2, y=0.04)
    c.bone("foot_front", "body", x=0.2, y=0.04)
    c.bone("throw1", "body", x=0.42, y=1.05)
    c.bone("throw2", "body", x=-0.1, y=1.1)
    c.bone("gauge", "root", y=1.45)
    shadow(c, 1.1)
    c.part("arm_back", "arm_back", box(0.17, 0.42, slime_dark, y=-0.16, r=0.08))
    c.part("hand_back", "hand_back", circle(0.2, slime_dark))
    c.part("ball_back", "hand_back", circle(0.26, goo, y=-0.06))
    c.part("foot_back", "foot_back", ellipse(0.24, 0.12, slime_dark))
    c.part("torso", "torso", poly([(0.0, 0.9), (0.24, 0.86), (0.44, 0.66), (0.5, 0.36), (0.44, 0.12), (0.24, 0.0),
                                   (-0.24, 0.0), (-0.44, 0.12), (-0.5, 0.36), (-0.42, 0.64), (-0.22, 0.84)], slime))
    c.part("torso_a", "torso", ellipse(0.5, 0.4, belly, x=0.1, y=0.3, ow=0))
    c.part("shine", "torso", ellipse(0.12, 0.2, P.WHITE, x=-0.28, y=0.58, rot=-25, ow=0))
    c.part("mouth", "torso", poly([(0.08, 0.4), (0.42, 0.42), (0.36, 0.26), (0.22, 0.2), (0.12, 0.26)], P.E_PLUM_DARK,
                                  ow=0.016))
    c.part("tooth", "torso", poly([(0.26, 0.41), (0.32, 0.41), (0.29, 0.33)], P.E_BONE, ow=0.01))
    c.part("eye_back", "eye_back", ellipse(0.22, 0.26, P.WHITE))
    c.part("pupil_back", "eye_back", circle(0.09, P.BLACK, x=0.04, ow=0))
    c.part("eye_front", "eye_front", ellipse(0.24, 0.28, P.WHITE))
    c.part("pupil_front", "eye_front", circle(0.1, P.BLACK, x=0.05, ow=0))
    c.part("lid", "eye_front", poly([(-0.14, 0.12), (0.14, 0.04), (0.14, 0.16), (-0.12, 0.18)], slime_dark, ow=0.014))
    c.part("foot_front", "foot_front", ellipse(0.26, 0.13, slime_dark))
    c.part("arm_front", "arm_front", box(0.18, 0.42, slime_dark, y=-0.16, r=0.08))
    c.part("hand_front", "hand_front", circle(0.21, slime_dark))
    c.part("ball_front", "hand_front", circle(0.27, goo, y=-0.06))
    c.rig.event("Fire")
    c.rig.event("Fire2")

    def base(t, d=1.0):
        p = CreaturePose()
        u = wave(t, d)
        p.s("torso", 1.0 + 0.04 * u, 1.0 - 0.04 * u)
        p.r("arm_back", 8.0 * wave(t, d, 0.2))
        p.r("arm_front", -8.0 * wave(t, d, 0.3))
        p.p("eye_front", 0.0, 0.015 * wave(t, d, 0.25))
        p.p("eye_back", 0.0, 0.015 * wave(t, d, 0.4))
        return p

    def run(t, d=0.5):
        p = base(t, d)
        ph = t / d
        hop = abs(math.sin(math.pi * ph))
        p.p("torso", 0.0, 0.18 * hop)
        land = max(0.0, 1 - hop * 3)
        p.s("torso", 1.0 + 0.1 * land - 0.05 * hop, 1.0 - 0.1 * land + 0.08 * hop)
        p.r("torso", -6.0 * hop)
        p.p("foot_front", 0.06 * math.cos(2 * math.pi * ph), 0.08 * hop)
        p.p("foot_back", -0.06 * math.cos(2 * math.pi * ph), 0.06 * hop)
        return p

    def throw(t, t0, arm, sign):
        wind = Track((0.0, 0.0), (t0 - 0.25, 0.0), (t0 - 0.04, 1.0, ease_out), (t0 + 0.02, 0.0))(t)
        fling = Track((0.0, 0.0), (t0 - 0.04, 0.0, ease_out), (t0 + 0.02, 1.0), (t0 + 0.3, 0.0))(t)
        return sign * (-175.0 * wind + 75.0 * fling), wind, fling

    def attack(t):
        p = base(0.0)
        r1, w1, f1 = throw(t, 0.38, "front", 1)
        r2, w2, f2 = throw(t, 0.78, "back", 1)
        p.r("arm_front", r1 - 20.0)
        p.r("arm_back", r2 + 20.0)
        lean = -8.0 * (f1 + f2) + 6.0 * (w1 + w2)
        p.r("torso", lean)
        p.s("torso", 1.0 - 0.05 * (w1 + w2) + 0.06 * (f1 + f2), 1.0 + 0.06 * (w1 + w2) - 0.06 * (f1 + f2))
        return p

    def hit(t, d=0.35):
        p = base(0.0)
        j = Track((0.0, 0.0), (0.05, 1.0, ease_out), (d, 0.0))(t)
        p.s("torso", 1.0 + 0.2 * j, 1.0 - 0.18 * j)
        p.r("torso", 8.0 * j)
        p.r("arm_front", -40.0 * j)
        p.r("arm_back", 40.0 * j)
        return p

    def die(t):
        p = base(0.0)
        melt = Track((0.0, 0.0), (0.1, 0.0, ease_in), (0.8, 1.0))(t)
        p.s("torso", 1.0 + 0.6 * melt, 1.0 - 0.8 * melt)
        p.p("eye_front", 0.1 * melt, -0.2 * melt)
        p.p("eye_back", -0.1 * melt, -0.25 * melt)
        p.r("arm_front", 60 * melt)
        p.r("arm_back", -60 * melt)
        return p

    def appear(t):
        p = base(t)
        s = Track((0.0, (1.6, 0.05), ease_out), (0.3, (0.88, 1.15)), (0.5, (1.0, 1.0)))(t)
        p.s("torso", s[0], s[1])
        return p

    balls = {"ball_front": {"attachment": [(0.0, "ball_front"), (0.38, None), (0.95, "ball_front")]},
             "ball_back": {"attachment": [(0.0, "ball_back"), (0.78, None), (1.1, "ball_back")]}}
    c.animation("Idle", 1.0, base)
    c.animation("Run", 0.5, run)
    c.animation("Attack", 1.2, attack, [(0.38, "Fire", None), (0.78, "Fire2", None)], (0.34, 0.38, 0.4, 0.74, 0.78, 0.8),
                balls)
    c.animation("Hit", 0.35, hit, extra=(0.05,))
    c.animation("Die", 1.0, lambda t: vanish(die(t), t, 0.8, 1.0))
    c.animation("Appear", 0.5, appear)
    return c.rig, True


# ---------------------------------------------------------------------------------------------
# Shooter: Juan. A goblin gunner with a flared blaster; the `muzzle` bone is where shots leave.


def shooter(name, skin, outfit, mask, gun_body, glow, size=1.0):
    c = Creature(name, size)
    c.bone("root")
    c.bone("body", "root")
    c.bone("hip", "body", y=0.46)
    c.bone("torso", "hip", length=0.42)
    c.bone("head", "torso", x=0.04, y=0.42, length=0.5)
    c.bone("arm_back_upper", "torso", x=0.06, y=0.36, length=0.2)
    c.bone("arm_back_lower", "arm_back_upper", y=-0.2, length=0.18)
    c.bone("hand_back", "arm_back_lower", y=-0.18)
    for leg, hx in (("back", -0.06), ("front", 0.06)):
        c.leg(leg, "hip", hx, 0.2, 0.2, poly([(-0.07, 0.05), (0.08, 0.05), (0.18, -0.02), (0.16, -0.06), (-0.08, -0.06)],
                                             P.E_PLUM_DARK),
              box(0.13, 0.22, outfit, y=-0.09, r=0.05), box(0.15, 0.24, outfit, y=-0.09, r=0.06))
    c.bone("gun", "torso", x=0.2, y=0.16)
    g = 1.25  # the blaster is drawn large: it is what the player must spot
    c.bone("muzzle", "gun", x=0.72 * g, y=0.06 * g)
    c.bone("arm_front_upper", "torso", x=-0.03, y=0.34, length=0.2)
    c.bone("arm_front_lower", "arm_front_upper", y=-0.2, length=0.18)
    c.bone("hand_front", "arm_front_lower", y=-0.18)
    c.bone("gauge", "root", y=1.75)
    shadow(c, 0.8)
    c.part("arm_back_upper", "arm_back_upper", box(0.12, 0.23, outfit, y=-0.08, r=0.05))
    c.part("arm_back_lower", "arm_back_lower", box(0.11, 0.2, skin, y=-0.08, r=0.05))
    c.part("hand_back", "hand_back", circle(0.13, skin))
    c.leg_slots("back")
    c.part("torso", "torso", box(0.38, 0.44, outfit, y=0.2, r=0.1))
    c.part("torso_a", "torso", poly([(-0.18, 0.4), (-0.08, 0.42), (0.18, 0.06), (0.08, 0.02)], P.E_TOXIC_DARK,
                                    ow=0.014))
    c.part("belt", "torso", box(0.4, 0.06, P.BROWN_DARK, y=0.02, r=0.02))
    c.leg_slots("front")
    c.part("ear", "head", poly([(-0.16, 0.3), (-0.42, 0.38), (-0.18, 0.18)], skin))
    c.part("head", "head", box(0.48, 0.44, skin, x=0.04, y=0.24, r=0.18))
    c.part("mask", "head", poly([(-0.2, 0.2), (0.3, 0.18), (0.32, 0.04), (0.14, -0.02), (-0.18, 0.08)], mask))
    c.part("eye", "head", poly([(0.1, 0.3), (0.26, 0.26), (0.25, 0.22), (0.12, 0.24)], P.E_EYE, ow=0.014))
    c.part("eye_b", "head", poly([(-0.02, 0.3), (0.06, 0.28), (0.06, 0.24), (-0.01, 0.25)], P.E_EYE, ow=0.012))
    c.part("hat", "head", poly([(-0.3, 0.36), (0.36, 0.36), (0.3, 0.42), (0.16, 0.44), (0.12, 0.6), (-0.12, 0.6),
                                (-0.14, 0.44), (-0.26, 0.42)], P.E_PLUM))
    c.part("gun", "gun", _scaled(poly([(-0.1, 0.1), (0.32, 0.12), (0.56, 0.1), (0.66, 0.16), (0.7, 0.16), (0.7, -0.06),
                               (0.66, -0.06), (0.56, 0.0), (0.24, -0.02), (0.12, -0.04), (0.04, -0.14), (-0.06, -0.14),
                               (-0.04, -0.02), (-0.1, 0.0)], gun_body), g))
    c.part("gun_glow", "gun", _scaled(box(0.26, 0.05, glow, x=0.3, y=0.05, r=0.02, ow=0.012), g))
    c.part("arm_front_upper", "arm_front_upper", box(0.12, 0.23, outfit, y=-0.08, r=0.05))
    c.part("arm_front_lower", "arm_front_lower", box(0.11, 0.2, skin, y=-0.08, r=0.05))
    c.part("hand_front", "hand_front", circle(0.13, skin))
    flash = [(x * 0.2 + 0.18, y * 0.13) for x, y in star_points(0, 0, 1.0, 0.45, 7, 0)]
    c.part("muzzle", "muzzle", poly(flash, glow, ow=0.014), "flash", hidden=True)
    c.rig.event("Fire")

    setup_gun = (0.2 * c.k, 0.16 * c.k)
    grip = (0.0, 0.0)
    fore = (0.34 * g * c.k, 0.02 * c.k)
    arms = {"front": ("arm_front_upper", "arm_front_lower", (-0.03 * c.k, 0.34 * c.k)),
            "back": ("arm_back_upper", "arm_back_lower", (0.06 * c.k, 0.36 * c.k))}

    def hold(p):
        """Both hands on the blaster wherever it is."""
        dx, dy = p.pos.get("gun", (0.0, 0.0))
        xf = Xf.trs(setup_gun[0] + dx, setup_gun[1] + dy, p.rot.get("gun", 0.0))
        for arm, pt in (("front", grip), ("back", fore)):
            up, low, sh = arms[arm]
            ru, rl = two_bone_ik(sh, xf.apply(pt), 0.2 * c.k, 0.18 * c.k, -1)
            p.rot[up] = _near(ru)
            p.rot[low] = _near(rl)
        return p

    def base(t, d=1.2):
        p = CreaturePose()
        u = 0.5 - 0.5 * math.cos(2 * math.pi * t / d)
        p.p("hip", 0.0, -0.015 * u)
        p.r("torso", -1.5 * u)
        p.r("head", 3.0 * wave(t, d, 0.2))
        p.p("gun", 0.0, -0.01 * u)
        p.r("gun", -4.0 + 2.0 * u)
        p.feet = {"front": (0.12, 0.06, 0.0), "back": (-0.12, 0.06, 0.0)}
        return hold(p)

    def run(t, d=0.5):
        p = CreaturePose()
        ph = t / d
        p.p("hip", 0.0, -0.03 - 0.025 * math.cos(4 * math.pi * (ph - 0.25)))
        p.r("torso", -8.0)
        p.r("head", 9.0 + 3 * wave(t, d / 2))
        p.r("gun", -10.0 + 3.0 * wave(t, d / 2, 0.5))
        for leg, off, hx in (("front", 0.0, 0.06), ("back", 0.5, -0.06)):
            q = (ph + off) % 1.0
            if q < 0.5:
                x, y = lerp(0.18, -0.15, q / 0.5), 0.06
            else:
                s = (q - 0.5) / 0.5
                x, y = lerp(-0.15, 0.18, smooth(s)), 0.06 + 0.15 * math.sin(math.pi * s)
            p.feet[leg] = (hx + x, y, 0.0)
        return hold(p)

    def attack(t):
        p = base(0.0)
        aim = Track((0.0, 0.0), (0.22, 1.0), (0.6, 1.0), (0.8, 0.0))(t)
        kick = Track((0.0, 0.0), (0.3, 0.0, linear), (0.33, 1.0, ease_out), (0.55, 0.0))(t)
        p.rot["gun"] = -4.0 + 4.0 * aim + 14.0 * kick
        p.pos["gun"] = (0.04 * aim - 0.07 * kick, 0.03 * aim)
        p.r("torso", 4.0 * kick - 2.0 * aim)
        p.r("head", -3.0 * aim - 3.0 * kick)
        p.feet = {"front": (0.18, 0.06, 0.0), "back": (-0.16, 0.06, 0.0)}
        return hold(p)

    def hit(t, d=0.35):
        p = base(0.0)
        j = Track((0.0, 0.0), (0.06, 1.0, ease_out), (d, 0.0))(t)
        p.r("torso", 12.0 * j)
        p.r("head", 14.0 * j)
        p.r("gun", 20.0 * j)
        p.p("hip", -0.05 * j, 0.0)
        return hold(p)

    def die(t):
        p = base(0.0)
        fall = Track((0.0, 0.0), (0.12, 0.0, ease_in), (0.55, 1.0))(t)
        p.r("hip", 85.0 * fall)
        p.p("hip", -0.1 * fall, -0.32 * fall)
        p.r("head", 12.0 * fall)
        p.rot["gun"] = -60.0 * fall
        p.feet = {"front": (lerp(0.12, 0.44, fall), 0.06 + 0.08 * fall, 80 * fall),
                  "back": (lerp(-0.12, 0.38, fall), 0.06, 80 * fall)}
        return hold(p)

    c.animation("Idle", 1.2, base)
    c.animation("Run", 0.5, run)
    c.animation("Attack", 0.8, attack, [(0.3, "Fire", None)], (0.3, 0.33),
                {"muzzle": {"attachment": [(0.0, None), (0.3, "flash"), (0.37, None)]}})
    c.animation("Hit", 0.35, hit, extra=(0.06,))
    c.animation("Die", 1.1, lambda t: vanish(die(t), t, 0.85, 1.1))
    c.animation("Appear", 0.6, lambda t: pop(base(t), t))
    return c.rig, True


# ---------------------------------------------------------------------------------------------
# Exploder: CaptainFiddle. A walking bomb in a little captain's hat, fuse lit, running at the hero.


def exploder(name, shell, shell_light, hat, hat_band, size=1.0):
    c = Creature(name, size)
    c.bone("root")
    c.bone("body", "root")
    c.bone("hip", "body", y=0.26)
    c.bone("torso", "hip")
    c.bone("fuse", "torso", x=-0.24, y=0.66, rotation=40)
    c.bone("spark", "fuse", y=0.14)
    c.bone("hat", "torso", x=0.06, y=0.7, rotation=-8)
    c.bone("arm_back", "torso", x=-0.28, y=0.3, rotation=-30, length=0.16)
    c.bone("arm_front", "torso", x=0.3, y=0.28, rotation=30, length=0.16)
    for leg, hx in (("back", -0.1), ("front", 0.1)):
        c.leg(leg, "hip", hx, 0.11, 0.11, poly([(-0.05, 0.04), (0.08, 0.04), (0.12, -0.04), (-0.06, -0.04)], P.BLACK),
              box(0.07, 0.13, P.CHARCOAL, y=-0.05, r=0.03), None)
    c.bone("core", "torso", y=0.36)
    c.bone("gauge", "root", y=1.3)
    shadow(c, 0.75)
    c.part("arm_back", "arm_back", box(0.07, 0.18, P.CHARCOAL, y=-0.07, r=0.03))
    c.part("glove_back", "arm_back", circle(0.1, P.WHITE, y=-0.16))
    c.leg_slots("back")
    c.leg_slots("front")
    c.part("fuse", "fuse", stroke([(0.0, -0.04), (0.04, 0.06), (0.0, 0.14)], 0.04, P.TAN, ow=0.012))
    c.part("torso", "torso", circle(0.78, shell, y=0.36))
    c.part("shine", "torso", ellipse(0.16, 0.1, shell_light, x=-0.14, y=0.58, rot=30, ow=0))
    c.part("cap", "torso", box(0.18, 0.1, P.E_METAL_LIGHT, x=-0.22, y=0.64, r=0.03, rot=40))
    c.part("brow", "torso", poly([(-0.04, 0.52), (0.34, 0.45), (0.33, 0.41), (-0.03, 0.47)], P.BLACK, ow=0))
    c.part("eye", "torso", ellipse(0.15, 0.13, P.E_EYE, x=0.22, y=0.39, ow=0.016))
    c.part("pupil", "torso", circle(0.05, P.BLACK, x=0.25, y=0.38, ow=0))
    c.part("eye_b", "torso", ellipse(0.11, 0.11, P.E_EYE, x=0.04, y=0.4, ow=0.014))
    c.part("pupil_b", "torso", circle(0.04, P.BLACK, x=0.06, y=0.39, ow=0))
    c.part("mouth", "torso", poly([(0.04, 0.26), (0.32, 0.24), (0.27, 0.16), (0.09, 0.18)], P.E_PLUM_DARK, ow=0.014))
    c.part("teeth", "torso", poly([(0.08, 0.255), (0.28, 0.24), (0.27, 0.215), (0.09, 0.23)], P.E_BONE, ow=0))
    c.part("hat", "hat", poly([(-0.22, 0.0), (0.26, 0.0), (0.22, 0.1), (0.12, 0.2), (-0.12, 0.2), (-0.2, 0.1)], hat))
    c.part("hat_band", "hat", box(0.44, 0.06, hat_band, y=0.03, r=0.02))
    c.part("hat_peak", "hat", poly([(0.1, 0.02), (0.36, -0.02), (0.34, -0.05), (0.1, -0.03)], P.BLACK, ow=0.012))
    sp_a = poly(star_points(0, 0, 0.11, 0.05, 6, 0), P.MUZZLE, ow=0.012)
    sp_b = poly(star_points(0, 0, 0.09, 0.045, 5, 30), P.FLAME_CORE, ow=0.012)
    c.part("spark", "spark", sp_a, "spark")
    c.part("spark", "spark", sp_b, "spark_b")
    c.part("arm_front", "arm_front", box(0.07, 0.18, P.CHARCOAL, y=-0.07, r=0.03))
    c.part("glove_front", "arm_front", circle(0.11, P.WHITE, y=-0.16))

    def flicker(d, step=0.06):
        keys, t, i = [], 0.0, 0
        while t < d - 1e-6:
            keys.append((round(t, 4), "spark" if i % 2 == 0 else "spark_b"))
            t += step
            i += 1
        return {"spark": {"attachment": keys}}

    def base(t, d=0.8):
        p = CreaturePose()
        u = wave(t, d / 2)
        p.s("torso", 1.0 + 0.03 * u, 1.0 - 0.03 * u)
        p.r("fuse", 10.0 * wave(t, d))
        p.r("hat", 3.0 * wave(t, d, 0.25))
        p.r("arm_back", 15.0 * wave(t, d / 2))
        p.r("arm_front", -15.0 * wave(t, d / 2))
        p.feet = {"front": (0.1, 0.04, 0.0), "back": (-0.1, 0.04, 0.0)}
        return p

    def run(t, d=0.3):
        p = base(t, d)
        ph = t / d
        p.p("hip", 0.0, 0.02 * abs(math.sin(2 * math.pi * ph)))
        p.r("torso", -10.0 + 4.0 * wave(t, d))
        p.r("hat", 6.0 * wave(t, d / 2))
        p.r("arm_back", -60.0 + 40.0 * wave(t, d))
        p.r("arm_front", 60.0 - 40.0 * wave(t, d))
        for leg, off, hx in (("front", 0.0, 0.1), ("back", 0.5, -0.1)):
            q = (ph + off) % 1.0
            if q < 0.5:
                x, y = lerp(0.1, -0.1, q / 0.5), 0.04
            else:
                s = (q - 0.5) / 0.5
                x, y = lerp(-0.1, 0.1, smooth(s)), 0.04 + 0.09 * math.sin(math.pi * s)
            p.feet[leg] = (hx + x, y, 0.0)
        return p

    def hit(t, d=0.3):
        p = base(0.0)
        j = Track((0.0, 0.0), (0.05, 1.0, ease_out), (d, 0.0))(t)
        p.r("torso", 14.0 * j)
        p.s("torso", 1.0 + 0.1 * j, 1.0 - 0.1 * j)
        p.r("hat", 20.0 * j)
        return p

    def die(t):
        p = base(0.0)
        swell = Track((0.0, 1.0), (0.3, 1.3, ease_out_back), (0.42, 1.45))(t)
        shake = 0.02 * math.sin(2 * math.pi * t / 0.05) * (1.0 if t < 0.42 else 0.0)
        p.s("torso", swell, swell)
        p.p("torso", shake, 0.0)
        p.r("hat", 30.0 * smooth(t / 0.5))
        return p

    c.animation("Idle", 0.84, base, slots=flicker(0.84))
    c.animation("Run", 0.3, run, slots=flicker(0.3, 0.05))
    c.animation("Hit", 0.3, hit, extra=(0.05,), slots=flicker(0.3, 0.05))
    c.animation("Die", 0.6, lambda t: vanish(die(t), t, 0.42, 0.5), extra=(0.42, 0.5), slots=flicker(0.6, 0.04))
    c.animation("Appear", 0.5, lambda t: pop(base(t), t, 0.4), slots=flicker(0.5))
    return c.rig, True


# ---------------------------------------------------------------------------------------------
# Flier: Drone. A hovering pod with one big eye, twin rotors and a gun pod slung under its nose.
# The object stands on the ground (its shadow); the pod hovers `hover` above it on `body`, so its
# height reads against any background and the shadow shows where it is in the street.


def flier(name, hull, hull_dark, eye, glow, size=1.0, hover=1.05):
    c = Creature(name, size)
    c.bone("root")
    c.bone("body", "root", y=hover)
    c.bone("hull", "body")
    c.bone("rotor_back", "hull", x=-0.3, y=0.36)
    c.bone("rotor_front", "hull", x=0.3, y=0.36)
    c.bone("eye", "hull", x=0.12, y=0.04)
    c.bone("antenna", "hull", x=-0.1, y=0.3, rotation=-12)
    c.bone("gun", "hull", x=0.16, y=-0.28)
    c.bone("muzzle", "gun", x=0.42, y=-0.02)
    c.bone("gauge", "root", y=hover + 0.85)
    c.bone("shadow", "root")
    c.part("shadow", "shadow", {"type": "ellipse", "width": 0.9, "height": 0.2, "fill": P.SHADOW, "outlineWidth": 0})
    c.part("antenna", "antenna", stroke([(0.0, 0.0), (0.0, 0.22)], 0.035, P.E_METAL, ow=0.012))
    c.part("beacon", "antenna", circle(0.1, glow, y=0.24, ow=0.012))
    for side in ("back", "front"):
        rb = "rotor_" + side
        c.part(rb + "_mast", rb, box(0.06, 0.14, P.E_METAL, y=-0.04, r=0.02, ow=0.012))
        c.part(rb, rb, ellipse(0.56, 0.07, P.E_METAL_LIGHT, y=0.04, ow=0.014))
    c.part("gun", "gun", poly([(-0.1, 0.08), (0.3, 0.06), (0.44, 0.04), (0.44, -0.06), (0.3, -0.08), (-0.08, -0.1)],
                              P.E_METAL))
    c.part("gun_glow", "gun", box(0.16, 0.04, glow, x=0.16, r=0.015, ow=0.01))
    c.part("hull", "hull", ellipse(0.86, 0.6, hull))
    c.part("hull_band", "hull", poly([(-0.42, -0.02), (0.42, -0.02), (0.38, -0.16), (0.2, -0.26), (-0.2, -0.26),
                                      (-0.38, -0.16)], hull_dark, ow=0.016))
    c.part("hull_shine", "hull", ellipse(0.22, 0.1, P.WHITE, x=-0.18, y=0.18, rot=20, ow=0))
    c.part("eye_socket", "eye", circle(0.36, P.E_PLUM_DARK, ow=0.016))
    c.part("eye", "eye", circle(0.26, eye, ow=0.012))
    c.part("pupil", "eye", ellipse(0.08, 0.14, P.BLACK, x=0.05, ow=0))
    c.part("lid", "eye", poly([(-0.19, 0.06), (0.19, 0.12), (0.19, 0.2), (-0.19, 0.2)], hull_dark, ow=0.012))
    flash = [(x * 0.22 + 0.2, y * 0.14) for x, y in star_points(0, 0, 1.0, 0.45, 7, 0)]
    c.part("flash", "muzzle", poly(flash, glow, ow=0.014), "flash", hidden=True)
    c.rig.event("Fire")

    def spin(p, t, rate=0.08):
        # Rotor blades seen edge-on: squashing the blade reads as a blur of spinning.
        u = abs(math.cos(math.pi * t / rate))
        p.s("rotor_back", 0.35 + 0.65 * u, 1.0)
        p.s("rotor_front", 0.35 + 0.65 * (1 - u), 1.0)

    def hover_y(t, d):
        return 0.08 * wave(t, d)

    def shadow_follow(p, lift):
        # Higher pod, smaller shadow: it stays a clear mark of where the drone is in the street.
        k = max(0.5, 1.0 - 0.8 * lift)
        p.s("shadow", k, k)
        return p

    def base(t, d=1.2):
        p = CreaturePose()
        p.p("body", 0.0, hover_y(t, d))
        p.r("hull", 3.0 * wave(t, d, 0.25))
        p.r("antenna", 6.0 * wave(t, d / 2))
        p.r("gun", 2.0 * wave(t, d, 0.5))
        spin(p, t)
        return shadow_follow(p, hover_y(t, d))

    def run(t, d=0.6):
        p = base(t, d)
        # Nose down into the direction of travel.
        p.r("hull", -12.0 + 2.0 * wave(t, d))
        p.p("body", 0.0, 0.04 * wave(t, d / 2))
        p.r("antenna", 14.0)
        spin(p, t, 0.05)
        return p

    def attack(t):
        p = base(0.0)
        aim = Track((0.0, 0.0), (0.2, 1.0), (0.6, 1.0), (0.8, 0.0))(t)
        kick = Track((0.0, 0.0), (0.3, 0.0, linear), (0.33, 1.0, ease_out), (0.55, 0.0))(t)
        p.r("gun", -10.0 * aim + 12.0 * kick)
        p.p("gun", -0.06 * kick, 0.0)
        p.r("hull", 6.0 * aim + 8.0 * kick)
        p.p("body", -0.08 * kick, 0.04 * aim)
        p.s("eye", 1.0 + 0.15 * aim, 1.0 + 0.15 * aim)
        spin(p, t, 0.05)
        return p

    def hit(t, d=0.35):
        p = base(0.0)
        j = Track((0.0, 0.0), (0.05, 1.0, ease_out), (d, 0.0))(t)
        p.r("hull", 22.0 * j)
        p.p("body", -0.1 * j, 0.12 * j)
        p.s("eye", 1.0 - 0.4 * j, 1.0 - 0.4 * j)
        spin(p, t, 0.1)
        return p

    def die(t):
        p = base(0.0)
        j = Track((0.0, 0.0), (0.06, 1.0, ease_out), (0.2, 0.4))(t)
        fall = Track((0.0, 0.0), (0.15, 0.0, ease_in), (0.6, 1.0))(t)
        # Knocked up, then drops out of the air onto its shadow and tips over.
        p.p("body", -0.2 * fall, 0.2 * j - (hover - 0.2) * fall)
        p.r("hull", 30.0 * j + 70.0 * fall)
        p.r("rotor_front", 40.0 * fall)
        p.r("rotor_back", -50.0 * fall)
        p.s("eye", 1.0 - 0.6 * fall, 1.0 - 0.6 * fall)
        p.s("shadow", 1.0 + 0.3 * fall, 1.0 + 0.3 * fall)
        return p

    def appear(t):
        # Flies down into the street from above.
        p = base(t)
        drop = Track((0.0, 1.0, ease_out), (0.45, 0.0), (0.6, 0.0))(t)
        p.p("body", 0.0, 3.0 * drop)
        p.r("hull", -10.0 * drop)
        return shadow_follow(p, drop)

    fire = {"flash": {"attachment": [(0.0, None), (0.3, "flash"), (0.38, None)]}}
    blink = {"beacon": {"color": [(0.0, "ffffffff"), (0.3, "ffffff40"), (0.6, "ffffffff"), (0.9, "ffffff40"),
                                  (1.2, "ffffffff")]}}
    c.animation("Idle", 1.2, base, slots=blink)
    c.animation("Run", 0.6, run)
    c.animation("Attack", 0.8, attack, [(0.3, "Fire", None)], (0.3, 0.33), fire)
    c.animation("Hit", 0.35, hit, extra=(0.05,))
    c.animation("Die", 1.0, lambda t: vanish(die(t), t, 0.75, 1.0))
    c.animation("Appear", 0.6, appear)
    return c.rig, True


# ---------------------------------------------------------------------------------------------
# Grenadier: Bomb. A stocky goblin sapper with a bomb in each hand and two more on its belt. It
# lobs the hand bombs (from `throw1`, then `throw2`); shot down, the belt bombs blink and go off
# at `blast1` and `blast2`.


def grenadier(name, skin, outfit, outfit_dark, bomb, fuse, size=1.0):
    c = Creature(name, size)
    c.bone("root")
    c.bone("body", "root")
    c.bone("hip", "body", y=0.44)
    c.bone("torso", "hip", length=0.5)
    c.bone("head", "torso", x=0.04, y=0.5, length=0.46)
    c.bone("pack", "torso", x=-0.24, y=0.3)
    c.bone("arm_back_upper", "torso", x=-0.04, y=0.42, rotation=10, length=0.22)
    c.bone("arm_back_lower", "arm_back_upper", y=-0.22, rotation=8, length=0.2)
    c.bone("hand_back", "arm_back_lower", y=-0.2)
    for leg, hx in (("back", -0.1), ("front", 0.1)):
        c.leg(leg, "hip", hx, 0.2, 0.2, poly([(-0.08, 0.05), (0.1, 0.05), (0.2, -0.02), (0.18, -0.06), (-0.09, -0.06)],
                                             P.E_PLUM_DARK),
              box(0.14, 0.22, outfit_dark, y=-0.09, r=0.05), box(0.17, 0.24, outfit, y=-0.09, r=0.06))
    c.bone("arm_front_upper", "torso", x=0.08, y=0.4, rotation=10, length=0.22)
    c.bone("arm_front_lower", "arm_front_upper", y=-0.22, rotation=8, length=0.2)
    c.bone("hand_front", "arm_front_lower", y=-0.2)
    c.bone("blast1", "body", x=0.24, y=0.5)
    c.bone("blast2", "body", x=-0.2, y=0.5)
    c.bone("throw1", "body", x=0.3, y=1.35)
    c.bone("throw2", "body", x=-0.1, y=1.4)
    c.bone("gauge", "root", y=1.8)
    shadow(c, 1.0)

    def bomb_shape(d, x=0.0, y=0.0):
        return circle(d, bomb, x=x, y=y)

    c.part("arm_back_upper", "arm_back_upper", box(0.14, 0.26, outfit, y=-0.09, r=0.06))
    c.part("arm_back_lower", "arm_back_lower", box(0.13, 0.22, skin, y=-0.09, r=0.06))
    c.part("hand_back", "hand_back", circle(0.15, skin))
    c.part("bomb_back", "hand_back", bomb_shape(0.3, y=-0.08))
    c.part("bomb_back_fuse", "hand_back", stroke([(0.06, 0.04), (0.1, 0.12)], 0.04, fuse, ow=0.012))
    c.leg_slots("back")
    c.part("pack", "pack", box(0.3, 0.42, outfit_dark, r=0.08))
    c.part("pack_bomb", "pack", bomb_shape(0.22, y=0.26))
    c.part("torso", "torso", box(0.5, 0.54, outfit, y=0.22, r=0.16))
    c.part("strap", "torso", poly([(-0.22, 0.48), (-0.12, 0.5), (0.22, 0.06), (0.12, 0.02)], P.BROWN_DARK, ow=0.014))
    c.part("belt", "torso", box(0.54, 0.08, P.BROWN_DARK, y=0.04, r=0.03))
    c.part("belt_bomb_front", "torso", bomb_shape(0.2, x=0.2, y=0.06), "belt_bomb_front")
    c.part("belt_bomb_front", "torso", dict(bomb_shape(0.2, x=0.2, y=0.06), fill=P.E_EYE_RED), "belt_bomb_front_hot")
    c.part("belt_bomb_back", "torso", bomb_shape(0.2, x=-0.16, y=0.06), "belt_bomb_back")
    c.part("belt_bomb_back", "torso", dict(bomb_shape(0.2, x=-0.16, y=0.06), fill=P.E_EYE_RED), "belt_bomb_back_hot")
    c.leg_slots("front")
    c.part("ear", "head", poly([(-0.16, 0.26), (-0.4, 0.34), (-0.18, 0.14)], skin))
    c.part("head", "head", box(0.46, 0.42, skin, x=0.04, y=0.2, r=0.17))
    c.part("goggles", "head", box(0.34, 0.12, P.E_METAL, x=0.1, y=0.28, r=0.05))
    c.part("lens", "head", circle(0.1, P.E_EYE, x=0.2, y=0.28, ow=0.012))
    c.part("grin", "head", poly([(0.06, 0.1), (0.26, 0.08), (0.22, 0.02), (0.1, 0.03)], P.E_PLUM_DARK, ow=0.012))
    c.part("helmet", "head", poly([(-0.24, 0.32), (0.32, 0.34), (0.28, 0.46), (0.1, 0.56), (-0.12, 0.54),
                                   (-0.24, 0.44)], outfit_dark))
    c.part("arm_front_upper", "arm_front_upper", box(0.14, 0.26, outfit, y=-0.09, r=0.06))
    c.part("arm_front_lower", "arm_front_lower", box(0.13, 0.22, skin, y=-0.09, r=0.06))
    c.part("hand_front", "hand_front", circle(0.16, skin))
    c.part("bomb_front", "hand_front", bomb_shape(0.32, y=-0.08))
    c.part("bomb_front_fuse", "hand_front", stroke([(0.06, 0.04), (0.1, 0.13)], 0.04, fuse, ow=0.012))
    for ev in ("Bomb_FX1", "Bomb_FX2", "Explosion_1", "Explosion_2"):
        c.rig.event(ev)

    def base(t, d=1.1):
        p = CreaturePose()
        u = 0.5 - 0.5 * math.cos(2 * math.pi * t / d)
        p.p("hip", 0.0, -0.02 * u)
        p.r("torso", -2.0 * u)
        p.r("head", 3.0 * wave(t, d, 0.2))
        p.r("arm_front_upper", 30.0 + 5.0 * wave(t, d))
        p.r("arm_front_lower", 50.0)
        p.r("arm_back_upper", 20.0 + 5.0 * wave(t, d, 0.3))
        p.r("arm_back_lower", 45.0)
        p.feet = {"front": (0.14, 0.06, 0.0), "back": (-0.14, 0.06, 0.0)}
        return p

    def juggle(t, d=1.4):
        # The second idle: tosses the front bomb up and catches it.
        p = base(t, d)
        toss = abs(math.sin(2 * math.pi * t / d))
        p.r("arm_front_upper", 40.0 * toss)
        p.r("arm_front_lower", -30.0 * toss)
        p.r("head", 8.0 * toss)
        return p

    def run(t, d=0.5):
        p = base(0.0)
        ph = t / d
        p.p("hip", 0.0, -0.03 - 0.03 * math.cos(4 * math.pi * (ph - 0.25)))
        p.r("torso", -9.0)
        p.r("head", 8.0)
        p.r("arm_front_upper", 20.0 * wave(t, d, 0.5))
        p.r("arm_back_upper", 20.0 * wave(t, d))
        for leg, off, hx in (("front", 0.0, 0.1), ("back", 0.5, -0.1)):
            q = (ph + off) % 1.0
            if q < 0.5:
                x, y = lerp(0.18, -0.16, q / 0.5), 0.06
            else:
                s2 = (q - 0.5) / 0.5
                x, y = lerp(-0.16, 0.18, smooth(s2)), 0.06 + 0.15 * math.sin(math.pi * s2)
            p.feet[leg] = (hx + x, y, 0.0)
        return p

    def throw(t, t0):
        wind = Track((0.0, 0.0), (t0 - 0.25, 0.0), (t0 - 0.04, 1.0, ease_out), (t0 + 0.02, 0.0))(t)
        fling = Track((0.0, 0.0), (t0 - 0.04, 0.0, ease_out), (t0 + 0.02, 1.0), (t0 + 0.3, 0.0))(t)
        return wind, fling

    def attack(t):
        p = base(0.0)
        w1, f1 = throw(t, 0.4)
        w2, f2 = throw(t, 0.8)
        # Overarm: the arm goes back behind the head, then whips up and over to the release.
        p.r("arm_front_upper", 130.0 * w1 + 150.0 * f1)
        p.r("arm_front_lower", -20.0 * w1 - 40.0 * f1)
        p.r("arm_back_upper", 130.0 * w2 + 150.0 * f2)
        p.r("arm_back_lower", -20.0 * w2 - 40.0 * f2)
        p.r("torso", 8.0 * (w1 + w2) - 12.0 * (f1 + f2))
        p.r("head", 4.0 * (w1 + w2) - 6.0 * (f1 + f2))
        p.feet = {"front": (0.2, 0.06, 0.0), "back": (-0.18, 0.06, 0.0)}
        return p

    def hit(t, d=0.35):
        p = base(0.0)
        j = Track((0.0, 0.0), (0.06, 1.0, ease_out), (d, 0.0))(t)
        p.r("torso", 12.0 * j)
        p.r("head", 14.0 * j)
        p.p("hip", -0.05 * j, 0.0)
        p.r("arm_front_upper", -25.0 * j)
        return p

    def die(t):
        p = base(0.0)
        fall = Track((0.0, 0.0), (0.12, 0.0, ease_in), (0.55, 1.0))(t)
        p.r("hip", 85.0 * fall)
        p.p("hip", -0.1 * fall, -0.3 * fall)
        p.r("head", 12.0 * fall)
        p.feet = {"front": (lerp(0.14, 0.44, fall), 0.06 + 0.08 * fall, 80 * fall),
                  "back": (lerp(-0.14, 0.38, fall), 0.06, 80 * fall)}
        return p

    bombs = {"bomb_front": {"attachment": [(0.0, "bomb_front"), (0.4, None), (1.05, "bomb_front")]},
             "bomb_front_fuse": {"attachment": [(0.0, "bomb_front_fuse"), (0.4, None), (1.05, "bomb_front_fuse")]},
             "bomb_back": {"attachment": [(0.0, "bomb_back"), (0.8, None), (1.15, "bomb_back")]},
             "bomb_back_fuse": {"attachment": [(0.0, "bomb_back_fuse"), (0.8, None), (1.15, "bomb_back_fuse")]}}
    # The belt bombs blink faster and faster, then burst one after the other.
    blink = []
    for i, tt in enumerate((0.0, 0.16, 0.28, 0.36, 0.42, 0.46, 0.5, 0.53)):
        blink.append((tt, i % 2 == 0))
    dying = {"belt_bomb_front": {"attachment": [(tt, "belt_bomb_front_hot" if hot else "belt_bomb_front")
                                                for tt, hot in blink] + [(0.55, None)]},
             "belt_bomb_back": {"attachment": [(tt, "belt_bomb_back_hot" if hot else "belt_bomb_back")
                                               for tt, hot in blink] + [(0.65, None)]}}
    c.animation("Idle", 1.1, base)
    c.animation("Idle2", 1.4, juggle)
    c.animation("Run", 0.5, run)
    c.animation("Attack", 1.2, attack, [(0.4, "Bomb_FX1", None), (0.8, "Bomb_FX2", None)],
                (0.36, 0.4, 0.42, 0.76, 0.8, 0.82), bombs)
    c.animation("Hit", 0.35, hit, extra=(0.06,))
    c.animation("Die", 1.1, lambda t: vanish(die(t), t, 0.85, 1.1), [(0.55, "Explosion_1", None),
                                                                       (0.65, "Explosion_2", None)],
                (0.55, 0.65), dying)
    c.animation("Appear", 0.6, lambda t: pop(base(t), t))
    return c.rig, True


# ---------------------------------------------------------------------------------------------
# The health-gauge child of every enemy.


def gauge_rig():
    rig = Rig("Gauge")
    rig.bone("root")
    rig.slot("bar", "root", "bar")
    rig.attach("default", "bar", "bar", gauge(0.9, 0.11, P.RED, P.CHARCOAL, ow=0.025))
    return rig, False


# ---------------------------------------------------------------------------------------------
# The walking creeps, by CreepID name.

BUILDERS = {
    "JumboJosh": lambda: brute("JumboJosh", P.E_VIOLET, P.E_VIOLET_LIGHT, P.E_PLUM_DARK),
    "Jumbo2": lambda: brute("Jumbo2", P.E_TOXIC_DARK, P.E_TOXIC, P.E_PLUM, eye=P.E_EYE_RED, size=1.1,
                            horns=P.E_BONE, pads=P.E_METAL),
    "Jumbo3": lambda: brute("Jumbo3", P.E_PLUM, P.E_MAGENTA, P.E_PLUM_DARK, eye=P.E_EYE_RED, size=1.25,
                            helmet=P.E_METAL, pads=P.E_METAL_LIGHT, tusks=P.E_TOXIC_LIGHT),
    "ToiletManCreep": lambda: lanky("ToiletManCreep", P.E_VIOLET_DARK, P.E_TOXIC_DARK, P.E_TOXIC),
    "Green": lambda: blob("Green", P.E_SLIME, P.E_SLIME_DARK, P.E_TOXIC_LIGHT, P.E_TOXIC_LIGHT),
    "Juan": lambda: shooter("Juan", P.E_VIOLET_LIGHT, P.E_VIOLET_DARK, P.E_TOXIC, P.E_METAL, P.E_TOXIC_LIGHT),
    "CaptainFiddle": lambda: exploder("CaptainFiddle", P.E_VIOLET_DARK, P.E_VIOLET_LIGHT, P.E_PLUM, P.E_TOXIC),
    "Gauge": gauge_rig,
    "Drone": lambda: flier("Drone", P.E_VIOLET, P.E_VIOLET_DARK, P.E_EYE_RED, P.E_TOXIC_LIGHT, size=1.2, hover=0.9),
    "Bomb": lambda: grenadier("Bomb", P.E_TOXIC_DARK, P.E_PLUM, P.E_PLUM_DARK, P.CHARCOAL, P.FLAME_CORE),
}

CREEP_ANIMATIONS = {
    "JumboJosh": ["Idle", "Run", "Attack", "Hit", "Die", "Appear"],
    "Jumbo2": ["Idle", "Run", "Attack", "Hit", "Die", "Appear"],
    "Jumbo3": ["Idle", "Run", "Attack", "Hit", "Die", "Appear"],
    "ToiletManCreep": ["Idle", "Run", "Attack", "Hit", "Die", "Appear"],
    "Green": ["Idle", "Run", "Attack", "Hit", "Die", "Appear"],
    "Juan": ["Idle", "Run", "Attack", "Hit", "Die", "Appear"],
    "CaptainFiddle": ["Idle", "Run", "Hit", "Die", "Appear"],
    "Drone": ["Idle", "Run", "Attack", "Hit", "Die", "Appear"],
    "Bomb": ["Idle", "Idle2", "Run", "Attack", "Hit", "Die", "Appear"],
}
_ = (ease_in, lerp, linear)
