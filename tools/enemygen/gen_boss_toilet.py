#!/usr/bin/env python3
"""Writes the toilet head's prefab (Vevedor), its animation controller, its twin laser beams, the
beam's burning strip, the drops from the sky with their smoke, the blasts of both attacks, and
their pool lines. The shape, particle and effect helpers are the creeps' and the train spider's
generators' (gen_enemies.py, gen_bosses.py); the warning mark is the spider's RocketWarning."""
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True

import gen_bosses as B  # noqa: E402
import gen_enemies as G  # noqa: E402
from gen_enemies import P, burst, col, fade, node, particles, shape, size_curve, sr, write  # noqa: E402

ROOT = G.ROOT
SCALE = 1.0  # the rig's body scale (tools/riggen/boss_toilet.py)

# The clip events of the fight, in seconds of the rig's animations (see tools/riggen/NAMES.md).
# Each laser fires 0.7 s after its aim was marked (VedavezController's kLaserLead); each slam
# drops one object from the sky; the beam burns from 1.0 to 3.0.
ATTACKS = {
    "Attack1": (2.3, [(0.3, "Attack1Point1"), (1.0, "Attack1Blue"), (1.2, "Attack1Point2"), (1.9, "Attack1Red"),
                      (2.2, "ExitAttackBoss")]),
    "Attack2": (2.6, [(0.7, "Ground_Crack1"), (1.2, "Ground_Crack2"), (1.7, "Ground_Crack3"),
                      (2.4, "ExitAttackBoss")]),
    "Attack3": (3.6, [(1.0, "Attack3"), (3.4, "ExitAttackBoss")]),
}
JUMP = 1.3
DIE = (3.0, [(0.05, "DoSlowMotion"), (1.0, "Explosion")])
# After each attack or hop the boss holds its last pose this long before choosing again: the
# player's window to hit back and to get clear of the next one.
RECOVERY = 0.6
# Long enough in the dying state for the slow motion to end before the kill counts.
DEAD_DELAY = 3.2
# Longer than any attack with its recovery: the idle/run toggle must not cut an attack short.
TIME_NOT_CHANGE_STATE = 4.5

POOL_COUNTS = {"Vevedor": 1, "VevedorAttack1Effect": 4, "VevedorAttack2Bullet": 6, "VevedorAttack2Effect": 6,
               "VevedorSmokeSkill2": 6}

# Setup positions of the rig (facing left at scale 1), in the object's space.
BLUE = (-0.23, 3.93)
RED = (-0.76, 3.51)
BEAM_REACH = 1.0   # the burning strip starts this far in front of the boss
BEAM_LENGTH = 16.0
ROW_HALF = 0.95    # a hero's feet this near the boss's row burn (the trigger is 0.5 deep at 0.7)
# Where the fists come down in the three slams (facing left).
SLAMS = [(-1.75, -0.05), (-1.3, 0.2), (-1.55, 0.05)]


def controller():
    params = [{"name": n, "type": "Trigger"} for n in ("Idle", "Run", "Attack1", "Attack2", "Attack3", "Jump", "Die")]

    def on(trigger, to):
        return {"to": to, "conditions": [{"parameter": trigger, "mode": "If"}]}

    def st(name, behaviour, clip, loop, trans, extra=None, events=None, length=None):
        b = {"type": behaviour, "animationClip": clip, "loop": loop}
        if extra:
            b.update(extra)
        s = {"name": name, "motion": clip, "loop": loop, "behaviours": [b], "transitions": trans}
        if events:
            s["events"] = [{"time": round(t / length, 4), "function": fn} for t, fn in events]
        return s

    die = on("Die", "Dead")
    moves = [on("Attack1", "Attack1"), on("Attack2", "Attack2"), on("Attack3", "Attack3"), on("Jump", "Jump")]
    states = [
        st("Idle", "NpcIdleFMS", "Idle", True, [on("Run", "Run")] + moves + [die]),
        st("Run", "NpcRunFMS", "Run", True, [on("Idle", "Idle")] + moves + [die]),
    ]
    after = [on("Idle", "Idle"), on("Run", "Run"), on("Jump", "Jump"), die]
    for name, (length, events) in ATTACKS.items():
        # The decision after an attack waits for its whole animation and the recovery.
        states.append(st(name, "NpcAttack1FMS", name, False, after, {"timeDelayAttack": length + RECOVERY}, events,
                         length))
    # A hop ends like an attack: the same choice of idling, running or hopping again.
    states.append(st("Jump", "NpcAttack1FMS", "Jump", False, [on("Idle", "Idle"), on("Run", "Run"), die],
                     {"timeDelayAttack": JUMP + 0.1}))
    states.append(st("Dead", "NpcDeadFMS", "Die", False, [], {"timeDelayDissapear": DEAD_DELAY}, DIE[1], DIE[0]))
    return {"parameters": params, "defaultState": "Idle", "states": states}


def beam_drawing(name, glow, core, width, order):
    """A beam along +x, 4 units long at scale 1: a soft glow around a white-hot core."""
    return node(name, children=[
        node("Glow", (2, 0), [sr(shape("box", 4.0, width, glow, ow=0, corner=width * 0.45, shade=0, fa=0.55), order,
                                 layer=2, blend=1)]),
        node("Edge", (2, 0), [sr(shape("box", 4.0, width * 0.55, glow, ow=0, corner=width * 0.25, shade=0), order + 1,
                                 layer=2, blend=1)]),
        node("Core", (2, 0), [sr(shape("box", 4.0, width * 0.22, P.WHITE, ow=0, corner=width * 0.1, shade=0),
                                 order + 2, layer=2, blend=1)]),
    ])


def laser(name, pos, glow):
    return node(name, pos, [{"type": "LaserShoot", "fields": {"particle": name + "/Beam", "timeDisable": 0.3}}],
                [beam_drawing("Beam", glow, P.WHITE, 0.42, 20)], active=False)


def muzzle(name, pos, glow):
    # A spray of sparks at the muzzle as the shot leaves.
    return node(name, pos, [particles(24, playOnAwake=False, maxParticles=20, bursts=burst(14),
                                      startLifetime={"min": 0.12, "max": 0.3}, startSpeed={"min": 2.0, "max": 6.0},
                                      startSize={"min": 0.1, "max": 0.25}, startColor=col(P.WHITE),
                                      startColorMax=col(glow), shape=1, shapeRadius=0.1,
                                      colorOverLifetime=fade(col(P.WHITE), col(glow, 0)))])


def crack(name, pos, big):
    """Where a fist pounds the street: dark cracks with a hot glow, dust and gravel."""
    s = 1.35 if big else 1.0
    lines = [[(0, 0), (0.55 * s, 0.12 * s), (1.05 * s, 0.02 * s)], [(0, 0), (-0.6 * s, 0.1 * s), (-1.1 * s, 0.2 * s)],
             [(0, 0), (0.3 * s, -0.22 * s), (0.75 * s, -0.3 * s)], [(0, 0), (-0.35 * s, -0.2 * s), (-0.8 * s, -0.34 * s)]]
    kids = [node("Glow", comps=[sr(shape("ellipse", 1.6 * s, 0.55 * s, P.ORANGE, ow=0, shade=0, fa=0.45), -986,
                                   blend=1)])]
    for i, pts in enumerate(lines):
        kids.append(node("Crack%d" % i, comps=[sr(shape("stroke", fill=P.CHARCOAL, points=pts, ow=0.02, sw=0.09,
                                                        outline=P.BLACK, shade=0), -985)]))
    kids += [
        node("Dust", comps=[particles(1, blend=0, maxParticles=32, bursts=burst(22),
                                      startLifetime={"min": 0.35, "max": 0.7}, startSpeed={"min": 2.0, "max": 5.0},
                                      startSize={"min": 0.4, "max": 0.8}, startColor=col(P.PAPER, 0.85),
                                      startColorMax=col(P.LIGHT_GREY, 0.8), shape=1, shapeRadius=0.3, drag=3,
                                      colorOverLifetime=fade(col(P.PAPER, 0.8), col(P.LIGHT_GREY, 0)),
                                      sizeOverLifetime=size_curve(0.7, 1.5))]),
        node("Gravel", comps=[particles(2, blend=0, maxParticles=16, bursts=burst(12),
                                        startLifetime={"min": 0.35, "max": 0.6}, startSpeed={"min": 3.0, "max": 6.5},
                                        startSize={"min": 0.08, "max": 0.18}, startColor=col(P.DARK_GREY),
                                        startColorMax=col(P.E_PORCELAIN_SHADE), shape=0, shapeAngle=35,
                                        gravityModifier=1.6)]),
    ]
    return node(name, pos, [{"type": "DisableWithTime", "fields": {"time": 1.3, "audioClip": ""}}], kids,
                active=False)


def strip_box(name, w, h, fill, order, alpha, blend=1, outline=None):
    extra = {"outline": outline, "ow": 0.05} if outline else {"ow": 0}
    return node(name, (-w / 2, 0), [sr(shape("box", w, h, fill, corner=h * 0.45, shade=0, fa=alpha, **extra), order,
                                       blend=blend)])


def skill3():
    """The beam's strip: the charge's mark, then the fire sweeping along it, the beam (a child of
    the boss, not of the mirrored strip) and the sparks where it strikes."""
    depth = 2 * ROW_HALF
    aim = node("Aim", (-BEAM_REACH, 0), children=[
        strip_box("Band", BEAM_LENGTH, depth, P.RED, -990, 0.22, blend=0, outline=P.GLOW_RED),
        strip_box("Line", BEAM_LENGTH, 0.12, P.GLOW_RED, -989, 0.9),
    ] + [node("Chevron%d" % i, (-1.5 - 2.2 * i, 0), [sr(shape("poly", fill=P.GLOW_RED, points=[
        (0.25, 0.35), (-0.15, 0.0), (0.25, -0.35), (0.05, 0.0)], ow=0, shade=0, fa=0.8), -988, blend=1)])
        for i in range(7)])
    scorch = node("Scorch", (-BEAM_REACH, 0), children=[
        strip_box("Heat", BEAM_LENGTH, depth, P.ORANGE, -990, 0.4),
        strip_box("Fire", BEAM_LENGTH, depth * 0.5, P.FLAME, -989, 0.75),
        strip_box("Core", BEAM_LENGTH, 0.22, P.FLAME_CORE, -988, 0.95),
        node("Flames", (-BEAM_LENGTH / 2, 0.2), [particles(
            3, looping=True, duration=1, maxParticles=160, rateOverTime=140, blend=1, shape=2,
            boxSize={"x": BEAM_LENGTH, "y": depth * 0.7}, startLifetime={"min": 0.25, "max": 0.5},
            startSpeed={"min": 1.0, "max": 2.6}, shapeAngle=10, startSize={"min": 0.35, "max": 0.7},
            startColor=col(P.FLAME_CORE), startColorMax=col(P.FLAME),
            colorOverLifetime=fade(col(P.FLAME_CORE), col(P.RED_DARK, 0)), sizeOverLifetime=size_curve(1.0, 0.3))]),
    ], active=False)
    burn = node("Burn", comps=[particles(4, playOnAwake=False, looping=False, maxParticles=40, rateOverTime=0,
                                         startLifetime={"min": 0.2, "max": 0.45}, startSpeed={"min": 2.0, "max": 5.0},
                                         startSize={"min": 0.12, "max": 0.3}, startColor=col(P.FLAME_CORE),
                                         startColorMax=col(P.ORANGE), shape=1, shapeRadius=0.3, gravityModifier=0.5,
                                         colorOverLifetime=fade(col(P.WHITE), col(P.FLAME, 0)))])
    fields = {"timeHit": 0.1, "duration": 2.0, "sweepTime": 0.5, "length": BEAM_LENGTH, "reach": BEAM_REACH,
              "rowHalf": 0.25, "height": 0.7, "objAim": "Skill3/Aim", "beam": "Beam",
              "scorch": "Skill3/Scorch", "impact": "BeamImpact", "burn": "Skill3/Burn", "beamBone": "mouth"}
    return node("Skill3", comps=[{"type": "Skill3Vevedor", "fields": fields}],
                children=[aim, scorch, burn])


def beam_impact():
    return node("BeamImpact", comps=[particles(
        4, looping=True, duration=1, maxParticles=60, rateOverTime=90, blend=1, startLifetime={"min": 0.15, "max": 0.35},
        startSpeed={"min": 2.5, "max": 6.0}, startSize={"min": 0.15, "max": 0.35}, startColor=col(P.WHITE),
        startColorMax=col(P.FLAME_CORE), shape=0, shapeAngle=60, gravityModifier=0.6,
        colorOverLifetime=fade(col(P.WHITE), col(P.FLAME, 0)))], children=[
        node("Flash", comps=[sr(shape("ellipse", 1.6, 0.8, P.FLAME_CORE, ow=0, shade=0, fa=0.8), 25, layer=2,
                                blend=1)]),
    ], active=False)


def charge():
    """The beam's charge at the mouth: a hot glow swelling while sparks rush into it."""
    return node("Charge", children=[
        node("Glow", comps=[sr(shape("ellipse", 1.5, 1.1, P.E_TOXIC_LIGHT, ow=0, shade=0, fa=0.6), 22, layer=2,
                               blend=1)]),
        node("Core", comps=[sr(shape("ellipse", 0.7, 0.5, P.WHITE, ow=0, shade=0, fa=0.9), 23, layer=2, blend=1)]),
        node("Suck", comps=[particles(24, looping=True, duration=1, maxParticles=60, rateOverTime=60, blend=1,
                                      startLifetime={"min": 0.3, "max": 0.4}, startSpeed={"min": -5.0, "max": -3.5},
                                      startSize={"min": 0.12, "max": 0.28}, startColor=col(P.E_TOXIC_LIGHT),
                                      startColorMax=col(P.WHITE), shape=1, shapeRadius=1.6,
                                      colorOverLifetime=fade(col(P.E_TOXIC_LIGHT, 0.2), col(P.WHITE)),
                                      sizeOverLifetime=size_curve(1.0, 0.4))]),
    ], active=False)


def spawn_burst():
    """The street bursting open under the entrance: a ring of cracks, rocks and dust thrown up."""
    kids = [node("Hole", comps=[sr(shape("ellipse", 4.6, 1.2, P.CHARCOAL, ow=0.06, outline=P.BLACK, shade=0, fa=0.85),
                                   -987)]),
            node("Glow", comps=[sr(shape("ellipse", 3.8, 0.9, P.E_TOXIC, ow=0, shade=0, fa=0.5), -986, blend=1)])]
    for i in range(8):
        a = i * 45.0
        dx, dy = math.cos(math.radians(a)), math.sin(math.radians(a)) * 0.3
        kids.append(node("Crack%d" % i, comps=[sr(shape("stroke", fill=P.CHARCOAL, outline=P.BLACK, ow=0.02, sw=0.1,
                                                        shade=0, points=[(dx * 2.1, dy * 2.1), (dx * 2.9, dy * 2.7 + 0.05),
                                                                         (dx * 3.4, dy * 3.3)]), -985)]))
    kids += [
        node("Rocks", comps=[particles(3, blend=0, looping=True, duration=1, maxParticles=60, rateOverTime=40,
                                       startLifetime={"min": 0.5, "max": 0.9}, startSpeed={"min": 4.0, "max": 8.0},
                                       startSize={"min": 0.12, "max": 0.3}, startColor=col(P.DARK_GREY),
                                       startColorMax=col(P.BROWN_DARK), shape=0, shapeAngle=40, shapeRadius=1.2,
                                       gravityModifier=1.8)]),
        node("Dust", comps=[particles(1, blend=0, looping=True, duration=1, maxParticles=60, rateOverTime=35,
                                      startLifetime={"min": 0.6, "max": 1.1}, startSpeed={"min": 1.0, "max": 3.0},
                                      startSize={"min": 0.7, "max": 1.4}, startColor=col(P.PAPER, 0.8),
                                      startColorMax=col(P.LIGHT_GREY, 0.7), shape=1, shapeRadius=1.6, drag=2,
                                      colorOverLifetime=fade(col(P.PAPER, 0.8), col(P.LIGHT_GREY, 0)),
                                      sizeOverLifetime=size_curve(0.6, 1.6))]),
    ]
    return node("SpawnBurst", children=kids, active=False)


def vevedor():
    f = {"enemyID": 13, "audioHit": "", "audioAttack": "", "audioDie": "ExplosionBig",
         # The cooldown counts only the frames spent running: a second or two of wandering
         # between attacks.
         "minCooldownAttack": 1.2, "maxCooldownAttack": 2.0, "recoilValue": 0,
         "timeNotChangeState": TIME_NOT_CHANGE_STATE,
         "bodySize": {"x": 3.2, "y": 3.9}, "bodyOffset": {"x": 0, "y": 2.05},
         "timeDelayChangePoint": 0.1, "trnBlue": "Blue", "trnRed": "Red", "objLaserBlue": "LaserBlue",
         "objLaserRed": "LaserRed", "objGround1": "Ground1", "objGround2": "Ground2", "objGround3": "Ground3",
         "skill3Vevedor": "Skill3", "audioSpawn": "GroundRumble", "audioBossTalk": "ToiletFlush",
         "audioLaser2": "LaserBlast", "audioImpact": "GroundSlam", "audioAtk3": "BeamBlast",
         "groundCrack1": "ExplosionSmall", "groundCrack2": "ExplosionSmall", "groundCrack3": "ExplosionSmall",
         "objLaserHit": "Charge", "objSkill3LaserHit": "SpawnBurst", "slowdownFactor": 0.005}
    kids = [
        muzzle("Blue", BLUE, P.GLOW_CYAN),
        muzzle("Red", RED, P.GLOW_RED),
        laser("LaserBlue", BLUE, P.GLOW_CYAN),
        laser("LaserRed", RED, P.GLOW_RED),
        crack("Ground1", SLAMS[0], False),
        crack("Ground2", SLAMS[1], False),
        crack("Ground3", SLAMS[2], True),
        skill3(),
        beam_drawing("Beam", P.E_TOXIC_LIGHT, P.WHITE, 0.8, 21),
        beam_impact(),
        charge(),
        spawn_burst(),
    ]
    kids[kids.index(next(k for k in kids if k["name"] == "Beam"))]["active"] = False
    skel = {"skeletonDataAsset": "Vevedor", "sortingLayer": 0, "sortingOrder": 2, "animationName": "",
            "defaultMix": 0.1}
    return node("Vevedor", layer=0, comps=[
        {"type": "SkeletonAnimation", "fields": skel},
        {"type": "HurtFlashEffect", "fields": {"flashColor": {"r": 1, "g": 0.8, "b": 0.7, "a": 0.35},
                                               "flashCount": 1, "interval": 0.05}},
        G.animator_component("Vevedor"),
        {"type": "VedavezController", "fields": f}], children=kids)


def drop():
    """What falls from the sky: a cracked porcelain boulder wrapped in fire, point first."""
    k = 1.5
    body = shape("poly", fill=P.E_PORCELAIN_SHADE, points=[(x * k, y * k) for x, y in (
        (-0.45, 0.3), (0.0, 0.5), (0.45, 0.28), (0.5, -0.15), (0.15, -0.5), (-0.3, -0.42), (-0.52, -0.05))], ow=0.06)
    cracks = shape("stroke", fill=P.E_MAGENTA, outline=P.E_PLUM_DARK, ow=0.02, sw=0.1, shade=0,
                   points=[(x * k, y * k) for x, y in ((-0.3, 0.2), (0.0, 0.0), (0.2, 0.25), (0.05, -0.3))])
    flame = particles(3, looping=True, duration=1, maxParticles=60, rateOverTime=80, blend=1,
                      startLifetime={"min": 0.15, "max": 0.3}, startSpeed={"min": 1.0, "max": 3.0},
                      startSize={"min": 0.6, "max": 1.1}, startColor=col(P.FLAME_CORE), startColorMax=col(P.FLAME),
                      shape=0, shapeAngle=20, shapeRadius=0.3,
                      colorOverLifetime=fade(col(P.FLAME_CORE), col(P.CHARCOAL, 0)), sizeOverLifetime=size_curve(1, 2))
    return node("VevedorAttack2Bullet", comps=[sr(body, 12, layer=2)], children=[
        node("Cracks", comps=[sr(cracks, 13, layer=2)]),
        node("Trail", (0, 0.65), comps=[flame]),
        node("Halo", comps=[sr(shape("ellipse", 2.2, 2.2, P.FLAME, ow=0, shade=0, fa=0.4), 11, layer=2, blend=1)]),
    ])


def smoke():
    """The hole in the sky a drop comes out of: a dark puff at the top of the screen."""
    return node("VevedorSmokeSkill2", comps=[
        {"type": "DisableWithTime", "fields": {"time": 1.2, "audioClip": ""}},
        particles(2, blend=0, maxParticles=24, bursts=burst(16), startLifetime={"min": 0.7, "max": 1.1},
                  startSpeed={"min": 0.5, "max": 2.0}, startSize={"min": 1.0, "max": 1.8},
                  startColor=col(P.CHARCOAL, 0.85), startColorMax=col(P.E_PLUM_DARK, 0.85), shape=1,
                  shapeRadius=0.6, drag=1.5, colorOverLifetime=fade(col(P.CHARCOAL, 0.85), col(P.DARK_GREY, 0)),
                  sizeOverLifetime=size_curve(0.6, 1.5))])


def blast(name, radius, scale, spark, with_fire):
    """A blast whose object sits at the middle of a hero standing on the mark (the boss puts it
    0.7 above the mark): the drawings hang down to the mark on the street."""
    kids = [node("Ground", (0, -0.7), children=B.impact("x", scale, 1.0, with_fire) + [
        node("Scorch", comps=[sr(shape("ellipse", 2.0 * scale, 0.7 * scale, P.CHARCOAL, ow=0, shade=0, fa=0.55),
                                 -987)]),
        node("Sparks", comps=[particles(5, maxParticles=30, bursts=burst(24), startLifetime={"min": 0.15, "max": 0.4},
                                        startSpeed={"min": 4.0, "max": 9.0}, startSize={"min": 0.08, "max": 0.2},
                                        startColor=col(P.WHITE), startColorMax=col(spark), shape=1, shapeRadius=0.2,
                                        gravityModifier=0.8, colorOverLifetime=fade(col(P.WHITE), col(spark, 0)))]),
    ])]
    return node(name, comps=[{"type": "SpiderRocketExplosion", "fields": {"radius": radius}},
                             {"type": "DisableWithTime", "fields": {"time": 1.0, "audioClip": ""}}], children=kids)


def main():
    prefabs = os.path.join(ROOT, "assets/prefabs")
    animators = os.path.join(ROOT, "assets/animators")
    out = {
        "Vevedor": vevedor(),
        "VevedorAttack1Effect": blast("VevedorAttack1Effect", 0.9, 0.8, P.GLOW_CYAN, False),
        "VevedorAttack2Bullet": drop(),
        "VevedorAttack2Effect": blast("VevedorAttack2Effect", 0.9, 1.0, P.FLAME, True),
        "VevedorSmokeSkill2": smoke(),
    }
    for name, prefab in out.items():
        write(os.path.join(prefabs, name + ".json"), prefab)
    write(os.path.join(animators, "Vevedor_Animator.json"), controller())

    pools_path = os.path.join(ROOT, "data/GameConfig/Pools.json")
    enum_names = re.findall(r'"(\w+)"', open(os.path.join(ROOT, "game/core/EffectEnum.h")).read().split("names = {")[1])
    text = open(pools_path).read()
    for name in out:
        tag = enum_names.index(name)
        line = r'\{"tag": %d, "amountToPool": (\d+), "objectToPool": "(%s)?"' % (tag, name)
        text = re.sub(line, '{"tag": %d, "amountToPool": %d, "objectToPool": "%s"' % (tag, POOL_COUNTS[name], name),
                      text)
    open(pools_path, "w").write(text)


if __name__ == "__main__":
    main()
