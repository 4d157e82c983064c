"""The box monster's rig: a hulking iron-bound crate on stubby booted legs, two long arms ending
in iron gauntlets, and a lid that is its mouth: under it, a dark maw with teeth and two glowing
eyes. It can pull its limbs in and shut itself into a padlocked crate (the defensive stance).

Built facing +x and written mirrored, like the creeps. Whole-figure motion (the drop-in, the
leap) moves `body`; the ground marks and the leap's ground wave hang under `root`, so they stay
on the street where the object is.

Every strike reads before it lands: the hammer raises both fists overhead while a red mark
spreads where they will come down, the haymaker draws one fist far back over a mark in front,
and the leap crouches deep while a long band along the ground shows the row its wave will run.
"""

import math

import palette as P
from rigkit import (Pose, Rig, Track, Xf, box, build_animation, circle, ease_in, ease_out, ease_out_back, ellipse,
                    linear, poly, stroke, two_bone_ik, wave)

CRATE_W, CRATE_H = 2.7, 2.2
CRATE_Y = 0.85  # crate bottom above the feet
LID_H = 0.55
HIP_Y = 0.8
LEG_U, LEG_L = 0.45, 0.45
ARM_U, ARM_L = 1.0, 1.0
# (limb, hip or shoulder x, y in its parent's space, rest target in body space, near side)
LEGS = {"b": (-0.5, 0.0, (-0.55, 0.0)), "f": (0.45, 0.0, (0.5, 0.0))}
ARMS = {"b": (-0.05, 1.4, (1.0, 0.75)), "f": (0.3, 1.35, (1.35, 0.62))}
GROUND = 0.0

# The hit boxes' reach in body space (facing +x), shared with the prefab generator.
HAMMER_MARK = (2.0, 2.4)   # centre x and width of the hammer's landing spot
SWING_MARK = (1.7, 2.9)    # of the haymaker's sweep
WAVE_REACH = 5.2           # the leap's wave runs this far each way

# The moments, in seconds of each animation, that the controller's clip events fire at.
HAMMER_LAND = 0.8
SWING_LAND = 0.7
LEAP_LAND = 1.1
DIE_BLAST = 1.0

WOOD = P.WOOD
WOOD_DARK = P.WOOD_DARK
WOOD_LIGHT = P.TAN
IRON = P.GUNMETAL
IRON_LIGHT = P.GUNMETAL_LIGHT
ARM = P.E_PLUM
ARM_DARK = P.E_PLUM_DARK
MAW = "1a0f1e"
EYE = P.E_EYE
WARN = P.GLOW_RED


class BoxiPose(Pose):
    def __init__(self):
        super().__init__()
        self.feet = {}   # leg -> (x, y) in body space
        self.fists = {}  # arm -> (x, y) in body space


def boxi_boo():
    rig = Rig("BoxiBoo")
    order = []

    def bone(name, parent=None, x=0.0, y=0.0, rotation=0.0, length=0.0):
        rig.bone(name, parent, x, y, rotation, length)
        order.append(name)

    bone("root")
    bone("marks", "root")
    bone("wave_b", "root", y=0.05)
    bone("wave_f", "root", y=0.05)
    bone("body", "root")
    bone("hips", "body", y=HIP_Y)
    for leg, (hx, hy, _) in LEGS.items():
        bone("leg_%s_upper" % leg, "hips", x=hx, y=hy, length=LEG_U)
        bone("leg_%s_lower" % leg, "leg_%s_upper" % leg, y=-LEG_U, length=LEG_L)
        bone("foot_%s" % leg, "leg_%s_lower" % leg, y=-LEG_L)
    bone("crate", "body", y=CRATE_Y)
    bone("lid", "crate", x=-CRATE_W / 2, y=CRATE_H)
    for arm, (sx, sy, _) in ARMS.items():
        bone("arm_%s_upper" % arm, "crate", x=sx, y=sy, length=ARM_U)
        bone("arm_%s_lower" % arm, "arm_%s_upper" % arm, y=-ARM_U, length=ARM_L)
        bone("fist_%s" % arm, "arm_%s_lower" % arm, y=-ARM_L)

    groups = {}  # group name -> its slots, one shape each, drawn in order

    def part(name, bone_name, shapes, shown=True, variants=None):
        """Slots for a drawing of several shapes on one bone. Every slot of the group carries an
        attachment named after the group (and one per variant), so animations key it as one."""
        shapes = shapes if isinstance(shapes, list) else [shapes]
        names = [name] if len(shapes) == 1 else ["%s_%d" % (name, i) for i in range(len(shapes))]
        for i, (slot_name, shape) in enumerate(zip(names, shapes)):
            rig.slot(slot_name, bone_name, name if shown else None)
            rig.attach("default", slot_name, name, shape)
            for variant, vshapes in (variants or {}).items():
                rig.attach("default", slot_name, variant, vshapes[i])
        groups[name] = names

    back = lambda c: P.shade(c, P.BACK_SHADE)  # noqa: E731

    # Ground: the shadow, the strikes' marks and the wave fronts.
    part("shadow", "root", ellipse(3.6, 0.6, P.SHADOW, ow=0))
    marks = {
        "mark_hammer": ellipse(HAMMER_MARK[1], 0.8, WARN + "90", x=HAMMER_MARK[0], y=0.08, outline=P.GLOW_YELLOW,
                               ow=0.07),
        "mark_swing": ellipse(SWING_MARK[1], 0.85, WARN + "90", x=SWING_MARK[0], y=0.08, outline=P.GLOW_YELLOW,
                              ow=0.07),
        "mark_wave": box(2 * WAVE_REACH, 0.55, WARN + "80", y=0.08, r=0.27, outline=P.GLOW_YELLOW, ow=0.06),
    }
    rig.slot("mark", "marks")
    for att, shape in marks.items():
        rig.attach("default", "mark", att, shape)
    for side, sgn in (("b", -1), ("f", 1)):
        part("wave_%s" % side, "wave_%s" % side,
             [poly([(-1.3 * sgn, 0.0), (-0.7 * sgn, 0.5), (0.0, 1.15), (0.6 * sgn, 1.4), (0.75 * sgn, 0.8),
                    (1.0 * sgn, 0.0)], P.PAPER, outline=P.GREY, ow=0.06),
              poly([(-0.5 * sgn, 0.0), (0.05 * sgn, 0.55), (0.5 * sgn, 0.8), (0.65 * sgn, 0.0)], P.LIGHT_GREY, ow=0),
              poly([(0.55 * sgn, 0.0), (0.75 * sgn, 0.35), (1.25 * sgn, 0.55), (1.1 * sgn, 0.0)], P.TAN,
                   outline=P.BROWN_DARK, ow=0.04)], shown=False)

    # Far limbs, behind the crate.
    part("arm_b_upper", "arm_b_upper", box(0.42, ARM_U + 0.2, back(ARM), y=-ARM_U / 2, r=0.2))
    part("arm_b_lower", "arm_b_lower", box(0.4, ARM_L + 0.15, back(ARM), y=-ARM_L / 2, r=0.19))
    part("fist_b", "fist_b", _fist(back(IRON), back(IRON_LIGHT)))
    for leg, shade in (("b", back), ("f", lambda c: c)):
        part("leg_%s_upper" % leg, "leg_%s_upper" % leg, box(0.5, LEG_U + 0.2, shade(ARM_DARK), y=-LEG_U / 2, r=0.2))
        part("leg_%s_lower" % leg, "leg_%s_lower" % leg, box(0.46, LEG_L + 0.15, shade(ARM_DARK), y=-LEG_L / 2,
                                                            r=0.18))
        part("foot_%s" % leg, "foot_%s" % leg, _boot(shade(IRON), shade(IRON_LIGHT)))

    # The maw under the lid: hidden by the shut lid, shown as it lifts.
    top = CRATE_H
    part("maw", "crate", poly([(-CRATE_W / 2 + 0.08, top - 0.05), (CRATE_W / 2 - 0.04, top - 0.05),
                               (CRATE_W / 2 - 0.04, top + LID_H - 0.04), (-CRATE_W / 2 + 0.08, top + LID_H - 0.04)],
                              MAW, ow=0))
    part("eyes", "crate", _eyes(top), variants={"eyes_wide": _eyes(top, wide=True)})
    part("teeth_top", "lid", _teeth(0.95, CRATE_W - 0.05, 0.0, -0.26, 7))
    part("teeth_bottom", "crate", _teeth(0.2, CRATE_W / 2 - 0.08, top - 0.02, top + 0.2, 6))

    # The crate.
    x0, x1 = -CRATE_W / 2, CRATE_W / 2
    part("crate", "crate", box(CRATE_W, CRATE_H, WOOD, y=CRATE_H / 2, r=0.08))
    part("planks", "crate", _planks(x0, x1, CRATE_H))
    part("brace", "crate", poly([(x0 + 0.35, 0.22), (x0 + 0.62, 0.22), (x1 - 0.35, CRATE_H - 0.22),
                                 (x1 - 0.62, CRATE_H - 0.22)], WOOD_LIGHT, ow=0.03))
    part("stencil", "crate", _stencil())
    part("bands", "crate", _bands(CRATE_H))
    part("corners", "crate", _corners(x0, x1, CRATE_H))
    part("cracks", "crate", _cracks(CRATE_H), shown=False)  # light bursting out of the seams as it dies
    part("wreck", "crate", _wreck(), shown=False)  # what is left once it blows apart

    # The lid: its front edge is the brow over the eyes.
    part("lid", "lid", box(CRATE_W + 0.12, LID_H, WOOD_DARK, x=CRATE_W / 2 + 0.02, y=LID_H / 2, r=0.07))
    part("lid_plank", "lid", stroke([(0.15, LID_H * 0.5), (CRATE_W - 0.1, LID_H * 0.5)], 0.03, P.BROWN_DARK, ow=0))
    part("lid_bands", "lid", _lid_bands())
    part("hinge", "lid", circle(0.26, IRON_LIGHT, ow=0.03))
    part("lock", "crate", _padlock(CRATE_H), shown=False)  # the padlock of the shut crate

    # Near arm, over the crate.
    part("shoulder", "crate", circle(0.5, IRON, x=ARMS["f"][0], y=ARMS["f"][1] + 0.05, ow=0.03))
    part("arm_f_upper", "arm_f_upper", box(0.44, ARM_U + 0.2, ARM, y=-ARM_U / 2, r=0.21))
    part("arm_f_lower", "arm_f_lower", box(0.42, ARM_L + 0.15, ARM, y=-ARM_L / 2, r=0.2))
    part("fist_f", "fist_f", _fist(IRON, IRON_LIGHT))

    def keys(timelines):
        """Slot keys by group: {group: timelines} for every slot of the group; the "mark" slot is
        its own."""
        out = {}
        for name, tl in timelines.items():
            for slot_name in groups.get(name, [name]):
                out[slot_name] = tl
        return out

    rig.event("BossLanding")
    rig.event("ShockWave")

    def resolve(p):
        """Plants the feet and places the fists: each limb's two bones by IK in its parent's space,
        knees forward and elbows back, boots flat on the ground; a fist carries on its forearm's line."""
        hx, hy = p.pos.get("hips", (0.0, 0.0))
        hips = Xf.trs(hx, HIP_Y + hy, p.rot.get("hips", 0.0))
        cx, cy = p.pos.get("crate", (0.0, 0.0))
        crate = Xf.trs(cx, CRATE_Y + cy, p.rot.get("crate", 0.0))
        for leg, (fx, fy) in p.feet.items():
            hip = LEGS[leg][:2]
            ru, rl = two_bone_ik(hip, hips.inverse().apply((fx, fy)), LEG_U, LEG_L, 1)
            p.rot["leg_%s_upper" % leg] = ru
            p.rot["leg_%s_lower" % leg] = rl
            p.rot["foot_%s" % leg] = -(ru + rl + p.rot.get("hips", 0.0))
        for arm, (fx, fy) in p.fists.items():
            sh = ARMS[arm][:2]
            ru, rl = two_bone_ik(sh, crate.inverse().apply((fx, fy)), ARM_U, ARM_L, -1)
            p.rot["arm_%s_upper" % arm] = ru
            p.rot["arm_%s_lower" % arm] = rl
        return p

    def anim(name, duration, fn, events=(), extra=(), slot_keys=None):
        ev = [(t, e, None) for t, e in events]
        rig.add_animation(name, build_animation(duration, lambda t: resolve(fn(t)), order,
                                                tuple(extra) + tuple(t for t, _ in events),
                                                keys(slot_keys) if slot_keys else None, ev))

    def stand(t=0.0, d=1.4, lid=11.0):
        p = BoxiPose()
        u = 0.5 - 0.5 * math.cos(2 * math.pi * t / d)
        p.p("crate", 0.0, -0.05 * u)
        p.r("crate", 1.2 * wave(t, d, 0.1))
        p.p("hips", 0.0, -0.03 * u)
        p.r("lid", lid + 3.0 * u + 1.5 * math.sin(2 * math.pi * t / (d / 4)))
        for leg, (_, _, foot) in LEGS.items():
            p.feet[leg] = foot
        for arm, (_, _, fist) in ARMS.items():
            ph = 0.0 if arm == "f" else 0.35
            p.fists[arm] = (fist[0] + 0.05 * wave(t, d, ph), fist[1] + 0.06 * u)
        return p

    def idle(t):
        return stand(t)

    def run(t, d=0.7):
        # A heavy stomping waddle: the crate rocks from foot to foot, the fists swing.
        p = stand(0.0, lid=6.0)
        ph = t / d
        step = abs(math.sin(2 * math.pi * ph))
        p.p("crate", 0.0, 0.08 * step - 0.04)
        p.p("hips", 0.0, 0.05 * step - 0.03)
        p.r("crate", -5.0 + 3.0 * math.sin(2 * math.pi * ph))
        p.r("lid", 6.0 * step)
        for leg, off in (("f", 0.0), ("b", 0.5)):
            q = (ph + off) % 1.0
            foot = LEGS[leg][2]
            if q < 0.5:
                x, y = 0.3 - 1.2 * q, GROUND
            else:
                s = (q - 0.5) / 0.5
                x, y = -0.3 + 0.6 * (s * s * (3 - 2 * s)), GROUND + 0.3 * math.sin(math.pi * s)
            p.feet[leg] = (foot[0] + x, y)
        for arm, off in (("f", 0.5), ("b", 0.0)):
            fist = ARMS[arm][2]
            sw = math.sin(2 * math.pi * (ph + off))
            p.fists[arm] = (fist[0] + 0.35 * sw, fist[1] + 0.25 + 0.15 * sw)
        return p

    def hit(t, d=0.45):
        p = stand(0.0)
        j = Track((0.0, 0.0), (0.07, 1.0, ease_out), (d, 0.0))(t)
        p.r("crate", 9.0 * j)
        p.p("crate", -0.15 * j, 0.05 * j)
        p.r("lid", 22.0 * j)
        for arm, (_, _, fist) in ARMS.items():
            p.fists[arm] = (fist[0] - 0.3 * j, fist[1] + 0.5 * j)
        return p

    def hammer(t):
        # Both fists rise high overhead (the warning), then come down together in front.
        p = stand(0.0)
        up = Track((0.0, 0.0), (0.65, 1.0, ease_out), (0.72, 1.0, ease_in), (HAMMER_LAND, 0.0), (1.6, 0.0))(t)
        down = Track((0.0, 0.0), (0.72, 0.0, ease_in), (HAMMER_LAND, 1.0), (1.05, 1.0), (1.6, 0.0))(t)
        shiver = 0.02 * math.sin(2 * math.pi * t / 0.07) * Track((0.0, 0.0), (0.4, 0.0), (0.6, 1.0), (0.72, 0.0))(t)
        p.r("crate", 12.0 * up - 14.0 * down)
        p.p("crate", -0.2 * up + 0.4 * down + shiver, 0.2 * up - 0.2 * down)
        p.p("hips", 0.0, 0.05 * up - 0.12 * down)
        p.r("lid", 32.0 * up + 10.0 * down)
        for arm, (_, _, fist) in ARMS.items():
            lift = (0.15 if arm == "f" else -0.1, 4.1 if arm == "f" else 3.95)
            land = (HAMMER_MARK[0] + (0.1 if arm == "f" else -0.25), 0.4 if arm == "f" else 0.5)
            x = fist[0] + (lift[0] - fist[0]) * up + (land[0] - fist[0]) * down
            y = fist[1] + (lift[1] - fist[1]) * up + (land[1] - fist[1]) * down
            p.fists[arm] = (x, y)
        for leg, (_, _, foot) in LEGS.items():
            p.feet[leg] = (foot[0] + (0.25 * down if leg == "f" else 0.0), GROUND)
        return p

    def swing(t):
        # One fist drawn far back and up (the warning), then swept forward through the front.
        p = stand(0.0)
        back_ = Track((0.0, 0.0), (0.55, 1.0, ease_out), (0.6, 1.0, ease_in), (SWING_LAND, 0.0), (1.4, 0.0))(t)
        sweep = Track((0.0, 0.0), (0.6, 0.0, ease_in), (SWING_LAND, 1.0), (0.9, 1.0, ease_out), (1.4, 0.0))(t)
        p.r("crate", 9.0 * back_ - 12.0 * sweep)
        p.p("crate", -0.25 * back_ + 0.45 * sweep, 0.05 * back_ - 0.1 * sweep)
        p.r("lid", 20.0 * back_ + 14.0 * sweep)
        fist = ARMS["f"][2]
        # The fist travels an arc over the shoulder: back and high, then forward and low.
        cocked, struck = (-1.25, 2.7), (2.35, 1.0)
        p.fists["f"] = (fist[0] + (cocked[0] - fist[0]) * back_ + (struck[0] - fist[0]) * sweep,
                        fist[1] + (cocked[1] - fist[1]) * back_ + (struck[1] - fist[1]) * sweep
                        + 0.9 * math.sin(math.pi * min(1.0, sweep)) * (1.0 - sweep))
        guard = ARMS["b"][2]
        p.fists["b"] = (guard[0] + 0.1 * back_ - 0.3 * sweep, guard[1] + 1.0 * back_ + 0.3 * sweep)
        for leg, (_, _, foot) in LEGS.items():
            p.feet[leg] = (foot[0] + (0.3 * sweep if leg == "f" else 0.0), GROUND)
        return p

    def leap(t):
        # A deep crouch with the fists up (the warning), a jump, and a landing that sends a wave
        # along the ground both ways.
        p = stand(0.0)
        crouch = Track((0.0, 0.0), (0.45, 1.0, ease_out), (0.55, 0.0, linear), (LEAP_LAND, 0.0),
                       (LEAP_LAND + 0.08, 1.0, ease_out), (1.6, 0.0))(t)
        rise = Track((0.0, 0.0), (0.5, 0.0, ease_out), (0.82, 2.4, ease_in), (LEAP_LAND, 0.0), (2.0, 0.0))(t)
        arms_up = Track((0.0, 0.0), (0.45, 1.0), (0.85, 1.0, ease_in), (LEAP_LAND, 0.0), (2.0, 0.0))(t)
        slam = Track((0.0, 0.0), (0.85, 0.0, ease_in), (LEAP_LAND, 1.0), (1.35, 1.0), (2.0, 0.0))(t)
        p.p("body", 0.0, rise)
        p.p("crate", 0.0, -0.35 * crouch)
        p.p("hips", 0.0, -0.3 * crouch)
        p.s("crate", 1.0 + 0.06 * crouch, 1.0 - 0.08 * crouch)
        p.r("lid", 25.0 * arms_up + 18.0 * slam)
        for arm, (_, _, fist) in ARMS.items():
            up_at = (0.6 if arm == "f" else 0.2, 3.9)
            ground = (1.75 if arm == "f" else 1.35, 0.3)
            x = fist[0] + (up_at[0] - fist[0]) * arms_up + (ground[0] - fist[0]) * slam
            y = fist[1] + (up_at[1] - fist[1]) * arms_up + (ground[1] - fist[1]) * slam
            p.fists[arm] = (x, y)
        # In the air the feet leave the ground with the body and tuck up under the crate.
        tuck = min(1.0, rise / 1.2)
        for leg, (_, _, foot) in LEGS.items():
            p.feet[leg] = (foot[0] * (1.0 - 0.3 * tuck), GROUND + 0.3 * tuck)
        run_out = Track((0.0, 0.0), (LEAP_LAND, 0.0, ease_out), (LEAP_LAND + 0.22, 1.0), (2.0, 1.0))(t)
        p.p("wave_f", WAVE_REACH * run_out, 0.0)
        p.p("wave_b", -WAVE_REACH * run_out, 0.0)
        k = 0.8 + 0.5 * run_out
        p.s("wave_f", k, k)
        p.s("wave_b", k, k)
        return p

    def curl(t, d=0.4):
        # Pulls its arms and legs in and slams the lid: a shut crate on the ground.
        p = stand(0.0)
        k = Track((0.0, 0.0), (0.25, 1.0, ease_in), (d, 1.0))(t)
        shut(p, k, t)
        return p

    def shut(p, k, t):
        p.p("body", 0.0, -CRATE_Y * k)
        land = Track((0.0, 0.0), (0.25, 0.0), (0.3, 1.0, ease_out), (0.4, 0.0))(t) if k >= 1.0 else 0.0
        p.s("crate", 1.0 + 0.05 * land, 1.0 - 0.06 * land)
        p.r("lid", -p.rot.get("lid", 0.0) * k)
        g = max(0.01, 1.0 - k)
        for limb in ("arm_f_upper", "arm_b_upper", "leg_f_upper", "leg_b_upper"):
            p.s(limb, g, g)

    def defense(t, d=0.8):
        p = stand(0.0)
        shut(p, 1.0, 1.0)
        p.p("crate", 0.02 * math.sin(2 * math.pi * t / (d / 8)), 0.0)
        p.r("crate", 0.6 * math.sin(2 * math.pi * t / (d / 4)))
        return p

    def uncurl(t, d=0.45):
        # Bursts open: the lid flies up and the limbs pop back out.
        p = stand(0.0)
        k = Track((0.0, 1.0), (0.2, 0.0, ease_out), (d, 0.0))(t)
        pop_ = Track((0.0, 0.0), (0.12, 1.0, ease_out), (d, 0.0))(t)
        shut(p, k, 0.0)
        p.r("lid", 35.0 * pop_)
        g = 1.0 + 0.12 * pop_
        for limb in ("arm_f_upper", "arm_b_upper"):
            p.s(limb, g, g)
        return p

    def appear(t):
        # Falls in from above, lands hard at 0.6 and settles.
        p = stand(0.0)
        fall = Track((0.0, 14.0, ease_in), (0.6, 0.0), (1.6, 0.0))(t)
        squash = Track((0.0, 0.0), (0.6, 0.0, ease_out), (0.7, 1.0, ease_out), (1.2, 0.0))(t)
        p.p("body", 0.0, fall)
        p.p("crate", 0.0, -0.3 * squash)
        p.p("hips", 0.0, -0.25 * squash)
        p.s("crate", 1.0 + 0.1 * squash, 1.0 - 0.12 * squash)
        p.r("lid", 30.0 * squash)
        for arm, (_, _, fist) in ARMS.items():
            p.fists[arm] = (fist[0] + 0.3 * squash, fist[1] - 0.3 * squash + (1.2 if fall > 0 else 0.0) * min(1, fall))
        return p

    def threaten(t, d=1.6):
        # Rears back, lid thrown wide in a roar, fists raised and shaking.
        p = stand(0.0)
        up = Track((0.0, 0.0), (0.3, 1.0, ease_out_back), (1.25, 1.0), (d, 0.0))(t)
        shake = math.sin(2 * math.pi * t / 0.09) * up
        p.r("crate", 10.0 * up + 1.5 * shake)
        p.p("crate", -0.15 * up, 0.15 * up)
        p.r("lid", 44.0 * up + 3.0 * shake)
        for arm, (_, _, fist) in ARMS.items():
            raised = (0.9 if arm == "f" else 0.4, 3.7 if arm == "f" else 3.5)
            p.fists[arm] = (fist[0] + (raised[0] - fist[0]) * up + 0.08 * shake,
                            fist[1] + (raised[1] - fist[1]) * up + 0.1 * shake)
        return p

    def die(t):
        # Shudders and swells with light bursting from its seams, blows apart at DIE_BLAST, and
        # the wreck sinks away.
        p = stand(0.0)
        swell = Track((0.0, 0.0), (DIE_BLAST, 1.0, ease_in), (DIE_BLAST + 0.01, 0.0))(t)
        shake = 0.05 * math.sin(2 * math.pi * t / 0.06) * min(1.0, t / 0.4) * (1.0 if t < DIE_BLAST else 0.0)
        p.p("crate", shake, 0.0)
        p.s("crate", 1.0 + 0.12 * swell, 1.0 + 0.1 * swell)
        p.r("lid", 15.0 + 20.0 * abs(math.sin(2 * math.pi * t / 0.18)) if t < DIE_BLAST else 0.0)
        blown = Track((0.0, 0.0), (DIE_BLAST, 0.0, ease_out), (1.6, 1.0), (2.4, 1.0))(t)
        # At the blast the lid flies off spinning and the limbs fall away.
        p.p("lid", 1.4 * blown, 3.5 * blown - 2.0 * max(0.0, blown - 0.5))
        p.r("lid", 200.0 * blown)
        p.p("body", 0.0, -CRATE_Y * blown)
        g = max(0.01, 1.0 - blown)
        for limb in ("arm_f_upper", "arm_b_upper", "leg_f_upper", "leg_b_upper"):
            p.s(limb, g, g)
        if t > 1.7:
            k = max(0.01, 1.0 - ease_in((t - 1.7) / 0.7))
            p.s("body", k, k)
        return p

    def mark(att, t0, t1):
        """The strike's mark on the ground from t0 until it lands at t1: it fades in and throbs
        faster and brighter as the blow comes."""
        span = t1 - t0
        color = [(0.0, "ffffff00"), (t0, "ffffff50")]
        for u, a in ((0.35, "ffffffc0"), (0.5, "ffffff70"), (0.7, "ffffffff"), (0.8, "ffffff90"), (0.92, "ffffffff")):
            color.append((round(t0 + span * u, 3), a))
        color.append((t1, "ffffffff"))
        return {"mark": {"attachment": [(0.0, None), (t0, att), (t1, None)], "color": color}}

    anim("Idle", 1.4, idle)
    anim("Run", 0.7, run)
    anim("Hit", 0.45, hit, extra=(0.07,))
    anim("Attack1", 1.6, hammer, extra=(0.65, 0.72, HAMMER_LAND, 1.05), slot_keys=mark("mark_hammer", 0.1,
                                                                                       HAMMER_LAND))
    anim("Attack2", 1.4, swing, extra=(0.55, 0.6, SWING_LAND, 0.9), slot_keys=mark("mark_swing", 0.1, SWING_LAND))
    waves = {"wave_%s" % s: {"attachment": [(0.0, None), (LEAP_LAND, "wave_%s" % s), (LEAP_LAND + 0.4, None)],
                             "color": [(0.0, "ffffffff"), (LEAP_LAND + 0.22, "ffffffff"),
                                       (LEAP_LAND + 0.4, "ffffff00")]} for s in ("b", "f")}
    waves.update(mark("mark_wave", 0.1, LEAP_LAND))
    anim("Attack3", 2.0, leap, events=[(LEAP_LAND, "ShockWave")], extra=(0.45, 0.5, 0.55, 0.82, 0.85, 1.35),
         slot_keys=waves)
    lock = {"lock": {"attachment": [(0.0, None), (0.2, "lock")]},
            "shoulder": {"attachment": [(0.0, "shoulder"), (0.2, None)]}}
    anim("IdleToDefense", 0.4, curl, extra=(0.25, 0.3), slot_keys=lock)
    anim("Defense", 0.8, defense, slot_keys={"lock": {"attachment": [(0.0, "lock")]},
                                             "shoulder": {"attachment": [(0.0, None)]},
                                             "eyes": {"attachment": [(0.0, None)]}})
    anim("DefenseToIdle", 0.45, uncurl, extra=(0.12, 0.2), slot_keys={"lock": {"attachment": [(0.0, None)]},
                                                                          "shoulder": {"attachment": [(0.0, None), (0.12, "shoulder")]}})
    anim("Appear", 1.6, appear, events=[(0.6, "BossLanding"), (0.6, "ShockWave")], extra=(0.7,))
    anim("Threaten", 1.6, threaten, slot_keys={"eyes": {"attachment": [(0.0, "eyes_wide"), (1.4, "eyes")]}})
    crack = {"cracks": {"attachment": [(0.0, None), (0.3, "cracks"), (DIE_BLAST, None)],
                        "color": [(0.3, "ffffff30"), (DIE_BLAST, "ffffffff")]},
             "wreck": {"attachment": [(0.0, None), (DIE_BLAST, "wreck")]},
             "eyes": {"attachment": [(0.0, "eyes_wide"), (DIE_BLAST, None)]}}
    for s in ("crate", "planks", "brace", "stencil", "bands", "corners", "maw", "teeth_bottom", "shoulder"):
        crack[s] = {"attachment": [(0.0, s), (DIE_BLAST, None)]}
    anim("Die", 2.4, die, extra=(DIE_BLAST, DIE_BLAST + 0.01, 1.6, 1.7), slot_keys=crack)
    return rig, True


# ---------------------------------------------------------------------------------------------
# Parts


def _fist(iron, light):
    """An iron gauntlet: a big round fist with a knuckle plate and a cuff, hanging from the
    wrist (local -y)."""
    return [poly(_round_rect(-0.5, -0.98, 0.5, 0.02, 0.32), iron, ow=0.035),
            box(0.86, 0.22, light, y=-0.62, r=0.1, ow=0.025),
            box(0.64, 0.24, light, y=-0.02, r=0.06, ow=0.025)]


def _boot(iron, light):
    return [box(0.78, 0.3, iron, x=0.14, y=0.06, r=0.12, ow=0.03),
            box(0.8, 0.08, light, x=0.14, y=-0.06, r=0.03, ow=0.02)]


def _round_rect(x0, y0, x1, y1, r, n=4):
    pts = []
    for cx, cy, a0 in ((x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180), (x1 - r, y0 + r, 270)):
        for i in range(n + 1):
            a = math.radians(a0 + 90.0 * i / n)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def _eyes(top, wide=False):
    """Two glowing eyes deep in the maw under angry brows (the wide pair roars, no brows)."""
    h = 0.38 if wide else 0.3
    y = top + 0.24
    brow = MAW if not wide else MAW + "00"
    return [
        ellipse(1.25, 0.5, EYE + "50", x=0.8, y=y, ow=0),
        ellipse(0.44, h, EYE, x=0.52, y=y, ow=0.03),
        ellipse(0.5, h + 0.03, EYE, x=1.06, y=y, ow=0.03),
        ellipse(0.13, 0.17, P.BLACK, x=0.6, y=y - 0.02, ow=0),
        ellipse(0.14, 0.19, P.BLACK, x=1.15, y=y - 0.02, ow=0),
        poly([(0.26, y + 0.2), (0.8, y + 0.2), (0.8, y + 0.03)], brow, ow=0),
        poly([(0.8, y + 0.03), (0.8, y + 0.22), (1.34, y + 0.22)], brow, ow=0)]


def _teeth(x0, x1, y_base, y_tip, n):
    pts = [(x0, y_base)]
    w = (x1 - x0) / n
    for i in range(n):
        pts.append((x0 + w * (i + 0.5), y_tip))
        pts.append((x0 + w * (i + 1), y_base))
    return poly(pts, P.E_BONE, ow=0.025)


def _planks(x0, x1, h):
    parts = []
    for y in (h * 0.25, h * 0.5, h * 0.75):
        parts.append(stroke([(x0 + 0.08, y), (x1 - 0.08, y)], 0.035, P.BROWN_DARK, ow=0))
    # Knots and nail heads give the boards their grain.
    for x, y in ((-0.55, 0.35), (0.65, 1.35), (-0.2, 1.85)):
        parts.append(ellipse(0.16, 0.08, P.BROWN_DARK, x=x, y=y, ow=0))
    return parts


def _stencil():
    # "This side up" arrows, sprayed on and half worn off.
    ink = P.BROWN_DARK + "b0"
    parts = []
    for x in (-0.3, 0.25):
        parts.append(poly([(x - 0.07, 0.55), (x + 0.07, 0.55), (x + 0.07, 0.95), (x + 0.2, 0.95), (x, 1.2),
                           (x - 0.2, 0.95), (x - 0.07, 0.95)], ink, ow=0))
    parts.append(box(0.75, 0.08, ink, x=-0.03, y=0.42, r=0.02, ow=0))
    return parts


def _bands(h):
    parts = []
    for x in (-0.95, 0.95):
        parts.append(box(0.24, h - 0.02, IRON, x=x, y=h / 2, r=0.03, ow=0.03))
        for y in (0.25, h / 2, h - 0.25):
            parts.append(circle(0.09, IRON_LIGHT, x=x, y=y, ow=0.015))
    return parts


def _corners(x0, x1, h):
    parts = []
    for cx, sx in ((x0, 1), (x1, -1)):
        for cy, sy in ((0.0, 1), (h, -1)):
            parts.append(poly([(cx, cy), (cx + 0.42 * sx, cy), (cx + 0.42 * sx, cy + 0.14 * sy),
                               (cx + 0.14 * sx, cy + 0.14 * sy), (cx + 0.14 * sx, cy + 0.42 * sy),
                               (cx, cy + 0.42 * sy)], P.STEEL, ow=0.025))
    return parts


def _lid_bands():
    parts = []
    for x in (CRATE_W / 2 - 0.95, CRATE_W / 2 + 0.95):
        parts.append(box(0.24, LID_H - 0.02, IRON, x=x, y=LID_H / 2, r=0.03, ow=0.03))
    return parts


def _padlock(h):
    # Hung on the front edge, over the lid's seam.
    x = CRATE_W / 2 - 0.25
    return [
        stroke([(x - 0.16, h - 0.05), (x - 0.16, h + 0.2), (x + 0.16, h + 0.2), (x + 0.16, h - 0.05)], 0.08,
               P.STEEL, ow=0.02),
        box(0.5, 0.44, P.GOLD, x=x, y=h - 0.22, r=0.08, ow=0.03),
        circle(0.1, P.BLACK, x=x, y=h - 0.18, ow=0),
        box(0.05, 0.12, P.BLACK, x=x, y=h - 0.28, r=0.01, ow=0)]


def _cracks(h):
    glow = P.GLOW_YELLOW
    return [
        poly([(-1.3, h * 0.5), (-0.6, h * 0.55), (-0.2, h * 0.42), (0.5, h * 0.6), (1.3, h * 0.5), (1.3, h * 0.56),
              (0.5, h * 0.68), (-0.2, h * 0.5), (-0.6, h * 0.63), (-1.3, h * 0.58)], glow, ow=0),
        poly([(-0.4, h), (-0.25, h * 0.75), (0.05, h * 0.68), (0.0, h * 0.76), (-0.15, h * 0.8), (-0.28, h)],
             glow, ow=0),
        poly([(0.7, 0.0), (0.55, h * 0.22), (0.8, h * 0.35), (0.86, h * 0.3), (0.66, h * 0.22), (0.8, 0.0)],
             glow, ow=0)]


def _wreck():
    # Broken boards in a low heap, a bent band and a fist sticking out.
    return [
        poly([(-1.5, 0.0), (1.5, 0.0), (1.2, 0.35), (0.3, 0.5), (-0.6, 0.42), (-1.3, 0.3)], P.BROWN_DARK, ow=0.03),
        box(1.4, 0.2, WOOD, x=-0.5, y=0.45, r=0.04, rot=12, ow=0.025),
        box(1.2, 0.2, WOOD_LIGHT, x=0.55, y=0.38, r=0.04, rot=-18, ow=0.025),
        box(0.9, 0.18, WOOD, x=0.1, y=0.7, r=0.04, rot=35, ow=0.025),
        box(1.3, 0.14, IRON, x=-0.1, y=0.22, r=0.03, rot=-6, ow=0.025),
        circle(0.6, IRON, x=1.1, y=0.3, ow=0.03)]


BUILDERS = {"BoxiBoo": boxi_boo}
