"""The humanoid template: the hero's skeleton, its slots and its animations.

One skeleton serves every character and gun: characters are skins ("Skin/<CharacterType>"),
guns are skins ("Gun/<GunType>") plus a hold profile, and every gun gets the same family of
animations under its own prefix ("AK/Run", "AWP/Run", ...). The animations are written once
here as functions of time; the gun's profile (where it is held, how it kicks, which events its
attack carries) is the only thing that changes between families. Arms reach the gun through
two-bone IK and feet are planted through IK, so poses stay glued whatever the gun.
"""

import math

import palette as P
from rigkit import (Pose, Track, Xf, build_animation, circle, ease_in, ease_out, ease_out_back, lerp,
                    linear, smooth, two_bone_ik, wave)


class Body:
    """Proportions of the hero: a compact, big-headed figure about 1.6 units tall."""

    hip_y = 0.50
    leg_u = 0.22
    leg_l = 0.22
    ankle = 0.065
    hip_front_x = 0.05
    hip_back_x = -0.05
    torso_y = 0.02
    neck_y = 0.40
    shoulder_front = (-0.03, 0.33)
    shoulder_back = (0.07, 0.35)
    arm_u = 0.2
    arm_l = 0.19
    stand_front = 0.1  # ankle x of a relaxed stance
    stand_back = -0.1


BODY = Body()

# Bones in parent-first order.
BONES = [
    "root", "body", "hip", "torso", "head", "back",
    "arm_back_upper", "arm_back_lower", "hand_back",
    "gun", "gun_slide", "muzzle", "scope",
    "launcher", "launcher_muzzle",
    "arm_front_upper", "arm_front_lower", "hand_front",
    "leg_back_upper", "leg_back_lower", "foot_back",
    "leg_front_upper", "leg_front_lower", "foot_front",
    "camera", "laser_target",
]

# Slots in draw order, with their bones; the setup attachment has the slot's name.
SLOTS = [
    ("shadow", "root"),
    ("back", "back"),
    ("gun_tank", "back"),
    ("arm_back_upper", "arm_back_upper"), ("arm_back_lower", "arm_back_lower"), ("hand_back", "hand_back"),
    ("leg_back_upper", "leg_back_upper"), ("leg_back_lower", "leg_back_lower"), ("foot_back", "foot_back"),
    ("gun_back", "gun"),
    ("torso", "torso"), ("torso_a", "torso"), ("torso_b", "torso"),
    ("leg_front_upper", "leg_front_upper"), ("leg_front_lower", "leg_front_lower"), ("foot_front", "foot_front"),
    ("head_back", "head"), ("head", "head"),
    ("face_a", "head"), ("face_b", "head"), ("face_c", "head"), ("face_d", "head"), ("face_e", "head"),
    ("head_front", "head"), ("head_top", "head"),
    ("launcher", "launcher"), ("launcher_b", "launcher"),
    ("gun", "gun"), ("gun_a", "gun"), ("gun_b", "gun"), ("gun_slide", "gun_slide"),
    ("gun_c", "gun"),
    ("arm_front_upper", "arm_front_upper"), ("arm_front_lower", "arm_front_lower"), ("hand_front", "hand_front"),
    ("muzzle", "muzzle"), ("muzzle_b", "muzzle"),
    ("launcher_flash", "launcher_muzzle"),
]

# Slots whose attachment only animations show.
GUN_SLOTS = ["gun_tank", "gun_back", "gun", "gun_a", "gun_b", "gun_slide", "gun_c"]
HIDDEN_SLOTS = {"muzzle", "muzzle_b", "launcher", "launcher_b", "launcher_flash"}

ARMS = {
    "front": ("arm_front_upper", "arm_front_lower", "hand_front", BODY.shoulder_front),
    "back": ("arm_back_upper", "arm_back_lower", "hand_back", BODY.shoulder_back),
}
LEGS = {
    "front": ("leg_front_upper", "leg_front_lower", "foot_front", BODY.hip_front_x),
    "back": ("leg_back_upper", "leg_back_lower", "foot_back", BODY.hip_back_x),
}

LAUNCHER_POS = (0.04, 0.26)
LAUNCHER_GRIP = (0.09, -0.16)  # pistol grip under the tube
LAUNCHER_FORE = (0.34, -0.1)


class HeroPose(Pose):
    """A Pose plus what the template resolves: the gun's offset from its hold, hand targets
    (weighted mixes of points on the gun, the slide, the launcher or the torso) and ankle
    targets in body space (None leaves the leg to explicit rotations)."""

    def __init__(self):
        super().__init__()
        self.gun = [0.0, 0.0, 0.0]
        self.slide = 0.0
        self.hands = {"front": [(1.0, "grip", None)], "back": [(1.0, "fore", None)]}
        self.feet = {"front": (BODY.stand_front, BODY.ankle, 0.0), "back": (BODY.stand_back, BODY.ankle, 0.0)}

    def hand(self, arm, targets):
        self.hands[arm] = targets


def mix_poses(a, b, u):
    """a blended towards b by u (targets and offsets alike)."""
    out = HeroPose()
    for attr in ("rot",):
        for k in set(a.rot) | set(b.rot):
            out.rot[k] = lerp(a.rot.get(k, 0.0), b.rot.get(k, 0.0), u)
    for k in set(a.pos) | set(b.pos):
        pa, pb = a.pos.get(k, (0.0, 0.0)), b.pos.get(k, (0.0, 0.0))
        out.pos[k] = (lerp(pa[0], pb[0], u), lerp(pa[1], pb[1], u))
    for k in set(a.scale) | set(b.scale):
        sa, sb = a.scale.get(k, (1.0, 1.0)), b.scale.get(k, (1.0, 1.0))
        out.scale[k] = (lerp(sa[0], sb[0], u), lerp(sa[1], sb[1], u))
    out.gun = [lerp(x, y, u) for x, y in zip(a.gun, b.gun)]
    out.slide = lerp(a.slide, b.slide, u)
    for arm in ("front", "back"):
        out.hands[arm] = [(w * (1 - u), k, p) for w, k, p in a.hands[arm]] + [(w * u, k, p) for w, k, p in b.hands[arm]]
    for leg in ("front", "back"):
        fa, fb = a.feet[leg], b.feet[leg]
        out.feet[leg] = None if fa is None or fb is None else tuple(lerp(x, y, u) for x, y in zip(fa, fb))
    return out


# ---------------------------------------------------------------------------------------------
# Skeleton.


def build_skeleton(rig, setup_gun):
    """Bones and slots; the setup pose holds `setup_gun`'s profile."""
    b = BODY
    rig.bone("root")
    rig.bone("body", "root")
    rig.bone("hip", "body", y=b.hip_y)
    rig.bone("torso", "hip", y=b.torso_y, length=b.neck_y)
    rig.bone("head", "torso", x=0.02, y=b.neck_y, length=0.5)
    rig.bone("back", "torso", x=-0.17, y=0.22)
    gx, gy, gr = setup_gun.hold
    arm_setup = {}
    gun_xf = Xf.trs(gx, gy, gr)
    for arm, (up, low, hand, sh) in ARMS.items():
        target = gun_xf.apply(setup_gun.grip if arm == "front" else setup_gun.fore)
        arm_setup[arm] = two_bone_ik(sh, target, b.arm_u, b.arm_l, -1)
    up, low, hand, sh = ARMS["back"]
    rig.bone(up, "torso", x=sh[0], y=sh[1], rotation=arm_setup["back"][0], length=b.arm_u)
    rig.bone(low, up, y=-b.arm_u, rotation=arm_setup["back"][1], length=b.arm_l)
    rig.bone(hand, low, y=-b.arm_l)
    rig.bone("gun", "torso", x=gx, y=gy, rotation=gr)
    rig.bone("gun_slide", "gun")
    rig.bone("muzzle", "gun", x=setup_gun.muzzle[0], y=setup_gun.muzzle[1])
    rig.bone("scope", "gun", x=setup_gun.scope[0], y=setup_gun.scope[1])
    rig.bone("launcher", "torso", x=LAUNCHER_POS[0], y=LAUNCHER_POS[1])
    rig.bone("launcher_muzzle", "launcher", x=0.75, y=0.0)
    up, low, hand, sh = ARMS["front"]
    rig.bone(up, "torso", x=sh[0], y=sh[1], rotation=arm_setup["front"][0], length=b.arm_u)
    rig.bone(low, up, y=-b.arm_u, rotation=arm_setup["front"][1], length=b.arm_l)
    rig.bone(hand, low, y=-b.arm_l)
    for leg in ("back", "front"):
        up, low, foot, hx = LEGS[leg]
        rig.bone(up, "hip", x=hx, length=b.leg_u)
        rig.bone(low, up, y=-b.leg_u, length=b.leg_l)
        rig.bone(foot, low, y=-b.leg_l)
    # Anchors for the game: the camera follows `camera`; the laser gun pulls `laser_target`.
    rig.bone("camera", "root", x=0.6, y=1.0)
    rig.bone("laser_target", "root", x=4.0, y=0.85)
    assert [x.name for x in rig.bones] == BONES
    for name, bone in SLOTS:
        rig.slot(name, bone, None if name in HIDDEN_SLOTS else name)


def default_skin(rig):
    """Parts every hero shares: the ground shadow and the skill rocket's shoulder launcher."""
    from rigkit import box, poly, star_points
    rig.attach("default", "shadow", "shadow", {"type": "ellipse", "width": 0.8, "height": 0.16, "y": 0.0,
                                               "fill": P.SHADOW, "outlineWidth": 0})
    k = 1.25
    launcher = poly([(x * k, y * k) for x, y in [
        (-0.34, 0.1), (-0.28, 0.075), (0.36, 0.075), (0.36, 0.09), (0.46, 0.09), (0.6, 0.0), (0.46, -0.09),
        (0.36, -0.09), (0.36, -0.075), (0.14, -0.075), (0.1, -0.17), (0.04, -0.17), (0.06, -0.075),
        (-0.28, -0.075), (-0.34, -0.1)]], P.ORANGE)
    rig.attach("default", "launcher", "launcher", launcher)
    tip = poly([(x * k, y * k) for x, y in [(0.36, 0.09), (0.46, 0.09), (0.6, 0.0), (0.46, -0.09), (0.36, -0.09)]],
               P.RED)
    rig.attach("default", "launcher_b", "launcher_b", tip)
    pts = [(x * 1.5 + 0.12, y) for x, y in star_points(0, 0, 0.16, 0.07, 7, 0)]
    rig.attach("default", "launcher_flash", "flash", poly(pts, P.MUZZLE))


# ---------------------------------------------------------------------------------------------
# Resolving a pose: gun placement, arm IK to the gun, leg IK to the ground.


class Resolver:
    def __init__(self, rig, gun, setup_gun):
        self.rig = rig
        self.gun = gun
        self.setup = {b.name: b for b in rig.bones}
        self.hold_off = (gun.hold[0] - setup_gun.hold[0], gun.hold[1] - setup_gun.hold[1],
                         gun.hold[2] - setup_gun.hold[2])
        self.muzzle_off = (gun.muzzle[0] - setup_gun.muzzle[0], gun.muzzle[1] - setup_gun.muzzle[1])
        self.scope_off = (gun.scope[0] - setup_gun.scope[0], gun.scope[1] - setup_gun.scope[1])

    def local(self, pose, name):
        b = self.setup[name]
        dx, dy = pose.pos.get(name, (0.0, 0.0))
        sx, sy = pose.scale.get(name, (1.0, 1.0))
        return Xf.trs(b.x + dx, b.y + dy, b.rotation + pose.rot.get(name, 0.0), b.sx * sx, b.sy * sy)

    def resolve(self, pose):
        g = self.gun
        pose.p("gun", self.hold_off[0] + pose.gun[0], self.hold_off[1] + pose.gun[1])
        pose.r("gun", self.hold_off[2] + pose.gun[2])
        if abs(self.muzzle_off[0]) + abs(self.muzzle_off[1]) > 1e-6:
            pose.p("muzzle", *self.muzzle_off)
        if abs(self.scope_off[0]) + abs(self.scope_off[1]) > 1e-6:
            pose.p("scope", *self.scope_off)
        if pose.slide:
            pose.p("gun_slide", pose.slide, 0.0)
        gun_xf = self.local(pose, "gun")
        slide_xf = gun_xf * self.local(pose, "gun_slide")
        launcher_xf = self.local(pose, "launcher")
        for arm, (up, low, hand, sh) in ARMS.items():
            tx = ty = wsum = 0.0
            for w, kind, pt in pose.hands[arm]:
                if w <= 0:
                    continue
                if kind == "grip":
                    q = gun_xf.apply(g.grip)
                elif kind == "fore":
                    q = (slide_xf if g.slide_fore else gun_xf).apply(g.fore)
                elif kind == "gun":
                    q = gun_xf.apply(pt)
                elif kind == "launcher":
                    q = launcher_xf.apply(pt)
                else:  # torso space
                    q = pt
                tx, ty, wsum = tx + w * q[0], ty + w * q[1], wsum + w
            tx, ty = tx / wsum, ty / wsum
            ru, rl = two_bone_ik(sh, (tx, ty), BODY.arm_u, BODY.arm_l, -1)
            pose.rot[up] = _near(ru - self.setup[up].rotation)
            pose.rot[low] = _near(rl - self.setup[low].rotation)
        body_xf = self.local(pose, "body")
        hip_xf = self.local(pose, "hip")
        hip_rot = hip_xf.rotation()
        for leg, (up, low, foot, hx) in LEGS.items():
            target = pose.feet[leg]
            if target is None:
                continue
            # Ankle target in body space -> hip space.
            q = hip_xf.inverse().apply((target[0], target[1]))
            ru, rl = two_bone_ik((hx, 0.0), q, BODY.leg_u, BODY.leg_l, +1)
            pose.rot[up] = _near(ru)
            pose.rot[low] = _near(rl)
            pose.rot[foot] = _near(target[2] - (hip_rot + ru + rl))
        _ = body_xf
        return pose


def _near(a):
    while a > 180:
        a -= 360
    while a <= -180:
        a += 360
    return a


# ---------------------------------------------------------------------------------------------
# The animation family of one gun.


def stand(pose, spread=1.0, dy=0.0):
    pose.feet["front"] = (BODY.stand_front * spread, BODY.ankle + dy, 0.0)
    pose.feet["back"] = (BODY.stand_back * spread, BODY.ankle + dy, 0.0)


def kick_curve(dur):
    """0 -> 1 in a frame, then settles back over most of the shot."""
    return Track((0.0, 0.0, linear), (0.035, 1.0, ease_out), (max(0.12, dur * 0.65), 0.0))


def idle_pose(t, d=1.2):
    p = HeroPose()
    u = 0.5 - 0.5 * math.cos(2 * math.pi * t / d)
    p.p("hip", 0.0, -0.014 * u)
    p.r("torso", -1.2 * u)
    p.r("head", 1.5 * wave(t, d, 0.15))
    p.gun = [0.0, -0.008 * u, 1.5 * u]
    stand(p)
    return p


def run_pose(t, d):
    p = HeroPose()
    ph = t / d
    p.p("hip", 0.0, -0.03 - 0.028 * math.cos(4 * math.pi * (ph - 0.25)))
    p.r("hip", -5.0)
    p.r("torso", -6.0 + 2.0 * wave(t, d / 2, 0.1))
    p.r("head", 8.0 + 2.0 * wave(t, d / 2, 0.35))
    p.gun = [0.0, 0.012 * wave(t, d / 2, 0.6), -2.0 + 1.5 * wave(t, d / 2, 0.6)]
    for leg, off in (("front", 0.0), ("back", 0.5)):
        q = (ph + off) % 1.0
        if q < 0.5:
            x = lerp(0.19, -0.15, q / 0.5)
            y = BODY.ankle
            ang = 0.0
        else:
            s = (q - 0.5) / 0.5
            x = lerp(-0.15, 0.19, smooth(s))
            y = BODY.ankle + 0.17 * math.sin(math.pi * s)
            ang = -25.0 * math.sin(math.pi * min(1.0, s * 1.3))
        hx = BODY.hip_front_x if leg == "front" else BODY.hip_back_x
        p.feet[leg] = (hx + x, y, ang)
    return p


def attack_pose(t, gun, standing):
    a = gun.attack
    d = a.duration
    p = HeroPose()
    k = kick_curve(d)(t - a.fire_time) if t >= a.fire_time else 0.0
    jitter = 0.0
    if a.continuous:
        jitter = 0.006 * math.sin(2 * math.pi * t / 0.05)
    windup = 0.0
    if a.fire_time > 0:
        windup = Track((0.0, 0.0), (a.fire_time, 1.0), (a.fire_time + 0.05, 0.0))(t)
    p.gun = [-a.recoil * k - 0.02 * windup, jitter + 0.01 * windup, a.kick * k + 2.0 * windup]
    if a.pump:
        # The slide (pump or bolt) goes back and forward after the shot, the hand riding on it.
        p.slide = -a.pump * Track((0.0, 0.0), (d * 0.42, 0.0), (d * 0.58, 1.0), (d * 0.8, 0.0))(t)
        p.gun[2] += 6.0 * Track((0.0, 0.0), (d * 0.4, 0.0), (d * 0.6, 1.0), (d * 0.85, 0.0))(t)
    if standing:
        stand(p, 1.45)
        p.p("hip", 0.0, -0.03 - 0.012 * k)
        p.r("torso", 2.5 * k * (1.0 + a.recoil * 4) - 2.0)
        p.r("head", -1.5 - 1.5 * k)
    return p


def appear_pose(t):
    p = HeroPose()
    land = 0.32
    p.p("body", 0.0, Track((0.0, 6.0, ease_in), (land, 0.0))(t))
    sx, sy = Track((0.0, (0.9, 1.14), ease_in), (land, (0.9, 1.14), ease_out), (land + 0.1, (1.16, 0.8)),
                   (0.62, (1.0, 1.0)))(t)
    p.s("body", sx, sy)
    crouch = Track((0.0, 0.0), (land, 0.0, ease_out), (land + 0.09, 1.0), (0.7, 0.0))(t)
    p.p("hip", 0.0, -0.13 * crouch)
    tuck = Track((0.0, 1.0), (land - 0.08, 1.0), (land, 0.0))(t)
    p.feet["front"] = (lerp(BODY.stand_front * 1.3, 0.14, tuck), BODY.ankle + 0.14 * tuck, -10 * tuck)
    p.feet["back"] = (lerp(BODY.stand_back * 1.3, -0.04, tuck), BODY.ankle + 0.1 * tuck, -20 * tuck)
    p.gun = [0.0, 0.02 * tuck - 0.03 * crouch, 12.0 * tuck - 8.0 * crouch]
    p.r("torso", -6.0 * crouch + 3.0 * tuck)
    p.r("head", 6.0 * crouch)
    return p


def go_away_pose(t):
    p = HeroPose()
    crouch = Track((0.0, 0.0), (0.28, 1.0, ease_out), (0.38, 0.0))(t)
    air = Track((0.0, 0.0), (0.3, 0.0, ease_in), (1.0, 7.5))(t)
    p.p("body", 0.0, air)
    sx, sy = Track((0.0, (1.0, 1.0)), (0.28, (1.08, 0.9), ease_out), (0.4, (0.86, 1.18)), (0.8, (0.95, 1.05)))(t)
    p.s("body", sx, sy)
    p.p("hip", 0.0, -0.12 * crouch)
    tuck = Track((0.0, 0.0), (0.32, 0.0), (0.45, 1.0))(t)
    p.feet["front"] = (lerp(BODY.stand_front * 1.3, 0.1, tuck), BODY.ankle + 0.16 * tuck, -15 * tuck)
    p.feet["back"] = (lerp(BODY.stand_back * 1.3, -0.1, tuck), BODY.ankle + 0.06 * tuck, -35 * tuck)
    p.gun = [0.0, 0.0, -10.0 * crouch + 25.0 * tuck]
    p.r("torso", -8.0 * crouch)
    p.r("head", 10.0 * tuck)
    return p


def win_pose(t):
    p = HeroPose()
    hop = Track((0.0, 0.0), (0.18, 0.0, ease_out), (0.38, 0.32, ease_in), (0.58, 0.0))(t)
    crouch = Track((0.0, 0.0), (0.16, 1.0), (0.26, 0.0), (0.58, 0.0, ease_out), (0.66, 0.8), (0.85, 0.0))(t)
    p.p("body", 0.0, hop)
    p.p("hip", 0.0, -0.1 * crouch)
    up = Track((0.0, 0.0), (0.12, 0.0), (0.32, 1.0, ease_out_back), (1.0, 1.0), (1.2, 0.0))(t)
    p.gun = [-0.06 * up, 0.2 * up, 62.0 * up]
    p.hand("back", [(1 - up, "fore", None), (up, "torso", (0.2, 0.74 + 0.04 * wave(t, 0.4)))])
    p.r("head", 12.0 * up)
    p.r("torso", 4.0 * up)
    air = min(1.0, hop / 0.15)
    p.feet["front"] = (BODY.stand_front * 1.2, BODY.ankle + 0.08 * air, -15 * air)
    p.feet["back"] = (BODY.stand_back * 1.2 - 0.03 * air, BODY.ankle + 0.1 * air, -25 * air)
    return p


def home1_pose(t, d=2.4):
    """Looks around."""
    p = idle_pose(t % 1.2)
    p.r("head", Track((0.0, 0.0), (0.5, 12.0), (1.0, 12.0), (1.4, -8.0), (1.9, -8.0), (d, 0.0))(t))
    p.r("torso", Track((0.0, 0.0), (0.5, 2.0), (1.0, 2.0), (1.4, -2.0), (1.9, -2.0), (d, 0.0))(t))
    return p


def home2_pose(t, d=2.4):
    """Lifts the gun and looks it over."""
    p = idle_pose(t % 1.2)
    up = Track((0.0, 0.0), (0.35, 1.0), (1.9, 1.0), (d, 0.0))(t)
    turn = 6.0 * math.sin(2 * math.pi * max(0.0, t - 0.35) / 0.75) * up
    p.gun = [-0.07 * up, 0.1 * up, 32.0 * up + turn]
    p.r("head", 10.0 * up)
    return p


def home3_pose(t, d=2.4):
    """Lowers the gun to one hand, turns to the viewer and taps a foot."""
    p = idle_pose(t % 1.2)
    down = Track((0.0, 0.0), (0.4, 1.0), (1.95, 1.0), (d, 0.0))(t)
    p.gun = [-0.04 * down, -0.1 * down, -32.0 * down]
    p.hand("back", [(1 - down, "fore", None), (down, "torso", (0.12, 0.04))])
    tap = max(0.0, math.sin(2 * math.pi * (t - 0.6) / 0.45)) if 0.6 <= t <= 1.95 else 0.0
    p.feet["front"] = (BODY.stand_front * 1.2, BODY.ankle + 0.025 * tap, 18.0 * tap)
    p.r("head", -6.0 * down + 3.0 * tap)
    p.r("torso", 3.0 * down)
    return p


def home4_pose(t, d=1.6):
    """Bouncy ready stance."""
    p = HeroPose()
    u = 0.5 - 0.5 * math.cos(4 * math.pi * t / d)
    stand(p, 1.6)
    p.p("hip", 0.0, -0.03 - 0.035 * u)
    p.r("torso", -4.0 - 2.0 * u)
    p.r("head", 3.0 + 3.0 * u)
    p.gun = [0.01, -0.01 * u, -6.0 + 3.0 * u]
    return p


DIE_D = 1.0


def die_pose(t):
    p = HeroPose()
    jolt = Track((0.0, 0.0), (0.08, 1.0, ease_out), (0.3, 0.4))(t)
    fall = Track((0.0, 0.0), (0.1, 0.0, ease_in), (0.52, 1.0))(t)
    bounce = Track((0.0, 0.0), (0.52, 0.0, ease_out), (0.62, 1.0, ease_in), (0.72, 0.0))(t)
    p.r("hip", 88.0 * fall)
    p.p("hip", -0.1 * fall, (-BODY.hip_y + 0.13) * fall + 0.05 * bounce)
    p.r("torso", 14.0 * jolt - 8.0 * fall)
    p.r("head", 14.0 * jolt + 4.0 * fall)
    p.gun = [0.04 * fall, -0.08 * fall, 22.0 * jolt - 70.0 * fall]
    fx = lerp(BODY.stand_front, 0.42, fall)
    p.feet["front"] = (fx, BODY.ankle + 0.1 * math.sin(math.pi * fall) + 0.02 * bounce, 80 * fall)
    p.feet["back"] = (lerp(BODY.stand_back, 0.34, fall), BODY.ankle + 0.02 * fall, 70 * fall)
    return p


def revive_pose(t):
    lying = die_pose(DIE_D)
    standing = idle_pose(0.0)
    u = Track((0.0, 0.0), (0.1, 0.0, ease_out), (0.5, 1.0))(t)
    p = mix_poses(lying, standing, u)
    hop = Track((0.0, 0.0), (0.3, 0.0, ease_out), (0.45, 0.18, ease_in), (0.6, 0.0))(t)
    p.p("body", 0.0, hop)
    squash = Track((0.0, 0.0), (0.58, 0.0), (0.64, 1.0), (0.8, 0.0))(t)
    p.s("body", 1.0 + 0.08 * squash, 1.0 - 0.08 * squash)
    return p


def rocket_pose(t):
    p = HeroPose()
    lower = Track((0.0, 0.0), (0.15, 1.0), (0.95, 1.0), (1.1, 0.0))(t)
    kneel = Track((0.0, 0.0), (0.22, 1.0, ease_out), (0.92, 1.0), (1.1, 0.0))(t)
    shot = Track((0.0, 0.0), (0.5, 0.0, linear), (0.53, 1.0, ease_out), (0.75, 0.0))(t)
    pop = Track((0.0, 0.0), (0.08, 0.0, ease_out_back), (0.26, 1.0), (0.92, 1.0, ease_in), (1.04, 0.0))(t)
    p.gun = [-0.06 * lower, -0.16 * lower, -38.0 * lower]
    p.p("hip", 0.0, -0.16 * kneel)
    p.r("torso", -5.0 * kneel + 9.0 * shot)
    p.r("head", 4.0 * kneel - 4.0 * shot)
    p.s("launcher", max(0.01, pop), max(0.01, pop))
    p.p("launcher", -0.07 * shot, 0.0)
    p.r("launcher", 4.0 * kneel + 5.0 * shot)
    p.hand("front", [(1 - lower, "grip", None), (lower, "launcher", LAUNCHER_GRIP)])
    p.hand("back", [(1 - lower, "fore", None), (lower, "launcher", LAUNCHER_FORE)])
    p.feet["front"] = (lerp(BODY.stand_front, 0.2, kneel), BODY.ankle, 0.0)
    p.feet["back"] = (lerp(BODY.stand_back, -0.2, kneel), BODY.ankle + 0.02 * kneel, 40.0 * kneel)
    return p


def gun_family(rig, gun, setup_gun, prefix):
    """Every animation of the hero for one gun, named prefix + "/" + animation."""
    res = Resolver(rig, gun, setup_gun)

    def anim(name, d, fn, extra=(), slots=None, events=None, only=None, fps=15):
        a = build_animation(d, lambda t: res.resolve(fn(t)), BONES, extra, slots, events, only, fps)
        rig.add_animation(prefix + "/" + name, a)

    a = gun.attack
    flash_on = a.fire_time
    on_keys = ([(0.0, None)] if flash_on > 0 else []) + [(flash_on, "flash"), (flash_on + a.flash, None)]
    flash_keys = {"muzzle": {"attachment": on_keys}}
    if gun.flash_core:
        flash_keys["muzzle_b"] = {"attachment": list(on_keys)}
    if a.continuous:
        # Beams and flames flicker between two shapes for the whole attack.
        keys, keys_b, t, i = [], [], 0.0, 0
        while t < a.duration - 1e-6:
            keys.append((round(t, 4), "flash" if i % 2 == 0 else "flash_b"))
            keys_b.append((round(t, 4), "flash" if i % 2 == 0 else "flash_b"))
            t += 0.05
            i += 1
        flash_keys = {"muzzle": {"attachment": keys}}
        if gun.flash_core:
            flash_keys["muzzle_b"] = {"attachment": keys_b}
    if a.spin:
        keys, t, i = [], 0.0, 0
        while t < a.duration - 1e-6:
            keys.append((round(t, 4), "gun_b" if i % 2 == 0 else "gun_b_spin"))
            t += 0.04
            i += 1
        flash_keys["gun_b"] = {"attachment": keys}
    attack_events = [(ev_t, name, None) for ev_t, name in a.events]
    attack_extra = [a.fire_time, a.fire_time + 0.035] + [e[0] for e in a.events]
    upper = {"gun", "gun_slide", "muzzle", "scope", "arm_front_upper", "arm_front_lower", "hand_front",
             "arm_back_upper", "arm_back_lower", "hand_back"}

    slow = 8  # breathing and home idles change slowly: fewer keys, same look
    anim("Idle", 1.2, idle_pose, fps=slow)
    run_d = 0.44
    anim("Run", run_d, lambda t: run_pose(t, run_d), events=[(0.0, "FootL", None), (run_d / 2, "FootR", None)])
    anim("Attack_Run", a.duration, lambda t: attack_pose(t, gun, False), attack_extra, flash_keys,
         attack_events, only=upper)
    anim("Attack_Stand", a.duration, lambda t: attack_pose(t, gun, True), attack_extra, flash_keys,
         attack_events)
    anim("Appear", 0.9, appear_pose, (0.32, 0.41), events=[(0.32, "Smoke_Landing", None)], fps=12)
    anim("GoAway", 1.0, go_away_pose, (0.3,), fps=12)
    anim("Win", 1.2, win_pose, fps=12)
    anim("Idle_HOME_1", 2.4, home1_pose, fps=slow)
    anim("Idle_HOME_2", 2.4, home2_pose, fps=slow)
    anim("Idle_HOME_3", 2.4, home3_pose, fps=slow)
    anim("Idle_HOME_4", 1.6, home4_pose, fps=10)
    anim("Die", DIE_D, die_pose, fps=12)
    anim("Revive", 0.8, revive_pose, fps=12)
    # The gun is put away while the shoulder launcher is out.
    shown = [(0.0, True), (0.12, False), (0.98, True)]
    rocket_slots = {s: {"attachment": [(t, s if on else None) for t, on in shown]} for s in GUN_SLOTS}
    rocket_slots.update({
        "launcher": {"attachment": [(0.0, None), (0.08, "launcher"), (1.04, None)]},
        "launcher_b": {"attachment": [(0.0, None), (0.08, "launcher_b"), (0.5, None)]},
        "launcher_flash": {"attachment": [(0.0, None), (0.5, "flash"), (0.58, None)]},
    })
    anim("SkillRocket", 1.1, rocket_pose, (0.5, 0.53), rocket_slots, [(0.5, "ShootRocket", None)], fps=12)


HERO_ANIMATIONS = ["Idle", "Run", "Attack_Run", "Attack_Stand", "Appear", "GoAway", "Win", "Idle_HOME_1",
                   "Idle_HOME_2", "Idle_HOME_3", "Idle_HOME_4", "Die", "Revive", "SkillRocket"]

HERO_EVENTS = {
    "FootL": {}, "FootR": {}, "Smoke_Landing": {}, "Fire": {}, "ShootShortGun": {}, "Reload": {},
    "ShootRocket": {},
}


# ---------------------------------------------------------------------------------------------
# The rescued ally: the hero's skeleton with a small gun, plus the poses of a frightened
# civilian (gun put away, hands free) and of waiting in a cage.


def free_hands(p, front, back):
    """Both hands to torso-space points, off the gun."""
    p.hand("front", [(1.0, "torso", front)])
    p.hand("back", [(1.0, "torso", back)])
    return p


def ally_idle_nogun_pose(t, d=1.0):
    p = idle_pose(t % 1.2)
    u = 0.5 - 0.5 * math.cos(2 * math.pi * t / d)
    # Hands wrung together in front of the belly, head turning to look around nervously.
    free_hands(p, (0.2, 0.08 + 0.02 * u), (0.22, 0.12 - 0.02 * u))
    p.r("head", 7.0 * math.sin(2 * math.pi * t / d))
    return p


def ally_run_scared_pose(t, d, flail=1.0):
    p = run_pose(t, d)
    w = math.sin(2 * math.pi * t / (d / 2))
    # Arms thrown up over the head, waving as it runs.
    free_hands(p, (0.1 + 0.08 * w * flail, 0.78 + 0.05 * w), (-0.05 - 0.08 * w * flail, 0.76 - 0.05 * w))
    p.r("head", 12.0)
    p.r("torso", 4.0)
    return p


def ally_scare_pose(t, d=0.5):
    """Cowers: knees bent, hands over the head, trembling."""
    p = HeroPose()
    stand(p, 1.3)
    shake = math.sin(2 * math.pi * t / 0.1)
    p.p("hip", 0.008 * shake, -0.12)
    p.r("torso", -14.0 + 1.5 * shake)
    p.r("head", -16.0)
    free_hands(p, (0.16, 0.62), (0.0, 0.66))
    return p


def ally_cage_knock_pose(t, d, knock):
    """Stands at the bars, one hand gripping them, the other knocking at `knock` seconds."""
    p = idle_pose(t % 1.2)
    hit = Track((0.0, 0.0), (knock - 0.12, 0.0, ease_in), (knock, 1.0, ease_out), (knock + 0.2, 0.0))(t)
    p.r("torso", 3.0 + 4.0 * hit)
    p.r("head", -4.0 + 6.0 * hit)
    free_hands(p, (0.3 + 0.16 * hit, 0.4 + 0.04 * hit), (0.34, 0.5))
    return p


def ally_cage_wave_pose(t, d):
    """Waves both arms over the head to be seen, hopping a little."""
    p = idle_pose(t % 1.2)
    w = math.sin(2 * math.pi * t / (d / 2))
    hop = max(0.0, math.sin(2 * math.pi * t / (d / 2))) * 0.05
    p.p("body", 0.0, hop)
    free_hands(p, (0.2 + 0.12 * w, 0.8), (0.02 - 0.12 * w, 0.8))
    p.r("head", 10.0)
    return p


ALLY_KNOCK_TIME = 0.45


def ally_family(rig, gun):
    """The ally's animations, by the names its state machine and controller play."""
    res = Resolver(rig, gun, gun)

    def anim(name, d, fn, extra=(), slots=None, events=None, fps=15):
        rig.add_animation(name, build_animation(d, lambda t: res.resolve(fn(t)), BONES, extra, slots, events,
                                                None, fps))

    a = gun.attack
    on_keys = [(0.0, "flash"), (a.flash, None)]
    flash_keys = {"muzzle": {"attachment": on_keys}}
    if gun.flash_core:
        flash_keys["muzzle_b"] = {"attachment": list(on_keys)}
    gun_away = {s: {"attachment": [(0.0, None)]} for s in GUN_SLOTS}
    anim("Idle", 1.2, idle_pose, fps=8)
    run_d = 0.4
    anim("Run", run_d, lambda t: run_pose(t, run_d))
    anim("Attack_Stand", a.duration, lambda t: attack_pose(t, gun, True), (0.035,), flash_keys)
    anim("Win", 1.2, win_pose, fps=12)
    anim("Idle_NoGun", 1.0, ally_idle_nogun_pose, slots=gun_away, fps=10)
    anim("Run_Scare2", 0.36, lambda t: ally_run_scared_pose(t, 0.36), slots=gun_away)
    anim("Run_NoGun", 0.3, lambda t: ally_run_scared_pose(t, 0.3, 1.6), slots=gun_away)
    anim("Scare", 0.5, ally_scare_pose, slots=gun_away)
    anim("Idle_In_Cage1", 1.2, lambda t: ally_cage_knock_pose(t, 1.2, ALLY_KNOCK_TIME), (ALLY_KNOCK_TIME,),
         gun_away, [(ALLY_KNOCK_TIME, "Dap", None)], fps=12)
    anim("Idle_In_Cage2", 1.0, lambda t: ally_cage_wave_pose(t, 1.0), slots=gun_away, fps=12)


ALLY_ANIMATIONS = ["Idle", "Run", "Attack_Stand", "Win", "Idle_NoGun", "Run_Scare2", "Run_NoGun", "Scare",
                   "Idle_In_Cage1", "Idle_In_Cage2"]
