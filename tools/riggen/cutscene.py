"""The opening cut scene's rig and the hero's speech bubble.

`CutScene` tells the first minute of the game in one animation, "CutScene/CutScene": the hero
and his friend the scout (the ally the level's cage holds, in the ally's own skin) run in;
the friend turns to cheer; a train spider's leg
stabs down out of the dark and carries the friend off; the hero fires after it; a crowd of
glowing eyes opens in the dark and the hero jumps back; then he settles into his idle stance,
where the real hero takes over. The two people are the hero's own humanoid template copied in
under the prefixes `hero_` and `friend_`, dressed in the play skins (the hero exactly as the
game first dresses him: `Skin/CameraGunner` with `Gun/AK`), and posed with the template's own
poses, so the hand-over to the play rig is seamless. The rig's origin is where the hero stands
at the end (the level's start point).

Events the game answers (times in seconds): `Catch` when the claw closes on the friend, `Shot`
for each of the hero's bursts, `Scare` when the eyes open, `Idle` when the hero settles (the
hand-over). The animation's end ends the scene.

`ChatBox` is the hero's speech bubble: "Start" pops it in, "Idle" bobs it while the line is
typed, "End" shrinks it away. Its tail points down-left at the speaker's head.
"""

import math

import characters
import guns
import humanoid
import palette as P
from rigkit import (Pose, Rig, Track, box, build_animation, circle, ease_in, ease_out, ease_out_back, ellipse,
                    linear, poly, smooth, star_points, stroke, two_bone_ik, wave)

# Story beats, in seconds.
T_FRIEND_STOP = 1.05
T_HERO_STOP = 0.9
T_TURN = 1.15
T_STRIKE = 2.15
T_CATCH = 2.35
T_LIFT = 2.6
T_GONE = 3.55
T_SHOTS = (2.75, 3.05, 3.35, 3.65)
T_SCARE = 4.0
T_IDLE = 4.9
DURATION = 6.0

FRIEND_X = 2.3
HERO_FROM = -4.6
FRIEND_FROM = -2.6
SETUP_GUN = guns.GUNS[0]
BLEND = 0.14

# The spider's leg hangs from an anchor far above the frame; the claw reaches the friend.
LEG_ANCHOR = (9.8, 5.6)
LEG_L1, LEG_L2 = 4.6, 4.4
CLAW_HIDDEN = (10.5, 7.5)
CLAW_GRAB = (FRIEND_X + 0.62, 0.78)
CLAW_GONE = (10.8, 6.2)
LEG_METAL = P.E_METAL
LEG_DARK = P.E_PLUM_DARK
LEG_TRIM = P.E_MAGENTA

# Steam puffs: (x, y, diameter), back to front.
PUFFS = [(8.6, 2.4, 2.6), (6.9, 2.0, 2.2), (9.4, 0.9, 2.8), (7.6, 0.7, 2.4), (5.9, 0.9, 1.9), (8.3, 1.5, 2.2),
         (6.6, 2.9, 1.6), (9.9, 2.6, 2.0), (5.2, 1.8, 1.4)]

# Eyes in the dark: (x, y, size, colour, delay after the scare).
EYES = [(5.6, 0.55, 1.0, P.E_EYE, 0.0), (7.0, 1.45, 1.25, P.E_EYE_RED, 0.12), (8.2, 0.4, 0.9, P.E_EYE, 0.22),
        (6.4, 2.2, 0.8, P.E_EYE_RED, 0.3), (8.9, 1.7, 1.1, P.E_EYE, 0.38)]


def _gun(name):
    return next(g for g in guns.GUNS if g.name == name)


def _character(name):
    return next(make for n, make in characters.CHARACTERS if n == name)


class Figure:
    """One humanoid copied into the scene's rig under a prefix, with the template's resolver so
    poses keep the hands on the gun and the feet on the ground."""

    def __init__(self, rig, prefix, gun_name, dress, x):
        self.prefix = prefix
        self.gun = _gun(gun_name)
        tmp = Rig(prefix + "template")
        humanoid.build_skeleton(tmp, SETUP_GUN)
        humanoid.default_skin(tmp)
        skins = {"default": tmp.skins.get("default", {})}
        gun_skin = {}
        for slot, atts in self.gun.parts.items():
            gun_skin.setdefault(slot, {}).update(atts)
        body_skin = dress()
        for b in tmp.bones:
            parent = prefix + b.parent if b.parent else "root"
            rig.bone(prefix + b.name, parent, b.x + (x if b.parent is None else 0.0), b.y, b.rotation, b.length,
                     b.sx, b.sy)
        self.bones = [prefix + b.name for b in tmp.bones]
        merged = {}
        for slot, atts in skins["default"].items():
            merged.setdefault(slot, {}).update(atts)
        for slot, atts in gun_skin.items():
            merged.setdefault(slot, {}).update(atts)
        for slot, shape in body_skin.items():
            merged.setdefault(slot, {})[slot] = shape
        for s in tmp.slots:
            att = s.get("attachment")
            # A slot whose setup part this outfit lacks (a fuel tank) starts empty.
            rig.slot(prefix + s["name"], prefix + s["bone"], att if att in merged.get(s["name"], {}) else None)
        for slot, atts in merged.items():
            for att, shape in atts.items():
                rig.attach("default", prefix + slot, att, shape)
        self.resolver = humanoid.Resolver(tmp, self.gun, SETUP_GUN)

    def apply(self, pose, hero_pose):
        """Resolves a template pose and adds it to the scene's pose under the prefix."""
        hp = self.resolver.resolve(hero_pose)
        for b, v in hp.rot.items():
            pose.r(self.prefix + b, v)
        for b, (x, y) in hp.pos.items():
            pose.p(self.prefix + b, x, y)
        for b, (sx, sy) in hp.scale.items():
            pose.s(self.prefix + b, sx, sy)


class Clips:
    """Which template pose a figure holds when: (start, function of local time, period or None),
    cross-fading over BLEND seconds at each change."""

    def __init__(self, *segments):
        self.segments = segments

    def _at(self, i, t):
        start, fn, period = self.segments[i]
        local = t - start
        if period:
            local %= period
        return fn(local)

    def __call__(self, t):
        i = 0
        while i + 1 < len(self.segments) and self.segments[i + 1][0] <= t:
            i += 1
        pose = self._at(i, t)
        start = self.segments[i][0]
        if i > 0 and t - start < BLEND:
            pose = humanoid.mix_poses(self._at(i - 1, t), pose, smooth((t - start) / BLEND))
        return pose


def _attack(gun):
    return lambda t: humanoid.attack_pose(min(t, gun.attack.duration), gun, True)


def _startled(t):
    """Jumps back a step with the gun up, then comes down ready."""
    p = humanoid.idle_pose(0.0)
    hop = Track((0.0, 0.0), (0.06, 0.0, ease_out), (0.22, 0.22, ease_in), (0.42, 0.0))(t)
    crouch = Track((0.0, 0.0), (0.4, 0.0), (0.5, 1.0), (0.8, 0.0))(t)
    p.p("body", -0.35 * smooth(t / 0.42), hop)
    p.p("hip", 0.0, -0.09 * crouch)
    p.r("torso", -7.0 * Track((0.0, 0.0), (0.12, 1.0), (0.7, 0.3))(t))
    p.r("head", 10.0 * Track((0.0, 0.0), (0.1, 1.0), (0.8, 0.2))(t))
    p.gun = [-0.05, 0.05, 24.0 * Track((0.0, 0.0), (0.12, 1.0, ease_out_back), (0.8, 0.3))(t)]
    air = min(1.0, hop / 0.1)
    p.feet["front"] = (humanoid.BODY.stand_front * 1.3, humanoid.BODY.ankle + 0.06 * air, -12 * air)
    p.feet["back"] = (humanoid.BODY.stand_back * 1.3, humanoid.BODY.ankle + 0.08 * air, -20 * air)
    return p


def _flinch(t):
    """The claw strikes beside him: he ducks and turns his shoulder."""
    p = humanoid.idle_pose(0.0)
    k = Track((0.0, 0.0), (0.08, 1.0, ease_out), (0.4, 0.5))(t)
    p.p("hip", -0.04 * k, -0.08 * k)
    p.r("torso", -9.0 * k)
    p.r("head", -8.0 * k)
    p.gun = [-0.04 * k, 0.02 * k, 10.0 * k]
    humanoid.stand(p, 1.35)
    return p


def _carried(t):
    """Held by the waist: legs kick, arms flail, the gun waved overhead."""
    p = humanoid.HeroPose()
    p.feet["front"] = None
    p.feet["back"] = None
    p.r("leg_front_upper", 25.0 * wave(t, 0.34))
    p.r("leg_front_lower", -30.0 - 20.0 * wave(t, 0.34, 0.2))
    p.r("leg_back_upper", -22.0 * wave(t, 0.34))
    p.r("leg_back_lower", -25.0 - 20.0 * wave(t, 0.34, 0.7))
    p.r("torso", 10.0 * wave(t, 0.5))
    p.r("head", 12.0 + 10.0 * wave(t, 0.5, 0.3))
    p.gun = [0.02, 0.22, 70.0 + 25.0 * wave(t, 0.28)]
    p.hand("back", [(1.0, "torso", (0.02 + 0.12 * wave(t, 0.3, 0.5), 0.78 + 0.05 * wave(t, 0.3)))])
    return p


def _cheer(t):
    return humanoid.win_pose(min(t, 1.2))


def _claw_tip(t):
    if t < T_STRIKE:
        return CLAW_HIDDEN
    if t < T_CATCH:
        u = ease_in((t - T_STRIKE) / (T_CATCH - T_STRIKE))
        return (CLAW_HIDDEN[0] + (CLAW_GRAB[0] - CLAW_HIDDEN[0]) * u, CLAW_HIDDEN[1] + (CLAW_GRAB[1] - CLAW_HIDDEN[1]) * u)
    if t < T_LIFT:
        # The grab shudders as it takes the weight.
        j = 0.05 * math.sin((t - T_CATCH) * 60) * (1 - (t - T_CATCH) / (T_LIFT - T_CATCH))
        return (CLAW_GRAB[0] + j, CLAW_GRAB[1] - 0.1 * smooth((t - T_CATCH) / 0.1) + 0.1 * smooth((t - T_CATCH - 0.1) / 0.15))
    u = ease_in(min(1.0, (t - T_LIFT) / (T_GONE - T_LIFT)))
    return (CLAW_GRAB[0] + (CLAW_GONE[0] - CLAW_GRAB[0]) * u, CLAW_GRAB[1] + (CLAW_GONE[1] - CLAW_GRAB[1]) * u)


def _leg_shapes():
    upper = poly([(-0.26, 0.25), (0.26, 0.25), (0.2, -LEG_L1 - 0.12), (-0.2, -LEG_L1 - 0.12)], LEG_METAL, ow=0.04)
    upper_trim = box(0.16, LEG_L1 * 0.6, LEG_TRIM, y=-LEG_L1 * 0.45, r=0.06, ow=0.03)
    knee = circle(0.62, LEG_DARK, ow=0.04)
    bolt = circle(0.22, P.GOLD, ow=0.03)
    lower = poly([(-0.22, 0.1), (0.22, 0.1), (0.15, -LEG_L2 * 0.75), (0.05, -LEG_L2 + 0.05), (-0.12, -LEG_L2 * 0.78)],
                 LEG_DARK, ow=0.04)
    lower_trim = poly([(-0.06, -0.3), (0.08, -0.3), (0.05, -LEG_L2 * 0.7), (-0.03, -LEG_L2 * 0.7)], LEG_TRIM, ow=0)
    wrist = circle(0.42, LEG_METAL, ow=0.04)
    pincer = poly([(0.0, 0.08), (0.16, 0.02), (0.34, -0.25), (0.36, -0.62), (0.22, -0.78), (0.24, -0.52),
                   (0.12, -0.26), (-0.04, -0.1)], P.E_METAL_LIGHT, ow=0.035)
    return upper, upper_trim, knee, bolt, lower, lower_trim, wrist, pincer


def _eye_shape(size, colour, right):
    w, h = 0.56 * size, 0.3 * size
    slant = -1 if right else 1
    pts = [(-w / 2, -h * 0.2 * slant), (0.0, h / 2 + h * 0.25 * slant), (w / 2, h * 0.2 * slant), (0.0, -h / 2)]
    return poly(pts, colour, ow=0.02)


def cut_scene():
    rig = Rig("CutScene")
    rig.bone("root")

    # The spider's steam rolls in from the right, and the eyes glow in it.
    for i, (x, y, d) in enumerate(PUFFS):
        b = "puff%d" % i
        rig.bone(b, "root", x=x, y=y)
        rig.slot(b, b, b, color="ffffff00")
        shade = P.CHARCOAL if i % 2 == 0 else P.E_PLUM_DARK
        rig.attach("default", b, b, circle(d, shade, ow=0.03))
    for i, (x, y, size, colour, _) in enumerate(EYES):
        b = "eyes%d" % i
        rig.bone(b, "root", x=x, y=y)
        for side, dx in (("l", -0.36 * size), ("r", 0.36 * size)):
            # Each eye glows through the steam: a soft halo, the lit eye, a dark slit.
            for part, shape in (("glow", ellipse(0.95 * size, 0.6 * size, colour + "50", ow=0)),
                                ("", _eye_shape(size, colour, side == "r")),
                                ("slit", ellipse(0.07 * size, 0.22 * size, P.BLACK, ow=0))):
                s = "%s_%s%s" % (b, side, "_" + part if part else "")
                rig.slot(s, b, s, color="ffffff00")
                shape["x"] = dx
                rig.attach("default", s, s, shape)

    friend = Figure(rig, "friend_", "Bizon", characters.ally_scout, FRIEND_X)
    hero = Figure(rig, "hero_", "AK", _character("CameraGunner"), 0.0)

    # The hero's alarm over his head and his bursts' streaks towards the leg.
    rig.bone("alert", "hero_head", x=0.05, y=0.78)
    for s, shape in (("alert_burst", poly(star_points(0, 0, 0.34, 0.22, 9), P.YELLOW, ow=0.03)),
                     ("alert_bar", poly([(-0.05, 0.2), (0.06, 0.2), (0.03, -0.05), (-0.03, -0.05)], P.RED, ow=0.025)),
                     ("alert_dot", circle(0.08, P.RED, y=-0.14, ow=0.025))):
        rig.slot(s, "alert", None)
        rig.attach("default", s, s, shape)
    rig.bone("tracer", "hero_muzzle")
    rig.slot("tracer", "tracer", None)
    rig.attach("default", "tracer", "tracer", stroke([(0.3, 0.0), (5.2, 0.0)], 0.05, P.MUZZLE_CORE + "d0", ow=0))

    # The spider's leg, in front of everyone.
    upper, upper_trim, knee, bolt, lower, lower_trim, wrist, pincer = _leg_shapes()
    rig.bone("leg_anchor", "root", x=LEG_ANCHOR[0], y=LEG_ANCHOR[1])
    rig.bone("leg_upper", "leg_anchor", length=LEG_L1)
    rig.bone("leg_lower", "leg_upper", y=-LEG_L1, length=LEG_L2)
    rig.bone("claw", "leg_lower", y=-LEG_L2)
    rig.bone("pincer_a", "claw", x=-0.08, rotation=0.0)
    rig.bone("pincer_b", "claw", x=0.08, rotation=0.0, sx=-1.0)
    rig.bone("sparks", "leg_lower", y=-LEG_L2 * 0.55)
    for s, b, shape in (("leg_upper", "leg_upper", upper), ("leg_upper_trim", "leg_upper", upper_trim),
                        ("leg_lower", "leg_lower", lower), ("leg_lower_trim", "leg_lower", lower_trim),
                        ("leg_knee", "leg_lower", knee), ("leg_bolt", "leg_lower", bolt),
                        ("pincer_a", "pincer_a", pincer), ("pincer_b", "pincer_b", pincer),
                        ("wrist", "claw", wrist)):
        rig.slot(s, b, s)
        rig.attach("default", s, s, shape)
    rig.slot("sparks", "sparks", None)
    rig.attach("default", "sparks", "sparks", poly(star_points(0, 0, 0.42, 0.14, 8, 10), P.MUZZLE, ow=0.02))

    for name in ("Catch", "Shot", "Scare", "Idle"):
        rig.event(name)

    order = [b.name for b in rig.bones]
    hero_clips = Clips((0.0, lambda t: humanoid.run_pose((t * 0.75) % 0.44, 0.44), None),
                       (T_HERO_STOP, humanoid.idle_pose, 1.2),
                       (T_CATCH - 0.05, _flinch, None),
                       (T_SHOTS[0] - 0.1, lambda t: humanoid.idle_pose(0.0), None),
                       (T_SHOTS[0], _attack(hero.gun), 0.3),
                       (T_SHOTS[-1] + 0.3, humanoid.idle_pose, 1.2),
                       (T_SCARE, _startled, None),
                       (T_IDLE - 0.1, humanoid.idle_pose, 1.2))
    friend_clips = Clips((0.0, lambda t: humanoid.run_pose((t * 0.75) % 0.44, 0.44), None),
                         (T_FRIEND_STOP, humanoid.idle_pose, 1.2),
                         (T_TURN + 0.05, _cheer, None),
                         (T_CATCH, _carried, None))

    def hero_x(t):
        return Track((0.0, HERO_FROM, linear), (T_HERO_STOP, 0.0))(t)

    def friend_x(t):
        return Track((0.0, FRIEND_FROM - FRIEND_X, linear), (T_FRIEND_STOP, 0.0))(t)

    def pose_at(t):
        p = Pose()
        hp = hero_clips(t)
        # Aiming up after the leg: the whole upper body leans into it, the arms stay on the gun.
        aim = Track((0.0, 0.0), (T_SHOTS[0] - 0.12, 0.0), (T_SHOTS[0], 1.0), (T_SHOTS[-1] + 0.25, 1.0),
                    (T_SHOTS[-1] + 0.45, 0.0))(t)
        hp.r("torso", 30.0 * aim)
        hp.r("head", 8.0 * aim)
        hero.apply(p, hp)
        p.p("hero_root", hero_x(t), 0.0)

        fp = friend_clips(t)
        friend.apply(p, fp)
        if t < T_CATCH:
            p.p("friend_root", friend_x(t), 0.0)
            # Turns back to face the hero to cheer him on.
            turn = Track((0.0, 1.0), (T_TURN, 1.0, smooth), (T_TURN + 0.1, -1.0))(t)
            p.s("friend_root", turn, 1.0)
        else:
            tip = _claw_tip(t)
            # Held at the waist: the hips hang from the claw.
            p.p("friend_root", tip[0] - CLAW_GRAB[0], tip[1] - CLAW_GRAB[1])
            p.s("friend_root", -1.0, 1.0)
            p.r("friend_root", 12.0 * wave(t, 0.6))

        tip = _claw_tip(t)
        ru, rl = two_bone_ik((0.0, 0.0), (tip[0] - LEG_ANCHOR[0], tip[1] - LEG_ANCHOR[1]), LEG_L1, LEG_L2, -1)
        p.r("leg_upper", ru)
        p.r("leg_lower", rl)
        # The claw keeps its jaws pointing back at the friend whatever the leg does.
        p.r("claw", -90.0 - (ru + rl))
        closed = Track((0.0, 0.0), (T_CATCH - 0.04, 0.0, ease_out), (T_CATCH + 0.04, 1.0))(t)
        p.r("pincer_a", -38.0 + 34.0 * closed)
        p.r("pincer_b", 38.0 - 34.0 * closed)

        pop = Track((0.0, 0.01), (T_SCARE, 0.01, ease_out_back), (T_SCARE + 0.16, 1.0), (T_IDLE - 0.15, 1.0, ease_in),
                    (T_IDLE, 0.01))(t)
        p.s("alert", pop, pop)
        for i, (_, _, d) in enumerate(PUFFS):
            # Billows: each puff swells as it rolls in and keeps breathing.
            come = T_STRIKE - 0.45 + 0.06 * i
            grow = 0.55 + 0.45 * smooth((t - come) / 0.8) + 0.05 * wave(t, 1.6 + 0.1 * i, i * 0.17)
            p.s("puff%d" % i, grow, grow)
            p.p("puff%d" % i, -0.5 * smooth((t - come) / 2.5) + 0.08 * wave(t, 2.3, i * 0.3), 0.05 * wave(t, 1.9, i * 0.23))
        for i, (_, _, _, _, delay) in enumerate(EYES):
            start = T_SCARE + delay
            # The eyes open, blink once, and narrow as they sink back into the dark.
            open_ = Track((0.0, 0.01), (start, 0.01, ease_out), (start + 0.12, 1.0), (start + 0.7, 1.0, ease_in),
                          (start + 0.78, 0.1, ease_out), (start + 0.88, 1.0), (DURATION - 0.6, 1.0, ease_in),
                          (DURATION, 0.3))(t)
            p.s("eyes%d" % i, 1.0, open_)
            p.p("eyes%d" % i, 0.03 * wave(t, 1.7, i * 0.21), 0.02 * wave(t, 1.3, i * 0.37))
        return p

    extra = [T_CATCH - 0.04, T_CATCH, T_CATCH + 0.04, T_SCARE, T_SCARE + 0.16] + list(T_SHOTS) + \
        [s + 0.035 for s in T_SHOTS]

    def vis(name, times, on_for):
        keys = [(0.0, None)]
        for s in times:
            keys.append((round(s, 4), name))
            keys.append((round(s + on_for, 4), None))
        return {"attachment": keys}

    slots = {
        "hero_muzzle": vis("flash", T_SHOTS, 0.06),
        "hero_muzzle_b": vis("flash", T_SHOTS, 0.06),
        "tracer": vis("tracer", T_SHOTS, 0.05),
        # The friend's shadow stays on the ground when he is lifted off it.
        "friend_shadow": {"attachment": [(0.0, "shadow"), (T_CATCH + 0.12, None)]},
        "sparks": vis("sparks", [s + 0.06 for s in T_SHOTS], 0.07),
        "alert_burst": {"attachment": [(0.0, None), (T_SCARE, "alert_burst"), (T_IDLE, None)]},
        "alert_bar": {"attachment": [(0.0, None), (T_SCARE, "alert_bar"), (T_IDLE, None)]},
        "alert_dot": {"attachment": [(0.0, None), (T_SCARE, "alert_dot"), (T_IDLE, None)]},
    }
    for i in range(len(PUFFS)):
        come = T_STRIKE - 0.45 + 0.06 * i
        slots["puff%d" % i] = {"color": [(0.0, "ffffff00"), (come, "ffffff00"), (come + 0.35, "ffffffd0"),
                                         (T_SCARE, "ffffffff"), (T_IDLE + 0.3, "ffffffff"), (DURATION, "ffffff00")]}
    for i, (_, _, _, _, delay) in enumerate(EYES):
        for side in ("l", "r", "l_glow", "r_glow", "l_slit", "r_slit"):
            slots["eyes%d_%s" % (i, side)] = {"color": [(0.0, "ffffff00"), (T_SCARE + delay, "ffffff00"),
                                                         (T_SCARE + delay + 0.05, "ffffffff"),
                                                         (DURATION - 0.5, "ffffffff"), (DURATION, "ffffff00")]}
    events = [(T_CATCH, "Catch", None), (T_SCARE, "Scare", None), (T_IDLE, "Idle", None)] + \
        [(s, "Shot", None) for s in T_SHOTS]
    rig.add_animation("CutScene/CutScene", build_animation(DURATION, pose_at, order, extra, slots, events))
    return rig, False


def chat_box():
    """A round white bubble with a tail down-left to the speaker's head."""
    rig = Rig("ChatBox")
    rig.bone("root")
    rig.bone("bubble", "root")
    rig.slot("tail", "bubble", "tail")
    rig.slot("bubble", "bubble", "bubble")
    rig.slot("shine", "bubble", "shine")
    w, h = 3.2, 1.0
    rig.attach("default", "bubble", "bubble", box(w, h, P.WHITE, x=w / 2 - 0.35, y=h / 2 + 0.3, r=0.42, ow=0.05))
    rig.attach("default", "tail", "tail", poly([(-0.05, 0.45), (0.42, 0.36), (-0.32, -0.08)], P.WHITE, ow=0.05))
    rig.attach("default", "shine", "shine", box(w - 0.9, 0.09, P.PAPER, x=w / 2 - 0.35, y=h + 0.12, r=0.04, ow=0))
    order = ["root", "bubble"]

    def scaled(sx, sy, dy=0.0):
        p = Pose()
        p.s("bubble", max(0.01, sx), max(0.01, sy))
        p.p("bubble", 0.0, dy)
        return p

    start_d, idle_d, end_d = 0.28, 1.4, 0.2
    rig.add_animation("Start", build_animation(
        start_d, lambda t: scaled(ease_out_back(t / start_d, 2.4), ease_out_back(min(1.0, t / (start_d * 0.8)), 2.0)),
        order))
    rig.add_animation("Idle", build_animation(
        idle_d, lambda t: scaled(1.0 + 0.015 * wave(t, idle_d), 1.0 - 0.015 * wave(t, idle_d), 0.03 * wave(t, idle_d, 0.25)),
        order, fps=10))
    rig.add_animation("End", build_animation(
        end_d, lambda t: scaled(1.0 - ease_in(t / end_d), 1.0 - ease_in(t / end_d)), order))
    return rig, False


BUILDERS = {
    "CutScene": cut_scene,
    "ChatBox": chat_box,
}
