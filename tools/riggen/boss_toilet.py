"""The toilet-head boss (Vevedor): a giant porcelain toilet on stubby steel legs. The tank at the
back is its face (two glaring eyes under heavy brows), the seat and lid in front are its jaws,
a pair of laser cannons sits on the tank (blue on the far side, red on the near side), and two
long gorilla arms hang from the bowl to pound the street.

Built facing +x and written mirrored, like the creeps. Whole-figure motion (rising out of the
street, hops, the death) moves `body`; nothing the game reads sits under `root` but the root.

Every attack reads before it hurts: the twin lasers light both cannons long before each shot,
the drops start with both fists raised high, the beam with a deep squat and the jaws thrown
open on a glowing throat (the rig's `EffectSpawn` shows the charge, `EffectHide` ends it).
"""

import math

import palette as P
from rigkit import (Pose, Rig, Track, Xf, arc_points, box, build_animation, circle, ease_in, ease_out, ellipse,
                    linear, poly, smooth, two_bone_ik, wave)

HIP_Y = 0.75  # hip above the feet
L1, L2 = 0.44, 0.44  # stubby legs
A1, A2 = 0.85, 0.85  # long arms
GROUND = 0.06
SCALE = 1.0  # the whole figure, on `body`
LID_LEN = 2.5
# (leg, hip x in hip space, rest foot x in body space, near side)
LEGS = [("b", -0.5, -0.8, False), ("f", 0.45, 0.7, True)]
# (arm, shoulder in bowl space, rest fist in body space, near side)
ARMS = [("b", (-0.4, 0.1), (-0.25, 0.45), False), ("f", (0.2, 0.0), (0.95, 0.45), True)]
BOWL = (0.35, 0.85)  # in base space
BASE_Y = 0.1         # in hip space
TANK = (-0.95, 0.85)  # in base space
CANNON_B = (-0.3, 2.45)  # in tank space
CANNON_F = (0.15, 2.2)
MUZZLE = 1.55  # along a cannon


class ToiletPose(Pose):
    def __init__(self):
        super().__init__()
        self.feet = {}   # leg -> (x, y) in body space
        self.fists = {}  # arm -> (x, y) in body space
        self.lid = 8.0   # degrees open


def vevedor():
    rig = Rig("Vevedor")
    order = []

    def bone(name, parent=None, x=0.0, y=0.0, rotation=0.0, length=0.0, sx=1.0, sy=1.0):
        rig.bone(name, parent, x, y, rotation, length, sx, sy)
        order.append(name)

    bone("root")
    bone("body", "root", sx=SCALE, sy=SCALE)
    bone("hip", "body", y=HIP_Y)
    for leg, hx, _, _ in LEGS:
        bone("leg_%s_upper" % leg, "hip", x=hx, y=-0.05, length=L1)
        bone("leg_%s_lower" % leg, "leg_%s_upper" % leg, y=-L1, length=L2)
        bone("foot_%s" % leg, "leg_%s_lower" % leg, y=-L2)
    bone("base", "hip", y=BASE_Y)
    bone("tank", "base", x=TANK[0], y=TANK[1])
    bone("eyes", "tank", x=0.1, y=1.4)
    bone("cannon_b", "tank", x=CANNON_B[0], y=CANNON_B[1], rotation=-12)
    bone("blue", "cannon_b", x=MUZZLE)
    bone("cannon_f", "tank", x=CANNON_F[0], y=CANNON_F[1], rotation=-16)
    bone("red", "cannon_f", x=MUZZLE + 0.1)
    bone("bowl", "base", x=BOWL[0], y=BOWL[1])
    bone("lid", "bowl", x=-1.0, y=0.55)
    bone("maw", "bowl", x=-1.0, y=0.5)
    bone("mouth", "bowl", x=1.3, y=0.72)
    for arm, (sx, sy), _, _ in ARMS:
        bone("arm_%s_upper" % arm, "bowl", x=sx, y=sy, length=A1)
        bone("arm_%s_lower" % arm, "arm_%s_upper" % arm, y=-A1, length=A2)
        bone("fist_%s" % arm, "arm_%s_lower" % arm, y=-A2)

    def slot(name, bone_name, attachment=True):
        rig.slot(name, bone_name, name if attachment else None)

    # Draw order: shadow, the far limbs and cannon, the tank and its face, the bowl and jaws, the
    # near leg, cannon and arm on top.
    slot("shadow", "root")
    slot("dust", "root", False)  # a landing's dust ring, keyed by the animations
    for leg, _, _, near in LEGS:
        if not near:
            for part in ("upper", "lower"):
                slot("leg_%s_%s" % (leg, part), "leg_%s_%s" % (leg, part))
            slot("foot_%s" % leg, "foot_%s" % leg)
    for arm, _, _, near in ARMS:
        if not near:
            slot("arm_%s_upper" % arm, "arm_%s_upper" % arm)
            slot("arm_%s_lower" % arm, "arm_%s_lower" % arm)
            slot("fist_%s" % arm, "fist_%s" % arm)
    slot("cannon_b", "cannon_b")
    slot("cannon_b_ring", "cannon_b")
    slot("blue_glow", "cannon_b", False)
    for s in ("tank", "tank_shine", "tank_lid", "lever", "eye_b", "eye_f", "pupil_b", "pupil_f", "brow"):
        slot(s, "eyes" if s.startswith(("eye", "pupil", "brow")) else "tank")
    slot("base", "base")
    slot("base_band", "base")
    for leg, _, _, near in LEGS:
        if near:
            for part in ("upper", "lower"):
                slot("leg_%s_%s" % (leg, part), "leg_%s_%s" % (leg, part))
            slot("foot_%s" % leg, "foot_%s" % leg)
    slot("maw", "maw")
    slot("throat_glow", "mouth", False)  # the beam's charge, keyed by Attack3
    slot("bowl", "bowl")
    slot("bowl_shine", "bowl")
    slot("teeth_bottom", "bowl")
    slot("seat", "bowl")
    slot("teeth_top", "lid")
    slot("lid", "lid")
    slot("cannon_f", "cannon_f")
    slot("cannon_f_ring", "cannon_f")
    slot("red_glow", "cannon_f", False)
    for arm, _, _, near in ARMS:
        if near:
            slot("arm_%s_upper" % arm, "arm_%s_upper" % arm)
            slot("arm_%s_lower" % arm, "arm_%s_lower" % arm)
            slot("fist_%s" % arm, "fist_%s" % arm)

    porcelain, porcelain_dark = P.E_PORCELAIN, P.E_PORCELAIN_SHADE
    metal, metal_dark = P.E_METAL, P.E_PLUM_DARK

    def limb(w, length, fill):
        return box(w, length + w * 0.6, fill, y=-length / 2, r=w * 0.45)

    shapes = {
        "shadow": ellipse(4.6, 0.7, P.SHADOW, ow=0),
        "cannon_b": _cannon(P.shade(P.GUNMETAL, 0.85), P.shade(P.GUNMETAL_LIGHT, 0.85)),
        "cannon_b_ring": _ring(P.CYAN_DARK),
        "blue_glow": _glow(P.GLOW_CYAN),
        "tank": box(1.65, 2.45, porcelain, x=0.0, y=1.15, r=0.28),
        "tank_shine": box(0.18, 1.7, P.WHITE + "aa", x=-0.5, y=1.2, r=0.08, ow=0),
        "tank_lid": box(1.9, 0.3, porcelain_dark, x=0.0, y=2.45, r=0.12),
        "lever": poly([(0.62, 2.0), (0.95, 2.1), (0.95, 1.96), (0.66, 1.88)], P.CHROME, ow=0.02),
        "eye_b": ellipse(0.5, 0.5, P.E_EYE, x=-0.42, y=0.05),
        "eye_f": ellipse(0.62, 0.6, P.E_EYE, x=0.3, y=0.0),
        "pupil_b": circle(0.2, P.BLACK, x=-0.32, y=0.0, ow=0),
        "pupil_f": circle(0.26, P.BLACK, x=0.44, y=-0.04, ow=0),
        "brow": poly([(-0.78, 0.42), (-0.1, 0.22), (0.1, 0.3), (0.74, 0.18), (0.74, 0.4), (0.1, 0.52),
                      (-0.1, 0.46), (-0.76, 0.6)], P.E_PLUM_DARK, ow=0.02),
        "base": poly([(-0.65, -0.25), (0.7, -0.25), (0.95, 0.85), (-0.85, 0.85)], porcelain_dark),
        "base_band": box(1.5, 0.14, P.E_MAGENTA, x=0.05, y=0.05, r=0.05, ow=0.02),
        "maw": poly([(0.0, 0.0), (LID_LEN, 0.0), (LID_LEN, -1.0)], P.E_PLUM_DARK, ow=0),
        "throat_glow": _throat(),
        "bowl": poly([(-1.55, 0.45)] + arc_points(0.0, 0.45, 1.6, 1.2, 0.0, -180.0, 16)[::-1][1:] + [(1.6, 0.45)],
                     porcelain),
        "bowl_shine": poly(arc_points(0.0, 0.45, 1.35, 0.95, -150.0, -105.0, 6) +
                           arc_points(0.0, 0.45, 1.2, 0.8, -105.0, -150.0, 6), P.WHITE + "99", ow=0),
        "teeth_bottom": _teeth(-0.85, 1.55, 0.55, 0.78, 7, P.E_BONE),
        "seat": box(3.3, 0.24, P.E_MAGENTA, x=0.05, y=0.5, r=0.1),
        "teeth_top": _teeth(0.35, 2.4, -0.1, -0.36, 6, P.E_BONE),
        "lid": box(LID_LEN + 0.15, 0.26, porcelain, x=LID_LEN / 2, y=0.05, r=0.12),
        "cannon_f": _cannon(P.GUNMETAL, P.GUNMETAL_LIGHT),
        "cannon_f_ring": _ring(P.RED),
        "red_glow": _glow(P.GLOW_RED),
    }
    for leg, _, _, near in LEGS:
        shade = 1.0 if near else P.BACK_SHADE
        shapes["leg_%s_upper" % leg] = limb(0.42, L1, P.shade(metal, shade))
        shapes["leg_%s_lower" % leg] = limb(0.38, L2, P.shade(P.E_METAL_LIGHT, shade))
        shapes["foot_%s" % leg] = box(0.75, 0.3, P.shade(metal_dark, shade), x=0.12, y=-0.02, r=0.12)
    for arm, _, _, near in ARMS:
        shade = 1.0 if near else P.BACK_SHADE
        shapes["arm_%s_upper" % arm] = limb(0.4, A1, P.shade(porcelain_dark, shade))
        shapes["arm_%s_lower" % arm] = limb(0.36, A2, P.shade(porcelain, shade))
        shapes["fist_%s" % arm] = _fist(P.shade(P.E_MAGENTA, shade))
    for slot_name, shape in shapes.items():
        rig.attach("default", slot_name, slot_name, shape)
    rig.attach("default", "dust", "dust", ellipse(4.8, 1.0, P.PAPER + "b0", ow=0))

    for name in ("EffectSpawn", "EffectHide", "Effect2Spawn", "Effect2Hide"):
        rig.event(name)

    hips = {leg: (hx, -0.05) for leg, hx, _, _ in LEGS}
    rest_feet = {leg: fx for leg, _, fx, _ in LEGS}
    shoulders = {arm: s for arm, s, _, _ in ARMS}
    rest_fists = {arm: f for arm, _, f, _ in ARMS}

    def resolve(p):
        """Plants the feet and the fists by IK; opens the jaws (the maw fills the gap)."""
        hx, hy = p.pos.get("hip", (0.0, 0.0))
        hip = Xf.trs(hx, HIP_Y + hy, p.rot.get("hip", 0.0))
        inv = hip.inverse()
        for leg, (fx, fy) in p.feet.items():
            ru, rl = two_bone_ik(hips[leg], inv.apply((fx, fy)), L1, L2, 1)
            p.rot["leg_%s_upper" % leg] = _near(ru)
            p.rot["leg_%s_lower" % leg] = _near(rl)
            p.rot["foot_%s" % leg] = -_near(ru + rl) - p.rot.get("hip", 0.0)
        bx, by = p.pos.get("base", (0.0, 0.0))
        bowl = (hip * Xf.trs(bx, BASE_Y + by, p.rot.get("base", 0.0)) *
                Xf.trs(BOWL[0] + p.pos.get("bowl", (0.0, 0.0))[0], BOWL[1] + p.pos.get("bowl", (0.0, 0.0))[1],
                       p.rot.get("bowl", 0.0)))
        binv = bowl.inverse()
        for arm, (fx, fy) in p.fists.items():
            ru, rl = two_bone_ik(shoulders[arm], binv.apply((fx, fy)), A1, A2, -1)
            p.rot["arm_%s_upper" % arm] = _near(ru)
            p.rot["arm_%s_lower" % arm] = _near(rl)
        a = max(0.5, p.lid)
        p.rot["lid"] = p.rot.get("lid", 0.0) + a
        p.rot["maw"] = p.rot.get("maw", 0.0) + a
        p.s("maw", 1.0, LID_LEN * math.tan(math.radians(a)))
        return p

    def anim(name, duration, fn, events=(), extra=(), slot_keys=None):
        ev = [(t, e, None) for t, e in events]
        rig.add_animation(name, build_animation(duration, lambda t: resolve(fn(t)), order,
                                                tuple(extra) + tuple(t for t, _ in events), slot_keys, ev))

    def stand(t=0.0, d=1.4):
        p = ToiletPose()
        u = 0.5 - 0.5 * math.cos(2 * math.pi * t / d)
        p.p("hip", 0.0, -0.05 * u)
        p.r("tank", 1.5 * wave(t, d, 0.15))
        p.r("eyes", 2.0 * wave(t, d, 0.3))
        p.r("cannon_b", 3.0 * wave(t, d, 0.2))
        p.r("cannon_f", 3.0 * wave(t, d, 0.45))
        p.lid = 8.0 + 4.0 * u
        for leg in rest_feet:
            p.feet[leg] = (rest_feet[leg], GROUND)
        for arm in rest_fists:
            fx, fy = rest_fists[arm]
            p.fists[arm] = (fx + 0.05 * wave(t, d, 0.1 if arm == "f" else 0.6), fy + 0.06 * u)
        return p

    def idle(t):
        return stand(t)

    def run(t, d=0.7):
        # A heavy waddle: the stubby legs stomp, the arms swing like a gorilla's.
        p = stand(0.0)
        ph = t / d
        p.p("hip", 0.0, 0.09 * abs(math.sin(2 * math.pi * ph)) - 0.04)
        p.r("hip", -4.0 + 3.0 * math.sin(2 * math.pi * ph))
        p.r("tank", 2.0 * math.sin(2 * math.pi * ph + 0.6))
        p.lid = 10.0 + 6.0 * abs(math.sin(2 * math.pi * ph))
        for leg, off in (("f", 0.0), ("b", 0.5)):
            q = (ph + off) % 1.0
            if q < 0.5:
                x, y = 0.35 - 1.4 * q, GROUND
            else:
                s = (q - 0.5) / 0.5
                x, y = -0.35 + 0.7 * smooth(s), GROUND + 0.3 * math.sin(math.pi * s)
            p.feet[leg] = (rest_feet[leg] + x, y)
        for arm, off in (("f", 0.5), ("b", 0.0)):
            fx, fy = rest_fists[arm]
            sw = math.sin(2 * math.pi * (ph + off))
            p.fists[arm] = (fx + 0.35 * sw, fy + 0.12 + 0.1 * abs(sw))
        return p

    def spawn(t):
        # Bursts up out of the street, shaking, stretches tall, then roars with its arms up.
        p = stand(0.0)
        rise = Track((0.0, 0.0), (0.15, 0.0, ease_out), (1.0, 1.0), (2.4, 1.0))(t)
        over = Track((0.0, 0.0), (0.85, 0.0, ease_out), (1.05, 1.0, ease_out), (1.35, 0.0))(t)
        roar = Track((0.0, 0.0), (1.3, 0.0, ease_out), (1.55, 1.0), (2.05, 1.0, ease_in), (2.4, 0.0))(t)
        shiver = 0.06 * math.sin(2 * math.pi * t / 0.07) * (1.0 - rise + roar * 0.6)
        sy = max(0.03, rise) * (1.0 + 0.12 * over)
        p.s("body", 1.0 + 0.25 * (1.0 - rise) - 0.06 * over, sy)
        p.p("body", shiver, 0.0)
        p.lid = 8.0 + 34.0 * roar
        p.r("tank", -6.0 * roar)
        p.r("eyes", 4.0 * roar)
        p.r("cannon_b", 18.0 * roar)
        p.r("cannon_f", 18.0 * roar)
        for arm in rest_fists:
            fx, fy = rest_fists[arm]
            up = (fx + (0.6 if arm == "f" else 0.2), 3.3 if arm == "f" else 3.1)
            p.fists[arm] = (lerp2((fx, fy), up, roar))
        return p

    shot_times = (1.0, 1.9)

    def lasers(t):
        # Leans back and tilts both cannons down onto the mark; each shot kicks its cannon back.
        p = stand(0.0)
        aim = Track((0.0, 0.0), (0.35, 1.0, ease_out), (2.0, 1.0), (2.3, 0.0))(t)
        p.r("tank", 5.0 * aim)
        p.p("hip", -0.1 * aim, 0.0)
        p.r("cannon_b", -14.0 * aim)
        p.r("cannon_f", -14.0 * aim)
        p.r("eyes", -4.0 * aim)
        p.lid = 8.0 + 10.0 * aim
        for name, st in (("cannon_b", shot_times[0]), ("cannon_f", shot_times[1])):
            if st <= t < st + 0.25:
                k = 1.0 - (t - st) / 0.25
                p.p(name, -0.3 * k, 0.05 * k)
                p.r(name, 6.0 * k)
                p.p("hip", -0.08 * k, 0.0)
        return p

    slams = ((0.7, ("f",)), (1.2, ("b",)), (1.7, ("f", "b")))

    def pound(t):
        # Both fists high overhead (the warning), then three slams into the street.
        p = stand(0.0)
        lift = Track((0.0, 0.0), (0.5, 1.0, ease_out), (2.1, 1.0), (2.6, 0.0))(t)
        p.lid = 8.0 + 20.0 * lift
        p.r("tank", -4.0 * lift)
        high = {"f": (0.9, 3.6), "b": (0.3, 3.4)}
        low = {"f": (1.65, 0.38), "b": (1.25, 0.45)}
        lean = 0.0
        for arm in rest_fists:
            pos = lerp2(rest_fists[arm], high[arm], lift)
            for st, arms in slams:
                if arm in arms:
                    down = Track((st - 0.2, 0.0, ease_in), (st, 1.0), (st + 0.1, 1.0, ease_out), (st + 0.35, 0.0))(t)
                    if st - 0.2 <= t <= st + 0.35:
                        pos = lerp2(pos, low[arm], down)
                        lean = max(lean, down)
            p.fists[arm] = pos
        p.r("hip", -10.0 * lean)
        p.p("hip", 0.12 * lean, -0.12 * lean)
        for leg in rest_feet:
            p.feet[leg] = (rest_feet[leg] * 1.15, GROUND)
        return p

    def beam(t):
        # Squats deep and throws the jaws open on a glowing throat (the charge), holds the beam
        # with the recoil shaking it, then closes up.
        p = stand(0.0)
        squat = Track((0.0, 0.0), (0.8, 1.0, ease_out), (3.0, 1.0), (3.45, 0.0))(t)
        fire = Track((0.0, 0.0), (0.95, 0.0, ease_out), (1.05, 1.0), (2.95, 1.0), (3.1, 0.0))(t)
        buzz = 0.035 * math.sin(2 * math.pi * t / 0.06) * fire
        p.p("hip", -0.12 * fire + buzz, -0.62 * squat)
        p.r("hip", -9.0 * squat + 2.0 * fire)
        p.lid = 8.0 + 32.0 * squat + 4.0 * fire
        p.r("tank", 4.0 * squat)
        p.r("eyes", 5.0 * squat)
        for leg in rest_feet:
            p.feet[leg] = (rest_feet[leg] * (1.0 + 0.45 * squat), GROUND)
        for arm in rest_fists:
            fx, fy = rest_fists[arm]
            p.fists[arm] = (fx - 0.5 * squat, fy - 0.1 * squat)
        return p

    def jump(t):
        # A crouch, a hop and a heavy landing with a dust ring.
        p = stand(0.0)
        crouch = Track((0.0, 0.0), (0.25, 1.0, ease_out), (0.32, 0.0, linear), (0.95, 0.0), (1.0, 1.0, ease_out),
                       (1.3, 0.0))(t)
        hop = Track((0.0, 0.0), (0.3, 0.0, ease_out), (0.62, 1.8, ease_in), (0.95, 0.0), (1.3, 0.0))(t)
        p.p("hip", 0.0, -0.3 * crouch)
        p.p("body", 0.0, hop)
        tuck = min(1.0, hop / 0.8)
        for leg in rest_feet:
            p.feet[leg] = (rest_feet[leg] * (1.0 - 0.25 * tuck), GROUND + 0.35 * tuck)
        for arm in rest_fists:
            fx, fy = rest_fists[arm]
            p.fists[arm] = (fx + 0.3 * tuck, fy + 0.9 * tuck)
        p.lid = 8.0 + 16.0 * tuck
        return p

    def die(t):
        # Shudders with its jaws flapping and eyes rolling, the cannons droop, the blast (1.0)
        # throws it back, and it crumbles into the street.
        p = stand(0.0)
        shake = Track((0.0, 1.0), (0.95, 1.0), (1.1, 0.0))(t) * 0.07 * math.sin(2 * math.pi * t / 0.07)
        slump = Track((0.0, 0.0), (0.3, 0.0, ease_in), (1.2, 1.0, ease_out), (3.0, 1.0))(t)
        p.p("hip", shake, -0.4 * slump)
        p.r("hip", 10.0 * slump)
        p.r("tank", 12.0 * slump)
        p.lid = 8.0 + 28.0 * abs(math.sin(2 * math.pi * t / 0.3)) * (1.0 - slump) + 45.0 * slump
        p.r("eyes", 20.0 * math.sin(2 * math.pi * t / 0.5) * (1.0 - slump))
        p.p("eyes", 0.0, -0.1 * slump)
        p.r("cannon_b", -35.0 * slump)
        p.r("cannon_f", -40.0 * slump)
        for leg in rest_feet:
            p.feet[leg] = (rest_feet[leg] * (1.0 + 0.5 * slump), GROUND)
        for arm in rest_fists:
            fx, fy = rest_fists[arm]
            p.fists[arm] = (fx + (0.8 if arm == "f" else -0.6) * slump, 0.35)
        if t > 1.9:
            k = max(0.01, 1.0 - ease_in((t - 1.9) / 1.1))
            p.s("body", 1.0 + 0.2 * (1.0 - k), k)
        return p

    glow = {"blue_glow": {"attachment": [(0.0, None), (0.1, "blue_glow"), (shot_times[0] + 0.05, None)]},
            "red_glow": {"attachment": [(0.0, None), (0.1, "red_glow"), (shot_times[1] + 0.05, None)]}}
    throat = {"throat_glow": {"attachment": [(0.0, None), (0.05, "throat_glow"), (3.0, None)],
                              "color": [(0.0, "ffffff60"), (0.9, "ffffffff"), (1.0, "ffffffff"),
                                        (3.0, "ffffffc0")]}}
    land = {"dust": {"attachment": [(0.0, None), (0.95, "dust"), (1.2, None)]}}
    rise_dust = {"dust": {"attachment": [(0.0, "dust"), (1.1, None)]}}
    pound_dust = {"dust": {"attachment": [(0.0, None), (0.7, "dust"), (0.85, None), (1.2, "dust"), (1.35, None),
                                          (1.7, "dust"), (1.9, None)]}}
    anim("Idle", 1.4, idle)
    anim("Run", 0.7, run)
    anim("Spawn", 2.4, spawn, events=[(0.05, "Effect2Spawn"), (2.2, "Effect2Hide")], extra=(0.15, 1.0, 1.05, 1.3),
         slot_keys=rise_dust)
    anim("Attack1", 2.3, lasers, extra=(0.35,) + shot_times + tuple(s + 0.25 for s in shot_times), slot_keys=glow)
    anim("Attack2", 2.6, pound, extra=tuple(s for s, _ in slams) + tuple(s - 0.2 for s, _ in slams) +
         tuple(s + 0.1 for s, _ in slams), slot_keys=pound_dust)
    anim("Attack3", 3.6, beam, events=[(0.05, "EffectSpawn"), (3.0, "EffectHide")], extra=(0.8, 0.95, 1.05, 3.1),
         slot_keys=throat)
    anim("Jump", 1.3, jump, extra=(0.25, 0.32, 0.62, 0.95, 1.0), slot_keys=land)
    anim("Die", 3.0, die, extra=(0.95, 1.1, 1.2, 1.9))
    return rig, True


def lerp2(a, b, u):
    return (a[0] + (b[0] - a[0]) * u, a[1] + (b[1] - a[1]) * u)


def _cannon(body, light):
    # A barrel along +x from its mount, with a heavy breech.
    return poly([(-0.35, -0.26), (0.2, -0.3), (MUZZLE, -0.17), (MUZZLE, 0.17), (0.2, 0.3), (-0.35, 0.26),
                 (-0.5, 0.0)], body)


def _ring(fill):
    return box(0.16, 0.44, fill, x=MUZZLE - 0.2, r=0.05, ow=0.02)


def _glow(fill):
    return circle(0.55, fill + "e0", x=MUZZLE + 0.05, ow=0.03)


def _throat():
    return ellipse(1.5, 0.95, P.E_TOXIC_LIGHT + "f0", x=-0.35, y=0.25, outline=P.E_TOXIC, ow=0.05)


def _teeth(x0, x1, base_y, tip_y, n, fill):
    pts = [(x0, base_y)]
    step = (x1 - x0) / n
    for i in range(n):
        pts.append((x0 + step * (i + 0.5), tip_y))
        pts.append((x0 + step * (i + 1), base_y))
    return poly(pts, fill, ow=0.02)


def _fist(fill):
    # A big knuckled mitt, knuckles forward.
    return poly([(-0.36, 0.1), (-0.3, 0.3), (0.3, 0.32), (0.42, 0.05), (0.38, -0.3), (0.1, -0.4), (-0.3, -0.32),
                 (-0.42, -0.1)], fill)


def _near(a):
    while a > 180:
        a -= 360
    while a <= -180:
        a += 360
    return a


BUILDERS = {
    "Vevedor": vevedor,
}
