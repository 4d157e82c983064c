"""The rescued ally and its cage.

The ally is the hero's humanoid template dressed in its own skin (characters.ally_scout) with the
small gun of the Bizon, animated by humanoid.ally_family. The cage is a small prop rig: a base,
five bars, a roof and a padlock, each on its own bone so a break can throw them apart. Both are
built facing +x and written unmirrored (the ally faces right at scale 1, like the hero).
"""

import math

import characters
import guns
import humanoid
import palette as P
from rigkit import Pose, Rig, Track, box, build_animation, circle, ease_in, ease_out, poly, stroke

ALLY_GUN = guns.GUNS[1]  # the Bizon: a compact gun that suits a helper's quick bursts


def build_ally():
    rig = Rig("Ally")
    humanoid.build_skeleton(rig, ALLY_GUN)
    humanoid.default_skin(rig)
    rig.event("Dap")
    for slot, shape in characters.ally_scout().items():
        rig.attach("default", slot, slot, shape)
    for slot, atts in ALLY_GUN.parts.items():
        for att, shape in atts.items():
            rig.attach("default", slot, att, shape)
    # Slots the small gun and the scout's outfit leave empty show nothing.
    drawn = rig.skins["default"]
    for slot in rig.slots:
        if slot.get("attachment") and slot["attachment"] not in drawn.get(slot["name"], {}):
            del slot["attachment"]
    humanoid.ally_family(rig, ALLY_GUN)
    return rig, False


# ---------------------------------------------------------------------------------------------
# Cage. Feet at y = 0, 1.5 wide and 2 tall; the ally stands inside, drawn behind the bars.

CAGE_W, CAGE_H = 1.5, 2.0
BAR_XS = [-0.6, -0.3, 0.0, 0.3, 0.6]
CAGE_BONES = ["root", "cage", "base", "roof", "lock"] + ["bar%d" % i for i in range(len(BAR_XS))]


def build_cage():
    rig = Rig("Cage")
    rig.bone("root")
    rig.bone("cage", "root")
    rig.bone("base", "cage", y=0.08)
    rig.bone("roof", "cage", y=CAGE_H - 0.1)
    for i, x in enumerate(BAR_XS):
        rig.bone("bar%d" % i, "cage", x=x, y=0.1)
    rig.bone("lock", "cage", x=0.3, y=CAGE_H * 0.45)
    bar_h = CAGE_H - 0.2
    for i in range(len(BAR_XS)):
        rig.slot("bar%d" % i, "bar%d" % i, "bar%d" % i)
        rig.attach("default", "bar%d" % i, "bar%d" % i, box(0.075, bar_h, P.STEEL, y=bar_h / 2, r=0.035))
    rig.slot("base", "base", "base")
    rig.attach("default", "base", "base", box(CAGE_W + 0.06, 0.14, P.GUNMETAL_LIGHT, r=0.04))
    rig.slot("roof", "roof", "roof")
    rig.attach("default", "roof", "roof", poly([(-0.8, -0.08), (0.8, -0.08), (0.7, 0.12), (0.2, 0.2), (-0.2, 0.2),
                                                (-0.7, 0.12)], P.GUNMETAL))
    rig.slot("ring", "roof", "ring")
    rig.attach("default", "ring", "ring", stroke([(-0.12, 0.2), (-0.1, 0.36), (0.1, 0.36), (0.12, 0.2)], 0.05,
                                                  P.GUNMETAL_LIGHT))
    rig.slot("band", "cage", "band")
    rig.attach("default", "band", "band", box(CAGE_W - 0.1, 0.07, P.GUNMETAL_LIGHT, y=CAGE_H * 0.55, r=0.02))
    rig.slot("lock", "lock", "lock")
    rig.attach("default", "lock", "lock", box(0.24, 0.2, P.GOLD, r=0.05))
    rig.slot("shackle", "lock", "shackle")
    rig.attach("default", "shackle", "shackle", stroke([(-0.07, 0.08), (-0.07, 0.17), (0.07, 0.17), (0.07, 0.08)],
                                                        0.04, P.STEEL))
    rig.slot("keyhole", "lock", "keyhole")
    rig.attach("default", "keyhole", "keyhole", circle(0.05, P.BLACK, ow=0))

    def anim(name, d, fn, slots=None, fps=20):
        rig.add_animation(name, build_animation(d, fn, CAGE_BONES, (), slots, None, None, fps))

    def idle(t):
        p = Pose()
        p.r("lock", 6.0 * math.sin(2 * math.pi * t / 1.6))
        return p

    def hit(t):
        # A hard rattle that dies out: the frame jolts sideways, the bars wobble, the lock swings.
        p = Pose()
        k = Track((0.0, 1.0, ease_out), (0.25, 0.0))(t)
        wob = math.sin(2 * math.pi * t / 0.08)
        p.p("cage", 0.05 * k * wob, 0.0)
        p.s("cage", 1.0 + 0.05 * k, 1.0 - 0.05 * k)
        for i in range(len(BAR_XS)):
            p.r("bar%d" % i, 3.0 * k * wob * (1 if i % 2 else -1))
        p.r("lock", 25.0 * k * wob)
        return p

    def broken(t):
        # The lock pops, the roof is flung up and away, the bars spring outwards and fall.
        p = Pose()
        u = Track((0.0, 0.0, ease_out), (0.7, 1.0))(t)
        fall = Track((0.0, 0.0, ease_in), (0.7, 1.0))(t)
        p.p("roof", 0.5 * u, 1.4 * u - 1.6 * fall * fall)
        p.r("roof", -40.0 * u)
        p.p("lock", 0.9 * u, 0.6 * u - 1.4 * fall)
        p.r("lock", 220.0 * u)
        for i, x in enumerate(BAR_XS):
            side = -1.0 if x < 0 else (1.0 if x > 0 else 0.3)
            p.p("bar%d" % i, side * (0.5 + abs(x)) * u, 0.3 * u - 0.2 * fall)
            p.r("bar%d" % i, -side * 70.0 * u)
        p.s("base", 1.0 + 0.2 * u, 1.0 - 0.4 * u)
        return p

    anim("Idle", 1.6, idle, fps=8)
    anim("Hit", 0.25, hit, fps=30)
    fade = [(0.0, "ffffffff"), (0.45, "ffffffff"), (0.8, "ffffff00")]
    slots = {s["name"]: {"color": list(fade)} for s in rig.slots}
    anim("Broken", 0.8, broken, slots=slots)
    return rig, False


BUILDERS = {"Ally": build_ally, "Cage": build_cage}


# ---------------------------------------------------------------------------------------------
# The tutorial hint: a bouncing arrow over a target ring, pointing at what the hero should shoot.

HINT_BONES = ["root", "hint", "arrow", "ring"]


def build_tutorial_hint():
    rig = Rig("TutorialHint")
    rig.bone("root")
    rig.bone("hint", "root")
    rig.bone("arrow", "hint", y=1.9)
    rig.bone("ring", "hint", y=0.05)
    rig.slot("ring", "ring", "ring")
    rig.attach("default", "ring", "ring", {"type": "ellipse", "width": 1.5, "height": 0.45, "fill": "ffd23f00",
                                           "outline": P.YELLOW, "outlineWidth": 0.07})
    rig.slot("arrow", "arrow", "arrow")
    arrow = [(-0.16, 0.5), (0.16, 0.5), (0.16, 0.15), (0.36, 0.15), (0.0, -0.3), (-0.36, 0.15), (-0.16, 0.15)]
    rig.attach("default", "arrow", "arrow", poly([(x * 1.5, y * 1.5) for x, y in arrow], P.YELLOW))

    def tutorial(t):
        # Pops in, then bobs down at the target three times and stays.
        p = Pose()
        pop = Track((0.0, 0.01, ease_out), (0.2, 1.15), (0.3, 1.0))(t)
        p.s("hint", pop, pop)
        bob = abs(math.sin(math.pi * max(0.0, t - 0.3) / 0.4)) if t < 1.5 else 0.0
        p.p("arrow", 0.0, -0.25 * bob)
        p.s("ring", 1.0 + 0.15 * bob, 1.0 + 0.15 * bob)
        return p

    rig.add_animation("Tutorial", build_animation(1.6, tutorial, HINT_BONES, (0.2, 0.3), None, None, None, 20))
    return rig, False


BUILDERS["TutorialHint"] = build_tutorial_hint
