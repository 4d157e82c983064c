#!/usr/bin/env python3
"""Writes the train spider's prefabs (the four kinds), its animation controller, its rocket, the
warnings on the ground, its hit and death effects, and their pool lines; and the box monster's
(gen_boss_boxi.py). The shape and particle
helpers are the creeps' generator's (gen_enemies.py)."""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True

import gen_boss_boxi  # noqa: E402
import gen_enemies as G  # noqa: E402
from gen_enemies import P, burst, col, fade, node, particles, shape, size_curve, sr, write  # noqa: E402

ROOT = G.ROOT

# The rig's setup positions (facing left at scale 1) of the launch points and the landing point.
ROCKET_MOUTHS = [(-1.05, 0.62), (-0.7, 0.66), (-0.35, 0.66), (0.0, 0.62)]
POD = (-0.5, 1.02)
HULL_Y = 1.55

# The clip events of the fight, in seconds of the rig's animations (see tools/riggen/NAMES.md).
ATTACKS = {
    "Attack1": (1.1, [(0.55, "Attack1"), (1.0, "ExitAttackBoss")]),
    "Attack2": (2.0, [(0.6, "Fire_Rocket_1"), (0.85, "Fire_Rocket_2"), (1.1, "Fire_Rocket_3"),
                      (1.35, "Fire_Rocket_4"), (1.9, "ExitAttackBoss")]),
    "Attack3": (2.4, [(0.5, "NotTakeDmg"), (0.8, "Tele"), (1.65, "CanTakeDmg"), (1.95, "Attack3"),
                      (2.3, "ExitAttackBoss")]),
}
DIE = (2.2, [(0.9, "Explosion")])
# After each attack the boss holds its last pose this long before choosing again: the player's
# window to hit back and to get clear of the next one.
RECOVERY = 0.8
# Long enough in the dying state for the slow motion to end before the kill counts.
DEAD_DELAY = 2.8

# One boss at a time: a single copy of each kind and of its death blast is made ahead; the pool
# grows if ever needed. Four rockets fly per volley.
POOL_COUNTS = {"SpiderTrain": 1, "SpiderTrainGray": 1, "SpiderTrainBlue": 1, "SpiderTrainYellow": 1,
               "SpiderTrainExplosionDead": 1, "SpiderRocket": 8, "RocketWarning": 8, "BossWarning": 2}

KINDS = [  # prefab, CreepID, skin, line of the talk (only the plain kind talks)
    ("SpiderTrain", 3, "", "Not bad, little gunner!\nThis isn't over!"),
    ("SpiderTrainGray", 6, "Gray", ""),
    ("SpiderTrainBlue", 7, "Blue", ""),
    ("SpiderTrainYellow", 8, "Yellow", ""),
]


def controller():
    params = [{"name": n, "type": "Trigger"} for n in ("Idle", "Run", "Attack1", "Attack2", "Attack3", "Die")]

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
    attacks = [on("Attack1", "Attack1"), on("Attack2", "Attack2"), on("Attack3", "Attack3")]
    states = [
        st("Idle", "NpcIdleFMS", "Idle", True, [on("Run", "Run")] + attacks + [die]),
        st("Run", "NpcRunFMS", "Run", True, [on("Idle", "Idle")] + attacks + [die]),
    ]
    for name, (length, events) in ATTACKS.items():
        # The decision after an attack waits for its whole animation and the recovery.
        states.append(st(name, "NpcAttack1FMS", name, False, [on("Idle", "Idle"), on("Run", "Run"), die],
                         {"timeDelayAttack": length + RECOVERY}, events, length))
    states.append(st("Dead", "NpcDeadFMS", "Die", False, [], {"timeDelayDissapear": DEAD_DELAY}, DIE[1], DIE[0]))
    return {"parameters": params, "defaultState": "Idle", "states": states}


def launch_puff(name, pos):
    return node(name, pos, [particles(4, playOnAwake=False, maxParticles=24, bursts=burst(14),
                                      startLifetime={"min": 0.25, "max": 0.5}, startSpeed={"min": 1.0, "max": 3.5},
                                      startSize={"min": 0.25, "max": 0.55}, startColor=col(P.FLAME_CORE),
                                      startColorMax=col(P.FLAME), shape=1, shapeRadius=0.1, drag=3,
                                      colorOverLifetime=fade(col(P.FLAME_CORE), col(P.DARK_GREY, 0)),
                                      sizeOverLifetime=size_curve(0.6, 1.6))])


def shock_wave():
    # A dust ring racing out along the ground from under the engine.
    return node("ShockWave", (0, 0.1), [
        {"type": "DisableWithTime", "fields": {"time": 0.9, "audioClip": ""}},
        particles(1, blend=0, maxParticles=48, bursts=burst(36), startLifetime={"min": 0.45, "max": 0.7},
                  startSpeed={"min": 5.0, "max": 9.0}, startSize={"min": 0.5, "max": 0.9},
                  startColor=col(P.PAPER, 0.85), startColorMax=col(P.LIGHT_GREY, 0.8), shape=1, shapeRadius=0.6,
                  drag=4, colorOverLifetime=fade(col(P.PAPER, 0.85), col(P.LIGHT_GREY, 0)),
                  sizeOverLifetime=size_curve(0.7, 1.6))], active=False)


def talk(line):
    text = {"type": "TextMesh", "fields": {"sortingLayer": 2, "sortingOrder": 31, "text": "", "fontSize": 40,
                                           "characterSize": 0.01, "color": col(P.OUTLINE)}}
    bubble = {"type": "SpeechBubble", "fields": {"message": line, "charactersPerSecond": 30}}
    return node("Talk", (0.6, 5.3), [
        {"type": "SkeletonAnimation", "fields": {"skeletonDataAsset": "BossChatBox", "sortingLayer": 2,
                                                 "sortingOrder": 30, "animationName": ""}}],
        [node("Text", (0, 0.05), [text, bubble], active=False)], active=False)


def spider(name, creep_id, skin, line):
    # The cooldown counts only the frames the boss spends running, which it leaves for idling
    # whenever it is in range but not yet cooled: a tenth of a second of running is a grace of
    # a second or two after the entrance, after which it attacks whenever it can.
    f = {"enemyID": creep_id, "audioHit": "", "audioAttack": "SpiderBite", "audioDie": "ExplosionBig",
         "minCooldownAttack": 0.05, "maxCooldownAttack": 0.15, "recoilValue": 0, "timeNotChangeState": 2,
         "bodySize": {"x": 3.9, "y": 2.9}, "bodyOffset": {"x": 0, "y": 1.55},
         "trnRock1": "Rock1", "trnRock2": "Rock2", "trnRock3": "Rock3", "trnRock4": "Rock4", "trnSkill3": "Skill3",
         "audioAttack2": "RocketLaunch", "audioAtk2Explosion": "ExplosionSmall", "audioAtk3": "SpiderJumpUp",
         "audioAtk3Landing": "BossLanding", "moveToAtk": "SteamHiss", "bossLanding": "BossLanding",
         "spiderJumpUp": "SpiderJumpUp", "spiderJumpDown": "SpiderJumpDown", "bossChatBox": "ChatBlip",
         "spiderRoar": "TrainHorn", "trnFollowCamera": "FollowCamera",
         "parShockWave": "ShockWave", "slowdownFactor": 0.005, "boxAttack1": "BoxAttack1",
         "boxAttack3": "BoxAttack3", "hitWindow": 0.15}
    kids = [launch_puff("Rock%d" % (i + 1), (-(POD[0] + x + 0.5), HULL_Y + POD[1] + y))
            for i, (x, y) in enumerate(ROCKET_MOUTHS)]
    kids += [
        node("Skill3", (0, 0.1)),
        node("FollowCamera", (0, 0)),
        shock_wave(),
        # The bite reaches ahead of the jaw; the landing covers the whole footprint.
        node("BoxAttack1", (-2.9, 1.2), [{"type": "SpiderTrainBoxAttack",
                                           "fields": {"boxAttackIndex": 0, "size": {"x": 2.2, "y": 1.8}}}],
             active=False),
        node("BoxAttack3", (0, 1.0), [{"type": "SpiderTrainBoxAttack",
                                       "fields": {"boxAttackIndex": 2, "size": {"x": 4.8, "y": 2.0}}}],
             active=False),
    ]
    if line:
        kids.append(talk(line))
        f.update({"objTalk": "Talk", "objText": "Talk/Text"})
    skel = {"skeletonDataAsset": "SpiderTrain", "sortingLayer": 0, "sortingOrder": 2, "animationName": "",
            "defaultMix": 0.1}
    if skin:
        skel["initialSkinName"] = skin
    return node(name, layer=0, comps=[
        {"type": "SkeletonAnimation", "fields": skel},
        {"type": "HurtFlashEffect", "fields": {"flashColor": {"r": 1, "g": 0.55, "b": 0.45, "a": 0.85},
                                               "flashCount": 1, "interval": 0.05}},
        G.animator_component("SpiderTrain"),
        {"type": "SpiderTrainController", "fields": f}], children=kids)


def rocket():
    # Drawn pointing along +x; the boss turns it up to climb and down to fall.
    body = shape("poly", fill=P.WHITE, points=[(-0.45, 0.13), (0.25, 0.13), (0.5, 0.0), (0.25, -0.13),
                                               (-0.45, -0.13)], ow=0.04)
    nose = shape("poly", fill=P.RED, points=[(0.22, 0.13), (0.5, 0.0), (0.22, -0.13)], ow=0.03)
    fins = shape("poly", fill=P.RED_DARK, points=[(-0.45, 0.13), (-0.62, 0.28), (-0.3, 0.13), (-0.3, -0.13),
                                                  (-0.62, -0.28), (-0.45, -0.13)], ow=0.03)
    band = shape("box", 0.08, 0.27, P.RED, ow=0.02, corner=0.01, shade=0)
    trail = particles(3, looping=True, duration=1, maxParticles=60, rateOverTime=70, blend=1,
                      startLifetime={"min": 0.18, "max": 0.35}, startSpeed={"min": 0.2, "max": 0.8},
                      startSize={"min": 0.2, "max": 0.4}, startColor=col(P.FLAME_CORE), startColorMax=col(P.FLAME),
                      shape=1, shapeRadius=0.06, colorOverLifetime=fade(col(P.FLAME_CORE), col(P.DARK_GREY, 0)),
                      sizeOverLifetime=size_curve(1.0, 2.0))
    return node("SpiderRocket", comps=[sr(body, 10, layer=2)], children=[
        node("Fins", comps=[sr(fins, 9, layer=2)]),
        node("Nose", comps=[sr(nose, 11, layer=2)]),
        node("Band", (-0.1, 0), comps=[sr(band, 11, layer=2)]),
        node("Trail", (-0.55, 0), comps=[trail]),
    ])


def ground_mark(name, comp, width, fill_time, extra=()):
    """A red ring on the ground with a disc that fills it as the blow comes: drawn just above the
    street (sorting layer 0, far back) so the figures stand over it."""
    h = width * 0.36
    return node(name, comps=[comp], children=[
        node("Ring", comps=[sr(shape("ellipse", width, h, P.RED, outline=P.GLOW_RED, ow=0.08, shade=0, fa=0.18),
                               -990)]),
        node("Fill", comps=[sr(shape("ellipse", width, h, P.GLOW_RED, ow=0, shade=0, fa=0.35), -989),
                            {"type": "WarningFill", "fields": {"duration": fill_time, "from": 0.1}}]),
        node("Cross", comps=[sr(shape("poly", fill=P.GLOW_YELLOW, points=[(-0.22, 0.03), (0.22, 0.03), (0.22, -0.03),
                                                                           (-0.22, -0.03)], ow=0.02, shade=0),
                                -988)]),
    ] + list(extra))


def spark_burst(name, time, count, speed, size, hot, mid, clip=""):
    return node(name, comps=[
        {"type": "DisableWithTime", "fields": {"time": time, "audioClip": clip}},
        particles(4, maxParticles=count + 8, bursts=burst(count), startLifetime={"min": 0.12, "max": 0.35},
                  startSpeed={"min": speed * 0.4, "max": speed}, startSize={"min": size * 0.5, "max": size},
                  startColor=col(hot), startColorMax=col(mid), shape=1, shapeRadius=0.05, drag=3,
                  colorOverLifetime=fade(col("ffffff"), col(mid, 0)), sizeOverLifetime=size_curve(1, 0.2))],
        children=[node("Flash", comps=[particles(5, maxParticles=2, bursts=burst(1),
                                                 startLifetime={"min": 0.08, "max": 0.1},
                                                 startSpeed={"min": 0, "max": 0},
                                                 startSize={"min": size * 4, "max": size * 4.5},
                                                 startColor=col(hot), colorOverLifetime=fade(col("ffffff"), col(hot, 0)),
                                                 sizeOverLifetime=size_curve(0.6, 1.3))])])


def impact(name, scale, time, with_fire):
    """Dust thrown out along the ground, rocks kicked up, and a flash (with fire for blasts)."""
    kids = [
        node("Dust", comps=[particles(1, blend=0, maxParticles=48, bursts=burst(30),
                                      startLifetime={"min": 0.4, "max": 0.8},
                                      startSpeed={"min": 2.0 * scale, "max": 6.0 * scale},
                                      startSize={"min": 0.4 * scale, "max": 0.9 * scale},
                                      startColor=col(P.PAPER, 0.85), startColorMax=col(P.LIGHT_GREY, 0.8), shape=1,
                                      shapeRadius=0.4 * scale, drag=3,
                                      colorOverLifetime=fade(col(P.PAPER, 0.8), col(P.LIGHT_GREY, 0)),
                                      sizeOverLifetime=size_curve(0.7, 1.5))]),
        node("Rocks", comps=[particles(2, blend=0, maxParticles=24, bursts=burst(16),
                                       startLifetime={"min": 0.4, "max": 0.7},
                                       startSpeed={"min": 3.0 * scale, "max": 7.0 * scale},
                                       startSize={"min": 0.1, "max": 0.22}, startColor=col(P.DARK_GREY),
                                       startColorMax=col(P.BROWN_DARK), shape=1, shapeRadius=0.3, gravityModifier=1.5)]),
        node("Flash", comps=[particles(3, maxParticles=2, bursts=burst(1), startLifetime={"min": 0.12, "max": 0.14},
                                       startSpeed={"min": 0, "max": 0},
                                       startSize={"min": 2.6 * scale, "max": 2.9 * scale},
                                       startColor=col(P.FLAME_CORE if with_fire else P.WHITE),
                                       colorOverLifetime=fade(col("ffffff"), col(P.WHITE, 0)),
                                       sizeOverLifetime=size_curve(0.5, 1.2))]),
    ]
    if with_fire:
        kids.append(node("Fireball", comps=[particles(2, maxParticles=16, bursts=burst(10),
                                                      startLifetime={"min": 0.25, "max": 0.45},
                                                      startSpeed={"min": 0.8 * scale, "max": 2.2 * scale},
                                                      startSize={"min": 0.9 * scale, "max": 1.5 * scale},
                                                      startColor=col(P.FLAME_CORE), startColorMax=col(P.FLAME),
                                                      shape=1, shapeRadius=0.3 * scale,
                                                      colorOverLifetime=fade(col(P.FLAME_CORE), col(P.CHARCOAL, 0)),
                                                      sizeOverLifetime=size_curve(0.6, 1.4))]))
    return kids


def main():
    prefabs = os.path.join(ROOT, "assets/prefabs")
    animators = os.path.join(ROOT, "assets/animators")
    out = {}
    for name, creep_id, skin, line in KINDS:
        out[name] = spider(name, creep_id, skin, line)
    out["SpiderRocket"] = rocket()
    # Shown for the rocket's 0.8 s fall and a moment after it lands.
    out["RocketWarning"] = ground_mark("RocketWarning", {"type": "RocketWarning", "fields": {"time": 0.95,
                                                                                          "radius": 1.1}},
                                       2.2, 0.8)
    # Where the leap comes down: bigger, with the siren; the landing follows about 1.15 s later.
    out["BossWarning"] = ground_mark("BossWarning", {"type": "BossWarning", "fields": {"time": 1.3,
                                                                                      "audioClip": "WarningSiren"}},
                                     4.8, 1.15)
    out["SpiderRocketExplosion"] = node("SpiderRocketExplosion", comps=[
        {"type": "SpiderRocketExplosion", "fields": {"radius": 1.1}},
        {"type": "DisableWithTime", "fields": {"time": 1.0, "audioClip": ""}}], children=impact("x", 1.0, 1.0, True))
    out["SpiderHitAttack1"] = spark_burst("SpiderHitAttack1", 0.45, 18, 7.0, 0.16, P.MUZZLE_CORE, P.ORANGE)
    out["SpiderHitAttack3"] = node("SpiderHitAttack3", comps=[
        {"type": "DisableWithTime", "fields": {"time": 1.0, "audioClip": ""}}], children=impact("x", 1.6, 1.0, False))
    dead = impact("x", 2.4, 2.5, True) + [
        node("Debris", comps=[particles(4, blend=0, maxParticles=40, bursts=burst(28),
                                        startLifetime={"min": 0.8, "max": 1.4}, startSpeed={"min": 5.0, "max": 12.0},
                                        startSize={"min": 0.2, "max": 0.45}, startColor=col(P.CHARCOAL),
                                        startColorMax=col(P.E_METAL_LIGHT), shape=1, shapeRadius=0.6,
                                        gravityModifier=2.0)]),
        node("Smoke", comps=[particles(1, blend=0, maxParticles=24, bursts=burst(16),
                                       startLifetime={"min": 1.2, "max": 2.0}, startSpeed={"min": 0.6, "max": 2.0},
                                       startSize={"min": 1.6, "max": 2.6}, startColor=col(P.CHARCOAL, 0.8), shape=1,
                                       shapeRadius=1.0, gravityModifier=-0.15, drag=1.0,
                                       colorOverLifetime=fade(col(P.CHARCOAL, 0.85), col(P.DARK_GREY, 0)),
                                       sizeOverLifetime=size_curve(0.7, 1.6))]),
        node("Sparks", comps=[particles(5, maxParticles=48, bursts=burst(40), startLifetime={"min": 0.3, "max": 0.8},
                                        startSpeed={"min": 6.0, "max": 14.0}, startSize={"min": 0.08, "max": 0.16},
                                        startColor=col(P.MUZZLE_CORE), startColorMax=col(P.FLAME), shape=1,
                                        shapeRadius=0.5, gravityModifier=0.8, drag=1.0)]),
    ]
    out["SpiderTrainExplosionDead"] = node("SpiderTrainExplosionDead", comps=[
        {"type": "DisableWithTime", "fields": {"time": 2.5, "audioClip": "ExplosionBig"}}], children=dead)
    out.update(gen_boss_boxi.prefabs())
    for name, prefab in out.items():
        write(os.path.join(prefabs, name + ".json"), prefab)
    write(os.path.join(animators, "SpiderTrain_Animator.json"), controller())
    write(os.path.join(animators, "BoxiBoo_Animator.json"), gen_boss_boxi.controller())

    pools_path = os.path.join(ROOT, "data/GameConfig/Pools.json")
    enum_names = re.findall(r'"(\w+)"', open(os.path.join(ROOT, "game/core/EffectEnum.h")).read().split("names = {")[1])
    text = open(pools_path).read()
    for name in out:
        tag = enum_names.index(name)
        count = POOL_COUNTS.get(name, gen_boss_boxi.POOL_COUNTS.get(name))
        line = r'\{"tag": %d, "amountToPool": (\d+), "objectToPool": "(%s)?"' % (tag, name)
        text = re.sub(line, lambda m: '{"tag": %d, "amountToPool": %s, "objectToPool": "%s"' % (
            tag, count if count is not None else m.group(1), name), text)
    open(pools_path, "w").write(text)


if __name__ == "__main__":
    main()
