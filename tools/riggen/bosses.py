"""The bosses' rigs: the train spider (a steam engine scuttling on six spider legs, with a biting
grille jaw and a four-tube rocket pod on its roof) and its speech bubble.

The spider is built facing +x and written mirrored, like the creeps. One rig serves the four
kinds: the default skin is the plain kind's paint, and the skins `Gray`, `Blue` and `Yellow`
repaint the engine. Whole-figure motion (the drop-in, leaps, leaving) moves `body`; the anchor
bones the game reads (`skill3`) sit under `root`, so they stay where the object is.

Every attack reads before it hurts: the bite rears back with the jaw wide open, the volley
raises the pod and lights the tubes, the leap crouches deep before it jumps.
"""

import math

import palette as P
from rigkit import (Pose, Rig, Track, Xf, box, build_animation, circle, ease_in, ease_out, ellipse, linear, poly,
                    smooth, two_bone_ik, wave)

# Paint of the four kinds: boiler, trim band, cab, legs, eyes.
PAINTS = {
    "default": dict(boiler=P.CHARCOAL, boiler_light=P.DARK_GREY, band=P.E_MAGENTA, cab=P.E_PLUM, roof=P.E_PLUM_DARK,
                    legs=P.E_METAL, legs_dark=P.E_PLUM_DARK, eye=P.E_EYE),
    "Gray": dict(boiler=P.GREY, boiler_light=P.LIGHT_GREY, band=P.ORANGE, cab=P.DARK_GREY, roof=P.CHARCOAL,
                 legs=P.GUNMETAL_LIGHT, legs_dark=P.GUNMETAL, eye=P.E_EYE_RED),
    "Blue": dict(boiler=P.BLUE_DARK, boiler_light=P.BLUE, band=P.CYAN, cab=P.NAVY, roof=P.NAVY_DARK,
                 legs=P.DENIM, legs_dark=P.NAVY_DARK, eye=P.E_EYE),
    "Yellow": dict(boiler=P.GOLD, boiler_light=P.YELLOW, band=P.BLACK, cab=P.BROWN_DARK, roof=P.BLACK,
                   legs=P.CHARCOAL, legs_dark=P.BLACK, eye=P.E_EYE_RED),
}

L1, L2 = 1.6, 3.0  # leg segments: a short thigh and a long shin put the knees above the engine
HIP_Y = -0.2        # hips in hull space
HULL_Y = 1.55       # hull origin above the feet
# (leg, hip x in hull space, rest foot x in body space, near side)
LEGS = [("f0", 1.45, 2.7, False), ("f1", 0.35, 1.0, False), ("f2", -0.85, -2.3, False),
        ("n0", 1.15, 3.05, True), ("n1", 0.05, 1.35, True), ("n2", -1.15, -2.8, True)]
# The tripods of the scuttle: each moves its feet together.
TRIPOD = {"n0": 0.0, "f1": 0.0, "n2": 0.0, "f0": 0.5, "n1": 0.5, "f2": 0.5}
ROCKETS = [(-1.05, 0.62), (-0.7, 0.66), (-0.35, 0.66), (0.0, 0.62)]  # tube mouths on the pod
GROUND = 0.06


class SpiderPose(Pose):
    def __init__(self):
        super().__init__()
        self.feet = {}  # leg -> (x, y) in body space


def spider_train():
    rig = Rig("SpiderTrain")
    order = []

    def bone(name, parent=None, x=0.0, y=0.0, rotation=0.0, length=0.0):
        rig.bone(name, parent, x, y, rotation, length)
        order.append(name)

    bone("root")
    bone("body", "root")
    bone("hull", "body", y=HULL_Y)
    bone("cab", "hull", x=-1.7, y=0.3)
    bone("stack", "hull", x=0.95, y=1.0)
    bone("pod", "hull", x=-0.5, y=1.02)
    for i, (x, y) in enumerate(ROCKETS):
        bone("rock%d" % (i + 1), "pod", x=x + 0.5, y=y)
    bone("head", "hull", x=1.85, y=0.5)
    bone("jaw", "head", x=0.1, y=-0.42)
    for leg, hx, _, _ in LEGS:
        bone("leg_%s_upper" % leg, "hull", x=hx, y=HIP_Y, length=L1)
        bone("leg_%s_lower" % leg, "leg_%s_upper" % leg, y=-L1, length=L2)
    bone("skill3", "root", y=0.1)

    def slot(name, bone_name):
        rig.slot(name, bone_name, name)

    # Draw order: shadow, far legs, the engine, the near legs on top.
    slot("shadow", "root")
    for leg, _, _, near in LEGS:
        if not near:
            slot("leg_%s_upper" % leg, "leg_%s_upper" % leg)
            slot("leg_%s_lower" % leg, "leg_%s_lower" % leg)
    for s, b in (("chassis", "hull"), ("wheel_a", "hull"), ("wheel_b", "hull"), ("cab", "cab"), ("cab_window", "cab"),
                 ("cab_roof", "cab"), ("stack", "stack"), ("stack_rim", "stack"), ("pod", "pod"),
                 ("pod_tubes", "pod"), ("boiler", "hull"), ("boiler_band", "hull"), ("boiler_shine", "hull"),
                 ("dome", "hull"), ("rivets", "hull"), ("head_rim", "head"), ("head", "head"), ("brow", "head"),
                 ("eye_back", "head"), ("eye_front", "head"), ("pupil_back", "head"), ("pupil_front", "head"),
                 ("teeth_top", "head"), ("jaw", "jaw"), ("teeth_bottom", "jaw"), ("cowcatcher", "jaw"),
                 ("lamp", "head")):
        slot(s, b)
    for leg, _, _, near in LEGS:
        if near:
            slot("leg_%s_upper" % leg, "leg_%s_upper" % leg)
            slot("leg_%s_lower" % leg, "leg_%s_lower" % leg)
    rig.slot("tube_glow", "pod")  # lit only while the volley is coming
    rig.slot("flash", "skill3")  # the landing's dust ring, keyed by the animations

    # Shapes that every kind shares.
    shared = {
        "shadow": ellipse(5.2, 0.7, P.SHADOW, ow=0),
        "wheel_a": circle(0.62, P.RED_DARK, x=-0.45, y=-0.12),
        "wheel_b": circle(0.62, P.RED_DARK, x=0.5, y=-0.12),
        "cab_window": box(0.5, 0.45, P.GLOW_YELLOW, x=0.0, y=0.55, r=0.06, ow=0.03),
        "stack_rim": poly([(-0.34, 0.72), (0.34, 0.72), (0.26, 0.58), (-0.26, 0.58)], P.GOLD, ow=0.03),
        "pod_tubes": _tubes(P.GUNMETAL),
        "boiler_shine": box(2.2, 0.1, P.WHITE + "55", x=-0.1, y=0.72, r=0.05, ow=0),
        "dome": ellipse(0.5, 0.34, P.GOLD, x=0.25, y=0.88, ow=0.03),
        "rivets": poly([(-1.2, 0.08), (1.3, 0.08), (1.3, 0.02), (-1.2, 0.02)], P.GOLD, ow=0),
        "head_rim": circle(1.72, P.GOLD, ow=0.035),
        "brow": poly([(-0.55, 0.5), (0.12, 0.32), (0.62, 0.38), (0.62, 0.52), (0.12, 0.48), (-0.52, 0.62)], P.BLACK,
                     ow=0.02),
        "pupil_back": circle(0.14, P.BLACK, x=-0.16, y=0.12, ow=0),
        "pupil_front": circle(0.17, P.BLACK, x=0.38, y=0.1, ow=0),
        "teeth_top": poly([(-0.4, -0.18), (-0.3, -0.36), (-0.2, -0.18), (-0.06, -0.38), (0.06, -0.18),
                           (0.2, -0.38), (0.32, -0.18), (0.46, -0.36), (0.54, -0.16)], P.E_BONE, ow=0.02),
        "teeth_bottom": poly([(-0.36, 0.04), (-0.26, 0.2), (-0.16, 0.04), (-0.02, 0.22), (0.1, 0.04),
                              (0.24, 0.22), (0.36, 0.04), (0.48, 0.2), (0.56, 0.02)], P.E_BONE, ow=0.02),
        "lamp": ellipse(0.36, 0.3, P.GLOW_YELLOW, x=0.05, y=0.78, ow=0.03),
        "tube_glow": _tube_glow(P.GLOW_RED),
        "flash": ellipse(4.4, 0.9, P.PAPER + "b0", ow=0),
    }

    def painted(paint):
        legs = {}
        for leg, _, _, near in LEGS:
            dark = not near
            fill = P.shade(paint["legs"], P.BACK_SHADE) if dark else paint["legs"]
            legs["leg_%s_upper" % leg] = poly([(-0.15, 0.08), (0.15, 0.08), (0.1, -L1 - 0.06), (-0.1, -L1 - 0.06)],
                                              fill)
            legs["leg_%s_lower" % leg] = poly([(-0.13, 0.12), (0.0, 0.17), (0.13, 0.12), (0.09, -L2 * 0.65),
                                               (0.02, -L2 - 0.05), (-0.06, -L2 * 0.68)],
                                              P.shade(paint["legs_dark"], 0.9) if dark else paint["legs_dark"])
        return dict(legs, **{
            "chassis": box(3.9, 0.42, P.BLACK, x=-0.2, y=-0.18, r=0.1),
            "cab": box(1.1, 1.35, paint["cab"], x=0.0, y=0.45, r=0.1),
            "cab_roof": poly([(-0.72, 1.12), (0.72, 1.12), (0.62, 1.28), (-0.62, 1.28)], paint["roof"]),
            "stack": poly([(-0.2, 0.0), (0.2, 0.0), (0.3, 0.62), (-0.3, 0.62)], paint["roof"]),
            "pod": box(1.55, 0.55, paint["band"], x=-0.02, y=0.3, r=0.12),
            "boiler": box(3.1, 1.35, paint["boiler"], x=0.1, y=0.35, r=0.55),
            "boiler_band": box(0.22, 1.3, paint["band"], x=-0.55, y=0.35, r=0.05),
            "head": circle(1.56, paint["boiler_light"]),
            "eye_back": ellipse(0.46, 0.4, paint["eye"], x=-0.22, y=0.14, ow=0.03),
            "eye_front": ellipse(0.54, 0.46, paint["eye"], x=0.32, y=0.12, ow=0.03),
            "jaw": poly([(-0.5, 0.1), (0.62, 0.1), (0.6, -0.12), (0.3, -0.26), (-0.4, -0.22)], paint["roof"]),
            "cowcatcher": poly([(-0.3, -0.2), (0.55, -0.12), (0.95, -0.72), (-0.2, -0.72)], paint["band"]),
        })

    for slot_name, shape in shared.items():
        rig.attach("default", slot_name, slot_name, shape)
    for skin, paint in PAINTS.items():
        for slot_name, shape in painted(paint).items():
            rig.attach(skin, slot_name, slot_name, shape)

    for name in ("BossLanding", "ShockWave", "Tele", "Attack3", "NotTakeDmg", "GoAway"):
        rig.event(name)

    hips = {leg: (hx, HIP_Y) for leg, hx, _, _ in LEGS}
    rest = {leg: fx for leg, _, fx, _ in LEGS}
    # Knees towards the leg's own end of the body, whatever the foot does in a stride.
    bends = {leg: 1 if fx > hx else -1 for leg, hx, fx, _ in LEGS}

    def resolve(p):
        """Plants the feet: each leg's two bones by IK in hull space, knees up like a spider's."""
        hx, hy = p.pos.get("hull", (0.0, 0.0))
        hull = Xf.trs(hx, HULL_Y + hy, p.rot.get("hull", 0.0))
        inv = hull.inverse()
        for leg, (fx, fy) in p.feet.items():
            q = inv.apply((fx, fy))
            hip = hips[leg]
            bend = bends[leg]
            ru, rl = two_bone_ik(hip, q, L1, L2, bend)
            p.rot["leg_%s_upper" % leg] = _near(ru)
            p.rot["leg_%s_lower" % leg] = _near(rl)
        return p

    def anim(name, duration, fn, events=(), extra=(), slot_keys=None):
        ev = [(t, e, None) for t, e in events]
        rig.add_animation(name, build_animation(duration, lambda t: resolve(fn(t)), order,
                                                tuple(extra) + tuple(t for t, _ in events), slot_keys, ev))

    def stand(t=0.0, d=1.2, spread=1.0):
        p = SpiderPose()
        u = 0.5 - 0.5 * math.cos(2 * math.pi * t / d)
        p.p("hull", 0.0, -0.05 * u)
        p.r("hull", 1.0 * wave(t, d, 0.1))
        p.r("jaw", -3.0 * u)
        p.r("stack", 2.0 * wave(t, d, 0.3))
        p.p("pod", 0.0, 0.02 * u)
        for leg in rest:
            p.feet[leg] = (rest[leg] * spread, GROUND)
        return p

    def idle(t):
        return stand(t)

    def run(t, d=0.6):
        p = stand(0.0)
        ph = t / d
        p.p("hull", 0.0, 0.06 * math.sin(4 * math.pi * ph))
        p.r("hull", -3.0 + 1.5 * wave(t, d / 2))
        for leg in rest:
            q = (ph + TRIPOD[leg]) % 1.0
            if q < 0.5:
                x, y = 0.5 - 2.0 * q, GROUND  # stance: the foot slides back under the body
            else:
                s = (q - 0.5) / 0.5
                x, y = -0.5 + smooth(s), GROUND + 0.45 * math.sin(math.pi * s)
            p.feet[leg] = (rest[leg] + x, y)
        return p

    def bite(t):
        # Rears back with the jaw wide (the warning), lunges and snaps shut at 0.55.
        p = stand(0.0)
        rear = Track((0.0, 0.0), (0.45, 1.0, ease_out), (0.52, 0.0, linear), (1.1, 0.0))(t)
        lunge = Track((0.0, 0.0), (0.45, 0.0, ease_in), (0.55, 1.0), (0.75, 1.0), (1.1, 0.0))(t)
        p.p("hull", -0.45 * rear + 0.7 * lunge, 0.25 * rear - 0.15 * lunge)
        p.r("hull", 9.0 * rear - 6.0 * lunge)
        p.r("head", 8.0 * rear - 4.0 * lunge)
        p.r("jaw", -38.0 * rear + 4.0 * lunge)
        for leg in rest:
            front = rest[leg] > 1
            p.feet[leg] = (rest[leg] + (0.5 * lunge if front else 0.0), GROUND + (0.35 * rear if front else 0.0))
        return p

    fire_times = (0.6, 0.85, 1.1, 1.35)

    def volley(t):
        # Braces, raises the pod with its tubes glowing (the warning), then four kicks.
        p = stand(0.0, spread=1.08)
        up = Track((0.0, 0.0), (0.45, 1.0, ease_out), (1.6, 1.0), (2.0, 0.0))(t)
        p.p("pod", 0.0, 0.4 * up)
        p.r("pod", 6.0 * up)
        p.p("hull", 0.0, -0.18 * up)
        p.r("hull", -4.0 * up)
        kick = 0.0
        for ft in fire_times:
            if ft <= t < ft + 0.2:
                kick = max(kick, 1.0 - (t - ft) / 0.2)
        p.p("pod", -0.08 * kick, -0.1 * kick)
        p.p("hull", 0.0, -0.06 * kick)
        p.r("jaw", -10.0 * up)
        return p

    def leap(t):
        # Crouches deep (the warning), jumps out of sight, hangs, and drops back down.
        p = stand(0.0)
        crouch = Track((0.0, 0.0), (0.42, 1.0, ease_out), (0.5, 0.0, linear), (1.9, 0.0), (1.95, 1.0, ease_out),
                       (2.3, 0.0))(t)
        rise = Track((0.0, 0.0), (0.45, 0.0, ease_in), (0.8, 14.0), (1.65, 14.0, ease_in), (1.95, 0.0))(t)
        p.p("hull", 0.0, -0.55 * crouch)
        p.p("body", 0.0, rise)
        tuck = min(1.0, rise / 3.0)
        for leg in rest:
            p.feet[leg] = (rest[leg] * (1.0 - 0.35 * tuck), GROUND - 0.8 * tuck)
        p.r("jaw", -25.0 * tuck)
        return p

    def threaten(t, d=1.4):
        # Rears up on the back legs, front legs raised, jaw open in a roar.
        p = stand(0.0)
        up = Track((0.0, 0.0), (0.35, 1.0, ease_out), (1.05, 1.0), (d, 0.0))(t)
        shiver = 0.03 * math.sin(2 * math.pi * t / 0.08) * up
        p.r("hull", 16.0 * up)
        p.p("hull", -0.3 * up + shiver, 0.5 * up)
        p.r("jaw", -42.0 * up)
        p.r("head", 6.0 * up)
        for leg in rest:
            if rest[leg] > 1:
                p.feet[leg] = (rest[leg] + 0.3 * up, GROUND + 1.5 * up)
            else:
                p.feet[leg] = (rest[leg], GROUND)
        return p

    def appear(t):
        # Falls in from above, lands hard at 0.6 and settles.
        p = stand(0.0)
        fall = Track((0.0, 14.0, ease_in), (0.6, 0.0), (1.6, 0.0))(t)
        squash = Track((0.0, 0.0), (0.6, 0.0, ease_out), (0.72, 1.0, ease_out), (1.2, 0.0))(t)
        p.p("body", 0.0, fall)
        p.p("hull", 0.0, -0.5 * squash)
        for leg in rest:
            p.feet[leg] = (rest[leg] * (1.0 + 0.1 * squash), GROUND)
        return p

    def go_away(t):
        # Crouches and leaps up and out of view.
        p = stand(0.0)
        crouch = Track((0.0, 0.0), (0.4, 1.0, ease_out), (0.48, 0.0, linear), (1.4, 0.0))(t)
        rise = Track((0.0, 0.0), (0.45, 0.0, ease_in), (1.2, 16.0), (1.4, 16.0))(t)
        p.p("hull", 0.0, -0.5 * crouch)
        p.p("body", 0.4 * rise, rise)
        tuck = min(1.0, rise / 3.0)
        for leg in rest:
            p.feet[leg] = (rest[leg] * (1.0 - 0.3 * tuck), GROUND - 0.8 * tuck)
        return p

    def die(t):
        # Shudders, the legs buckle, the engine slumps at the blast (0.9), then sinks away.
        p = stand(0.0)
        shake = Track((0.0, 1.0), (0.85, 1.0), (1.0, 0.0))(t) * 0.06 * math.sin(2 * math.pi * t / 0.07)
        slump = Track((0.0, 0.0), (0.3, 0.0, ease_in), (1.0, 1.0, ease_out), (2.2, 1.0))(t)
        p.p("hull", shake, -0.9 * slump)
        p.r("hull", -8.0 * slump)
        p.r("jaw", -30.0 * slump)
        p.r("stack", -20.0 * slump)
        p.r("pod", 25.0 * slump)
        p.p("pod", 0.0, 0.3 * slump)
        for leg in rest:
            p.feet[leg] = (rest[leg] * (1.0 + 0.45 * slump), GROUND)
        if t > 1.6:
            k = max(0.01, 1.0 - ease_in((t - 1.6) / 0.6))
            p.s("body", k, k)
        return p

    glow = {"tube_glow": {"attachment": [(0.0, None), (0.2, "tube_glow"), (1.5, None)]}}
    dust = {"flash": {"attachment": [(0.0, None), (1.95, "flash"), (2.2, None)]}}
    land_dust = {"flash": {"attachment": [(0.0, None), (0.6, "flash"), (0.85, None)]}}
    anim("Idle", 1.2, idle)
    anim("Run", 0.6, run)
    anim("Attack1", 1.1, bite, extra=(0.45, 0.52, 0.55))
    anim("Attack2", 2.0, volley, extra=fire_times, slot_keys=glow)
    anim("Attack3", 2.4, leap, events=[(0.5, "NotTakeDmg"), (0.8, "Tele"), (1.95, "Attack3"), (1.95, "ShockWave")],
         extra=(0.42, 0.45, 1.65, 1.9), slot_keys=dust)
    anim("Threaten", 1.4, threaten)
    anim("Appear", 1.6, appear, events=[(0.6, "BossLanding"), (0.6, "ShockWave")], extra=(0.72,),
         slot_keys=land_dust)
    anim("GoAway", 1.4, go_away, events=[(0.45, "GoAway")])
    anim("Die", 2.2, die, extra=(0.9, 1.6))
    return rig, True


def _tubes(metal):
    # One outline around the four tubes side by side reads as a rack.
    xs = [x for x, _ in ROCKETS]
    return poly([(min(xs) - 0.18, 0.2), (min(xs) - 0.16, 0.72), (max(xs) + 0.16, 0.72), (max(xs) + 0.18, 0.2)],
                metal)


def _tube_glow(fill):
    xs = [x for x, _ in ROCKETS]
    return box(max(xs) - min(xs) + 0.3, 0.14, fill, x=(max(xs) + min(xs)) / 2, y=0.74, r=0.05, ow=0.02)


def chat_box():
    """The speech bubble over the spider: pops in, bobs while the line shows, shrinks away."""
    rig = Rig("BossChatBox")
    rig.bone("root")
    rig.bone("bubble", "root")
    rig.slot("tail", "bubble", "tail")
    rig.slot("bubble", "bubble", "bubble")
    rig.attach("default", "tail", "tail", poly([(-0.5, -0.55), (-0.1, -0.55), (-0.7, -1.05)], P.WHITE, ow=0.05))
    rig.attach("default", "bubble", "bubble", box(3.6, 1.3, P.WHITE, r=0.5, ow=0.05))
    order = ["root", "bubble"]

    def pose(sx, sy, dy=0.0):
        p = Pose()
        p.s("bubble", sx, sy)
        p.p("bubble", 0.0, dy)
        return p

    def start(t):
        s = Track((0.0, 0.05, ease_out), (0.2, 1.12), (0.3, 1.0))(t)
        return pose(s, s)

    def idle(t):
        return pose(1.0 + 0.02 * wave(t, 1.0), 1.0 - 0.02 * wave(t, 1.0), 0.04 * wave(t, 1.0, 0.25))

    def end(t):
        s = Track((0.0, 1.0), (0.08, 1.1, ease_in), (0.25, 0.02))(t)
        return pose(s, s)

    rig.add_animation("Start", build_animation(0.3, start, order, (0.2,)))
    rig.add_animation("Idle", build_animation(1.0, idle, order))
    rig.add_animation("End", build_animation(0.25, end, order, (0.08,)))
    return rig, False


def _near(a):
    while a > 180:
        a -= 360
    while a <= -180:
        a += 360
    return a


BUILDERS = {
    "SpiderTrain": spider_train,
    "BossChatBox": chat_box,
}
