"""The box monster's prefab, its animation controller, its two strike effects and their pool
lines; gen_bosses.py writes them with the train spider's. The reach of the strikes and the
moments they land come from its rig's description (tools/riggen/boss_boxi.py), so the hit boxes
cover exactly the marks the animations show on the ground."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import gen_enemies as G  # noqa: E402
from gen_enemies import P, burst, col, fade, node, particles, size_curve  # noqa: E402

sys.path.insert(0, os.path.join(G.ROOT, "tools/riggen"))
import boss_boxi as R  # noqa: E402

# Seconds of the rig's animations: (length, [(time, clip event)]).
ATTACKS = {
    "Attack1": (1.6, [(R.HAMMER_LAND, "ShakeAtk1")]),
    "Attack2": (1.4, [(R.SWING_LAND, "ShakeAtk2")]),
    "Attack3": (2.0, [(R.LEAP_LAND, "ShakeAtk3")]),
}
DIE = (2.4, [(0.0, "DoSlowMotion"), (R.DIE_BLAST, "Explosion")])
HIT_DELAY = 0.3
# Long enough in the dying state for the slow motion to end before the kill counts.
DEAD_DELAY = 3.0
# Hit boxes: facing left at scale 1 (the rig is mirrored), a thin band about a body's height up
# so a hero a step above or below the boss's row is out of reach. (x, y, width, height)
BOXES = {
    0: (-R.HAMMER_MARK[0], 0.7, R.HAMMER_MARK[1], 0.6),
    1: (-R.SWING_MARK[0], 0.7, R.SWING_MARK[1], 0.8),
    2: (0.0, 0.7, 2 * R.WAVE_REACH, 0.2),
}

POOL_COUNTS = {"BoxiBoo": 1, "BoxiBooHitAttack1": 4, "BoxiBooHitAttack2": 8}


def controller():
    params = [{"name": n, "type": "Trigger"} for n in
              ("Idle", "Run", "Hit", "Attack1", "Attack2", "Attack3", "IdleToDefense", "DefenseToIdle", "Defense",
               "Die")]

    def on(trigger, to):
        return {"to": to, "conditions": [{"parameter": trigger, "mode": "If"}]}

    def after(to):
        return {"to": to, "conditions": [], "hasExitTime": True, "exitTime": 1}

    def st(name, behaviours, clip, loop, trans, events=None, length=None):
        s = {"name": name, "motion": clip, "loop": loop, "behaviours": behaviours, "transitions": trans}
        if events:
            s["events"] = [{"time": round(t / length, 4), "function": fn} for t, fn in events]
        return s

    def b(kind, clip, loop, **extra):
        out = {"type": kind, "animationClip": clip, "loop": loop}
        out.update(extra)
        return out

    die = on("Die", "Dead")
    attacks = [on("Attack1", "Attack1"), on("Attack2", "Attack2"), on("Attack3", "Attack3")]
    stance = on("IdleToDefense", "IdleToDefense")
    states = [
        st("Idle", [b("BoxiIdleFMS", "Idle", True)], "Idle", True,
           [on("Run", "Run"), on("Hit", "Hit")] + attacks + [stance, die]),
        st("Run", [b("BoxiRunFMS", "Run", True)], "Run", True,
           [on("Idle", "Idle"), on("Hit", "Hit")] + attacks + [stance, die]),
        st("Hit", [b("NpcHitFMS", "Hit", False, timeDelayAttack=HIT_DELAY)], "Hit", False,
           [on("Idle", "Idle"), on("Run", "Run")] + attacks + [stance, die]),
    ]
    for name, (length, events) in ATTACKS.items():
        # A strike plays through, recovery included, whatever is asked meanwhile; then the boss
        # stands until its driver moves it on.
        states.append(st(name, [b("BoxiAttackFMS", name, False)], name, False, [die, after("Idle")], events, length))
    states += [
        st("IdleToDefense", [b("NpcBaseFMS", "IdleToDefense", False)], "IdleToDefense", False,
           [die, on("DefenseToIdle", "DefenseToIdle"), on("Defense", "Defense"), after("Defense")]),
        st("Defense", [b("BoxiDefenseFMS", "Defense", True)], "Defense", True,
           [die, on("DefenseToIdle", "DefenseToIdle")]),
        st("DefenseToIdle", [b("NpcBaseFMS", "DefenseToIdle", False)], "DefenseToIdle", False, [die, after("Idle")]),
        st("Dead", [b("NpcDeadFMS", "Die", False, timeDelayDissapear=DEAD_DELAY)], "Die", False, [], DIE[1], DIE[0]),
    ]
    return {"parameters": params, "defaultState": "Idle", "states": states}


def shock_wave():
    """Dust and grit racing out along the ground both ways from the landing."""
    def front(name, rot):
        return node(name, rot=rot, comps=[particles(
            1, blend=0, maxParticles=40, bursts=burst(30), startLifetime={"min": 0.3, "max": 0.45},
            startSpeed={"min": 10.0, "max": 17.0}, startSize={"min": 0.45, "max": 0.9}, startColor=col(P.PAPER, 0.9),
            startColorMax=col(P.LIGHT_GREY, 0.85), shape=0, shapeAngle=6, shapeRadius=0.2, drag=2.5,
            colorOverLifetime=fade(col(P.PAPER, 0.9), col(P.LIGHT_GREY, 0)), sizeOverLifetime=size_curve(0.6, 1.7))])

    grit = particles(2, blend=0, maxParticles=30, bursts=burst(24), startLifetime={"min": 0.4, "max": 0.7},
                     startSpeed={"min": 3.0, "max": 7.0}, startSize={"min": 0.1, "max": 0.22},
                     startColor=col(P.DARK_GREY), startColorMax=col(P.BROWN_DARK), shape=0, shapeAngle=60,
                     shapeRadius=0.5, gravityModifier=1.6)
    return node("ShockWave", (0, 0.15), [{"type": "DisableWithTime", "fields": {"time": 0.9, "audioClip": ""}}],
                [front("Left", 90), front("Right", -90), node("Grit", comps=[grit])], active=False)


def slam_dust():
    """A low cloud thrown out along the street where the hammer lands, whether it hits or not."""
    return node("SlamDust", comps=[
        {"type": "DisableWithTime", "fields": {"time": 0.8, "audioClip": ""}},
        particles(1, blend=0, maxParticles=30, bursts=burst(22), startLifetime={"min": 0.35, "max": 0.6},
                  startSpeed={"min": 2.0, "max": 5.5}, startSize={"min": 0.4, "max": 0.85},
                  startColor=col(P.PAPER, 0.9), startColorMax=col(P.LIGHT_GREY, 0.85), shape=2,
                  boxSize={"x": 2.0, "y": 0.2}, drag=3.5,
                  colorOverLifetime=fade(col(P.PAPER, 0.85), col(P.LIGHT_GREY, 0)),
                  sizeOverLifetime=size_curve(0.7, 1.5))], active=False)


def crate_burst():
    """Boards, splinters and bent bands flung out as the crate blows apart."""
    boards = particles(4, blend=0, maxParticles=24, bursts=burst(16), startLifetime={"min": 0.9, "max": 1.4},
                       startSpeed={"min": 5.0, "max": 11.0}, startSize={"min": 0.3, "max": 0.55},
                       startRotation={"min": 0, "max": 360}, startColor=col(P.WOOD), startColorMax=col(P.TAN),
                       shape=1, shapeRadius=0.8, gravityModifier=2.2, drag=0.6, renderMode=1, lengthScale=2.5)
    bands = particles(4, blend=0, maxParticles=12, bursts=burst(8), startLifetime={"min": 0.9, "max": 1.3},
                      startSpeed={"min": 6.0, "max": 12.0}, startSize={"min": 0.15, "max": 0.3},
                      startColor=col(P.GUNMETAL), startColorMax=col(P.STEEL), shape=1, shapeRadius=0.6,
                      gravityModifier=2.4, drag=0.5, renderMode=1, lengthScale=3)
    return node("CrateBurst", comps=[{"type": "DisableWithTime", "fields": {"time": 1.6, "audioClip": ""}}],
                children=[node("Boards", comps=[boards]), node("Bands", comps=[bands])], active=False)


def defense_sparks():
    """Sparks thrown off the shut crate by each shot, emitted by the boss where the shot struck."""
    return node("DefenseSparks", (1.2, 1.2), [particles(
        6, playOnAwake=False, maxParticles=60, startLifetime={"min": 0.12, "max": 0.3},
        startSpeed={"min": 3.0, "max": 7.5}, startSize={"min": 0.06, "max": 0.12}, startColor=col(P.MUZZLE_CORE),
        startColorMax=col(P.FLAME), shape=1, shapeRadius=0.05, gravityModifier=1.2, drag=1.5, renderMode=1,
        lengthScale=3, colorOverLifetime=fade(col("ffffff"), col(P.FLAME, 0)))])


def boxi():
    f = {"enemyID": 4, "audioHit": "HitObjectNotDestroy", "audioAttack": "BoxiSlam", "audioDie": "BoxiCreak",
         "minCooldownAttack": 0, "maxCooldownAttack": 0, "recoilValue": 0, "timeNotChangeState": 2,
         "bodySize": {"x": 2.9, "y": 3.4}, "bodyOffset": {"x": 0, "y": 1.75},
         "audioAttack2": "BoxiPunch", "audioAttack3": "BoxiQuake", "audioDef": "BoxiClang",
         "audioIdleToDef": "BoxiLid", "audioExplosion": "BoxBreak", "boxiRoar": "BossRoar",
         "spiderJumpDown": "SpiderJumpDown", "spiderJumpUp": "SpiderJumpUp", "bossLanding": "BossLanding",
         "parShockWave": "ShockWave", "slowdownFactor": 0.005,
         "defenseSize": {"x": 2.7, "y": 2.7}, "defenseOffset": {"x": 0, "y": 1.35},
         "boxAttack1": "BoxAttack1", "boxAttack2": "BoxAttack2", "boxAttack3": "BoxAttack3", "hitWindow": 0.15,
         "defenseSpark": "DefenseSparks", "slamDust": "SlamDust", "crateBurst": "CrateBurst"}
    kids = [shock_wave(), defense_sparks(), slam_dust(), crate_burst()]
    for index, (x, y, w, h) in BOXES.items():
        kids.append(node("BoxAttack%d" % (index + 1), (x, y), [{"type": "BoxiBoxAttack", "fields": {
            "boxAttackIndex": index, "size": {"x": w, "y": h}}}], active=False))
    skel = {"skeletonDataAsset": "BoxiBoo", "sortingLayer": 0, "sortingOrder": 2, "animationName": "",
            "defaultMix": 0.08}
    return node("BoxiBoo", layer=0, comps=[
        {"type": "SkeletonAnimation", "fields": skel},
        {"type": "HurtFlashEffect", "fields": {"flashColor": {"r": 1, "g": 0.6, "b": 0.45, "a": 0.5},
                                               "flashCount": 1, "interval": 0.05}},
        G.animator_component("BoxiBoo"),
        {"type": "BoxiBoxController", "fields": f}], children=kids)


def hammer_crater():
    """Where both fists come down: a flash, a ring of dust, chunks of street kicked up."""
    return node("BoxiBooHitAttack1", comps=[{"type": "DisableWithTime", "fields": {"time": 1.0, "audioClip": ""}}],
                children=[
        node("Flash", comps=[particles(5, maxParticles=2, bursts=burst(1), startLifetime={"min": 0.1, "max": 0.12},
                                       startSpeed={"min": 0, "max": 0}, startSize={"min": 2.6, "max": 2.8},
                                       startColor=col(P.WHITE), colorOverLifetime=fade(col("ffffff"), col(P.WHITE, 0)),
                                       sizeOverLifetime=size_curve(0.5, 1.2))]),
        node("Dust", comps=[particles(1, blend=0, maxParticles=40, bursts=burst(28),
                                      startLifetime={"min": 0.4, "max": 0.75}, startSpeed={"min": 2.5, "max": 6.5},
                                      startSize={"min": 0.45, "max": 0.95}, startColor=col(P.PAPER, 0.9),
                                      startColorMax=col(P.LIGHT_GREY, 0.8), shape=1, shapeRadius=0.5, drag=3,
                                      colorOverLifetime=fade(col(P.PAPER, 0.85), col(P.LIGHT_GREY, 0)),
                                      sizeOverLifetime=size_curve(0.7, 1.6))]),
        node("Chunks", comps=[particles(2, blend=0, maxParticles=24, bursts=burst(18),
                                        startLifetime={"min": 0.45, "max": 0.8}, startSpeed={"min": 4.0, "max": 8.0},
                                        startSize={"min": 0.12, "max": 0.26}, startColor=col(P.DARK_GREY),
                                        startColorMax=col(P.CHARCOAL), shape=0, shapeAngle=40, shapeRadius=0.4,
                                        gravityModifier=1.8)]),
    ])


def punch_burst():
    """A blow landing on a body: a hot star of a flash, sparks and splinters of the crate."""
    return node("BoxiBooHitAttack2", comps=[{"type": "DisableWithTime", "fields": {"time": 0.6, "audioClip": ""}}],
                children=[
        node("Flash", comps=[particles(6, maxParticles=2, bursts=burst(1), startLifetime={"min": 0.09, "max": 0.11},
                                       startSpeed={"min": 0, "max": 0}, startSize={"min": 1.5, "max": 1.7},
                                       startColor=col(P.MUZZLE_CORE),
                                       colorOverLifetime=fade(col("ffffff"), col(P.ORANGE, 0)),
                                       sizeOverLifetime=size_curve(0.6, 1.3))]),
        node("Sparks", comps=[particles(5, maxParticles=30, bursts=burst(22), startLifetime={"min": 0.12, "max": 0.3},
                                        startSpeed={"min": 4.0, "max": 9.0}, startSize={"min": 0.08, "max": 0.16},
                                        startColor=col(P.MUZZLE_CORE), startColorMax=col(P.ORANGE), shape=1,
                                        shapeRadius=0.05, drag=3, renderMode=1, lengthScale=3,
                                        colorOverLifetime=fade(col("ffffff"), col(P.ORANGE, 0)))]),
        node("Splinters", comps=[particles(4, blend=0, maxParticles=16, bursts=burst(10),
                                           startLifetime={"min": 0.3, "max": 0.55}, startSpeed={"min": 2.5, "max": 5.5},
                                           startSize={"min": 0.08, "max": 0.16}, startRotation={"min": 0, "max": 360},
                                           startColor=col(P.WOOD), startColorMax=col(P.TAN), shape=1,
                                           shapeRadius=0.1, gravityModifier=1.4)]),
    ])


def prefabs():
    return {"BoxiBoo": boxi(), "BoxiBooHitAttack1": hammer_crater(), "BoxiBooHitAttack2": punch_burst()}
