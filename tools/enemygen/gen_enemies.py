#!/usr/bin/env python3
"""Writes the walking creeps' prefabs and animation controllers, their shots and blasts, and
their pool lines."""
import json
import os
import re
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools/riggen"))
import palette as P  # noqa: E402


def col(hexs, a=None):
    r, g, b = (int(hexs[i:i + 2], 16) / 255 for i in (0, 2, 4))
    alpha = int(hexs[6:8], 16) / 255 if len(hexs) > 6 else 1.0
    if a is not None:
        alpha = a
    return {"r": round(r, 3), "g": round(g, 3), "b": round(b, 3), "a": round(alpha, 3)}


WHITE = {"r": 1, "g": 1, "b": 1, "a": 1}
KIND = {"box": 0, "ellipse": 1, "poly": 2, "stroke": 3}


def shape(kind, w=1, h=1, fill="ffffff", outline=P.OUTLINE, ow=0.045, corner=0.0, points=None, shade=0.18,
          sw=0.1, fa=None):
    s = {"kind": KIND[kind], "width": w, "height": h, "cornerRadius": corner, "fill": col(fill, fa),
         "outline": col(outline), "outlineWidth": ow, "shadeBottom": shade}
    if points:
        s["points"] = [{"x": x, "y": y} for x, y in points]
    if kind == "stroke":
        s["strokeWidth"] = sw
    return s


def sr(shp, order, layer=0, color=None, blend=0):
    return {"type": "ShapeRenderer", "fields": {"sortingLayer": layer, "sortingOrder": order, "blend": blend,
                                                 "color": color or WHITE, "shape": shp}}


def node(name, pos=(0, 0), comps=(), children=(), rot=0, scale=None, layer=None, tag=None, active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    if layer is not None:
        n["layer"] = layer
    if tag:
        n["tag"] = tag
    if pos != (0, 0):
        n["localPosition"] = {"x": round(pos[0], 3), "y": round(pos[1], 3)}
    if rot:
        n["localRotation"] = rot
    if scale:
        n["localScale"] = {"x": scale[0], "y": scale[1]}
    if comps:
        n["components"] = list(comps)
    if children:
        n["children"] = list(children)
    return n


def part(name, pos, shp, order, extra=(), rot=0):
    """A shape on its own object, for parts the puppet does not move."""
    return node(name, pos, [sr(shp, order)], extra, rot=rot)


def particles(order, layer=2, **f):
    base = {"sortingLayer": layer, "sortingOrder": order, "looping": False, "playOnAwake": True,
            "duration": 0.4, "maxParticles": 32, "rateOverTime": 0, "blend": 1, "simulateInWorldSpace": True}
    base.update(f)
    return {"type": "ParticleSystem", "fields": base}


def burst(count):
    return [{"time": 0, "count": count, "cycles": 1, "interval": 0.01}]


def fade(c0, c1):
    return [{"time": 0, "color": c0}, {"time": 1, "color": c1}]


def size_curve(a, b):
    return [{"time": 0, "value": a}, {"time": 1, "value": b}]


def animator_component(name):
    return {"type": "Animator", "fields": {"controller": "Animator/" + name + "_Animator"}}


def hitbox(pos, size):
    return node("BoxAttack", pos, [{"type": "BoxAttackEnemy", "fields": {"size": {"x": size[0], "y": size[1]}}}],
                active=False)


WALL_MASK = 1 << 12


def write(path, obj):
    with open(path, "w") as fh:
        json.dump(obj, fh, indent=1)
        fh.write("\n")


def controller(attack_len, events, attack_delay, hit_delay=0.3, dead_delay=0.9, runner=False):
    """States on the triggers "Idle", "Run", "Hit", "Attack", "Die"; lengths come from the rig's
    animations of the same names (the attack's events too, but for "BeginAttack")."""
    params = [{"name": n, "type": "Trigger"} for n in ("Idle", "Run", "Hit", "Attack", "Die")]

    def st(sname, behaviour, clip, loop, length, trans, extra=None, evs=None):
        b = {"type": behaviour, "animationClip": clip, "loop": loop}
        if extra:
            b.update(extra)
        s = {"name": sname, "motion": clip, "loop": loop, "behaviours": [b], "transitions": trans}
        if evs:
            s["events"] = evs
        return s

    def on(trigger, to):
        return {"to": to, "conditions": [{"parameter": trigger, "mode": "If"}]}

    die = on("Die", "Dead")
    if runner:
        states = [
            st("Run", "NpcRunFMS", "Run", True, 0.4, [die]),
            st("Dead", "NpcDeadFMS", "Die", False, 0.6, [], {"timeDelayDissapear": dead_delay}),
        ]
        return {"parameters": params, "defaultState": "Run", "states": states}
    states = [
        st("Spawn", "NpcSpawnFMS", "Appear", False, 0, [die, {"to": "Idle", "exitTime": 1}]),
        st("Idle", "NpcIdleFMS", "Idle", True, 1.2, [on("Run", "Run"), on("Attack", "Attack"), on("Hit", "Hit"), die]),
        st("Run", "NpcRunFMS", "Run", True, 0.4, [on("Idle", "Idle"), on("Attack", "Attack"), on("Hit", "Hit"), die]),
        st("Attack", "NpcAttack1FMS", "Attack", False, attack_len,
           [on("Idle", "Idle"), on("Run", "Run"), on("Hit", "Hit"), die], {"timeDelayAttack": attack_delay},
           [{"time": t / attack_len, "function": fn} for t, fn in events] if events else None),
        st("Hit", "NpcHitFMS", "Hit", False, 0.3, [on("Idle", "Idle"), on("Run", "Run"), on("Attack", "Attack"), die],
           {"timeDelayAttack": hit_delay}),
        st("Dead", "NpcDeadFMS", "Die", False, 0.6, [], {"timeDelayDissapear": dead_delay}),
    ]
    return {"parameters": params, "defaultState": "Spawn", "states": states}


def controller_two_idles(attack_len, attack_delay, hit_delay=0.3, dead_delay=0.9):
    """The bomb thrower's states: as controller(), with two idle states on the triggers "Idle1"
    and "Idle2" (the code asks for "Idle2"); "Idle" is kept as a parameter so the base class's
    trigger resets find it."""
    params = [{"name": n, "type": "Trigger"} for n in ("Idle", "Idle1", "Idle2", "Run", "Hit", "Attack", "Die")]

    def st(sname, behaviour, clip, loop, trans, extra=None):
        b = {"type": behaviour, "animationClip": clip, "loop": loop}
        if extra:
            b.update(extra)
        return {"name": sname, "motion": clip, "loop": loop, "behaviours": [b], "transitions": trans}

    def on(trigger, to):
        return {"to": to, "conditions": [{"parameter": trigger, "mode": "If"}]}

    die = on("Die", "Dead")
    idles = [on("Idle1", "Idle1"), on("Idle2", "Idle2")]
    states = [
        st("Spawn", "NpcSpawnFMS", "Appear", False, [die, {"to": "Idle2", "exitTime": 1}]),
        st("Idle1", "NpcIdleFMS", "Idle", True, [on("Idle2", "Idle2"), on("Run", "Run"), on("Attack", "Attack"),
                                                 on("Hit", "Hit"), die]),
        st("Idle2", "NpcIdleFMS", "Idle2", True, [on("Idle1", "Idle1"), on("Run", "Run"), on("Attack", "Attack"),
                                                  on("Hit", "Hit"), die]),
        st("Run", "NpcRunFMS", "Run", True, idles + [on("Attack", "Attack"), on("Hit", "Hit"), die]),
        st("Attack", "NpcAttack1FMS", "Attack", False, idles + [on("Run", "Run"), on("Hit", "Hit"), die],
           {"timeDelayAttack": attack_delay}),
        st("Hit", "NpcHitFMS", "Hit", False, idles + [on("Run", "Run"), on("Attack", "Attack"), die],
           {"timeDelayAttack": hit_delay}),
        st("Dead", "NpcDeadFMS", "Die", False, [], {"timeDelayDissapear": dead_delay}),
    ]
    _ = attack_len
    return {"parameters": params, "defaultState": "Spawn", "states": states}


def main():
    prefabs = os.path.join(ROOT, "assets/prefabs")
    animators = os.path.join(ROOT, "assets/animators")
    os.makedirs(prefabs, exist_ok=True)
    out = {}

    # The creeps: a rig on the root (facing left at scale 1), the gauge rig as the first child,
    # the melee box of the brawlers at the rig's "hitbox" bone.
    def creep(name, cls, creep_id, body, gauge_y, fields, box=None):
        f = {"enemyID": creep_id, "audioHit": "EnemyHit", "audioDie": "EnemyDeath", "layerWallDefense": WALL_MASK,
             "bodySize": {"x": body[0], "y": body[1]}, "bodyOffset": {"x": 0, "y": round(body[1] / 2, 3)}}
        kids = [node("Gauge", (0, gauge_y), [
            {"type": "SkeletonAnimation", "fields": {"skeletonDataAsset": "Gauge", "sortingLayer": 1,
                                                     "sortingOrder": 5, "animationName": ""}},
            {"type": "SkeletonGauge", "fields": {"fillPercent": 1}}])]
        if box:
            pos, size = box
            kids.append(hitbox(pos, size))
            f["boxAttack"] = "BoxAttack"
        f.update(fields)
        return node(name, layer=6, comps=[
            {"type": "SkeletonAnimation", "fields": {"skeletonDataAsset": name, "sortingLayer": 0, "sortingOrder": 2,
                                                     "animationName": "", "defaultMix": 0.08}},
            {"type": "HurtFlashEffect", "fields": {"flashColor": {"r": 1, "g": 1, "b": 1, "a": 0.9},
                                                   "flashCount": 2, "interval": 0.05}},
            animator_component(name),
            {"type": cls, "fields": f}], children=kids)

    brawl = {"minCooldownAttack": 2.0, "maxCooldownAttack": 3.0, "recoilValue": 0.18,
             "audioAttack": "HitObjectNotDestroy"}
    out["JumboJosh"] = creep("JumboJosh", "JumboJoshController", 0, (0.9, 1.6), 2.05,
                             dict(brawl, minRange=1.0, maxRange=1.45), ((-0.85, 0.7), (1.1, 1.3)))
    out["Jumbo2"] = creep("Jumbo2", "JumboJoshController", 11, (1.0, 1.8), 2.25,
                          dict(brawl, minRange=1.1, maxRange=1.6, recoilValue=0.14), ((-0.94, 0.75), (1.2, 1.4)))
    out["Jumbo3"] = creep("Jumbo3", "JumboJoshController", 12, (1.1, 2.0), 2.55,
                          dict(brawl, minRange=1.2, maxRange=1.75, recoilValue=0.1, minCooldownAttack=2.4,
                               maxCooldownAttack=3.4), ((-1.06, 0.85), (1.3, 1.5)))
    out["ToiletManCreep"] = creep("ToiletManCreep", "ToiletManController", 15, (0.8, 2.2), 2.7,
                                  {"minRange": 1.0, "maxRange": 1.5, "minCooldownAttack": 2.0,
                                   "maxCooldownAttack": 3.0, "recoilValue": 0.14,
                                   "audioAttackList": ["BossRoar", "Scream", "EnemyHit"]},
                                  ((-0.8, 0.9), (1.1, 1.5)))
    out["Juan"] = creep("Juan", "JuanController", 1, (0.8, 1.5), 1.9,
                        {"audioAttack": "ShotRifle", "minCooldownAttack": 2.2, "maxCooldownAttack": 3.2,
                         "recoilValue": 0.16})
    out["Green"] = creep("Green", "GreenController", 14, (1.0, 1.25), 1.6,
                         {"audioAttack": "Flame", "minRange": 3.5, "maxRange": 5.5, "bulletSpeed": 6.5,
                          "minCooldownAttack": 2.6, "maxCooldownAttack": 3.6, "recoilValue": 0.12})
    out["CaptainFiddle"] = creep("CaptainFiddle", "CaptainFiddleController", 2, (0.8, 1.1), 1.45,
                                 {"audioAttack": "ExplosionBig", "recoilValue": 0.1})

    # Shots and blasts.
    out["BulletJuan"] = node("BulletJuan", comps=[
        {"type": "BulletJuanController", "fields": {"timeDisable": 2.6, "fireForce": 7.5, "colliderRadius": 0.16}}],
        children=[
            node("Glow", comps=[sr(shape("ellipse", 0.62, 0.36, P.GLOW_RED, ow=0, shade=0, fa=0.45), 6, layer=2,
                                   blend=1)]),
            node("Core", comps=[sr(shape("ellipse", 0.38, 0.2, P.GLOW_PINK, outline=P.RED_DARK, ow=0.03, shade=0), 7,
                                   layer=2)]),
        ])
    out["EffectBulletJuan"] = node("EffectBulletJuan", comps=[
        {"type": "DisableWithTime", "fields": {"time": 0.45, "audioClip": ""}},
        particles(0, maxParticles=24, bursts=burst(12), startLifetime={"min": 0.12, "max": 0.3},
                  startSpeed={"min": 2.0, "max": 5.0}, startSize={"min": 0.06, "max": 0.14},
                  startColor=col(P.GLOW_PINK), startColorMax=col(P.E_MAGENTA), shape=1, shapeRadius=0.03, drag=3,
                  colorOverLifetime=fade(col("ffffff"), col(P.E_MAGENTA, 0)), sizeOverLifetime=size_curve(1, 0.2))],
        children=[node("Flash", comps=[particles(1, maxParticles=2, bursts=burst(1),
                                                 startLifetime={"min": 0.1, "max": 0.12},
                                                 startSpeed={"min": 0, "max": 0}, startSize={"min": 0.55, "max": 0.7},
                                                 startColor=col(P.GLOW_PINK),
                                                 colorOverLifetime=fade(col("ffffff"), col(P.GLOW_PINK, 0)),
                                                 sizeOverLifetime=size_curve(0.6, 1.2))])])
    out["GreenBullet"] = node("GreenBullet", comps=[{"type": "BulletGreen", "fields": {"colliderRadius": 0.2}}],
                              children=[
                                  node("Glow", comps=[sr(shape("ellipse", 0.66, 0.66, P.E_TOXIC_LIGHT, ow=0, shade=0,
                                                               fa=0.35), 6, layer=2, blend=1)]),
                                  node("Ball", comps=[sr(shape("ellipse", 0.36, 0.36, P.E_TOXIC_LIGHT,
                                                               outline=P.E_SLIME_DARK, ow=0.04, shade=0.3), 7,
                                                         layer=2)]),
                                  node("Drip", comps=[particles(5, looping=True, duration=1, maxParticles=20,
                                                                rateOverTime=18, blend=0,
                                                                startLifetime={"min": 0.2, "max": 0.4},
                                                                startSpeed={"min": 0.1, "max": 0.5},
                                                                startSize={"min": 0.06, "max": 0.12},
                                                                startColor=col(P.E_TOXIC), shape=1, shapeRadius=0.12,
                                                                gravityModifier=0.4,
                                                                colorOverLifetime=fade(col(P.E_TOXIC),
                                                                                       col(P.E_SLIME_DARK, 0)))]),
                              ])

    def blast(name, comp, radius, scale, hot, mid, smoke, clip):
        area = [{"type": comp, "fields": {"radius": radius}}] if comp else []
        return node(name, comps=area + [
            {"type": "DisableWithTime", "fields": {"time": 0.9, "audioClip": clip}},
            particles(2, maxParticles=64, bursts=burst(48), startLifetime={"min": 0.2, "max": 0.55},
                      startSpeed={"min": 3.5 * scale, "max": 10.0 * scale}, startSize={"min": 0.15, "max": 0.4},
                      startColor=col(hot), startColorMax=col(mid), shape=1, shapeRadius=0.1, drag=4,
                      colorOverLifetime=fade(col("ffffff"), col(mid, 0)), sizeOverLifetime=size_curve(1, 0.3))],
            children=[
                node("Flash", comps=[particles(3, maxParticles=2, bursts=burst(1), startLifetime={"min": 0.14, "max": 0.16},
                                               startSpeed={"min": 0, "max": 0},
                                               startSize={"min": 3.0 * scale, "max": 3.3 * scale},
                                               startColor=col(hot), colorOverLifetime=fade(col("ffffff"), col(hot, 0)),
                                               sizeOverLifetime=size_curve(0.5, 1.1))]),
                node("Fireball", comps=[particles(2, maxParticles=12, bursts=burst(8),
                                                  startLifetime={"min": 0.25, "max": 0.4},
                                                  startSpeed={"min": 0.6 * scale, "max": 1.8 * scale},
                                                  startSize={"min": 0.9 * scale, "max": 1.4 * scale},
                                                  startColor=col(hot), startColorMax=col(mid), shape=1,
                                                  shapeRadius=0.25 * scale,
                                                  colorOverLifetime=fade(col(hot), col(smoke, 0)),
                                                  sizeOverLifetime=size_curve(0.6, 1.3))]),
                node("Smoke", comps=[particles(1, blend=0, maxParticles=16, bursts=burst(10),
                                               startLifetime={"min": 0.5, "max": 0.8},
                                               startSpeed={"min": 0.5 * scale, "max": 1.5 * scale},
                                               startSize={"min": 0.5 * scale, "max": 0.9 * scale},
                                               startColor=col(smoke, 0.75), shape=1, shapeRadius=0.3 * scale,
                                               gravityModifier=-0.1, drag=1.5,
                                               colorOverLifetime=fade(col(smoke, 0.8), col(smoke, 0)),
                                               sizeOverLifetime=size_curve(0.7, 1.4))]),
            ])

    # The runner's blast is drawn only: it deals its damage by contact, not through a blast area.
    out["CaptainFiddleExplosion"] = blast("CaptainFiddleExplosion", None, 0, 1.0, P.FLAME_CORE, P.FLAME,
                                          P.CHARCOAL, "")
    out["EffectBulletBomb"] = blast("EffectBulletBomb", "BombExplosion", 1.1, 0.9, P.FLAME_CORE, P.ORANGE,
                                    P.DARK_GREY, "ExplosionSmall")


    # The fliers: the drone hovers on its rig's body above the ground point of its object, so its
    # body box (what the hero's shots hit) sits up there too; it draws in front of the walkers.
    def drone(name, creep_id, fields):
        # The box reaches down to the hero's muzzle row, so a hero on the drone's row can hit it.
        d = creep(name, "DroneController", creep_id, (1.0, 1.0), 2.15, fields)
        d["components"][0]["fields"]["sortingLayer"] = 1
        d["components"][3]["fields"]["bodyOffset"] = {"x": 0, "y": 1.0}
        return d

    out["Drone"] = drone("Drone", 9, {"audioAttack": "DroneShot", "minCooldownAttack": 1.6, "maxCooldownAttack": 2.6,
                                      "recoilValue": 0.2, "minRange": 8})

    # The bomb thrower, with a landing mark per throw: a ring the size of the blast on the ground
    # and a disc that grows to fill it as the bomb comes down.
    def landing_mark(name):
        return node(name, active=False, comps=[{"type": "BombLandingMark", "fields": {"radius": 1.1, "linger": 0.15}}],
                    children=[
                        node("Ring", comps=[sr(shape("ellipse", 2.2, 0.8, P.RED, outline=P.GLOW_RED, ow=0.07, shade=0,
                                                     fa=0.16), -900)]),
                        node("Fill", comps=[sr(shape("ellipse", 2.2, 0.8, P.GLOW_RED, ow=0, shade=0, fa=0.3), -899)]),
                        node("Dot", comps=[sr(shape("ellipse", 0.24, 0.1, P.GLOW_YELLOW, outline=P.RED_DARK, ow=0.03,
                                                    shade=0), -898)]),
                    ])

    bomber = creep("Bomb", "BombController", 10, (0.8, 1.45), 1.95,
                   {"audioAttack": "BombThrow", "minRange": 4.5, "maxRange": 7.5, "bulletSpeed": 6.5,
                    "minCooldownAttack": 2.6, "maxCooldownAttack": 3.6, "recoilValue": 0.14})
    bomber["children"] += [landing_mark("Mark1"), landing_mark("Mark2")]
    out["Bomb"] = bomber

    out["BulletDrone"] = node("BulletDrone", comps=[
        {"type": "BulletDrone", "fields": {"timeDisable": 2.4, "fireForce": 6.5, "colliderRadius": 0.16}}],
        children=[
            node("Glow", comps=[sr(shape("ellipse", 0.7, 0.34, P.E_TOXIC, ow=0, shade=0, fa=0.45), 6, layer=2,
                                   blend=1)]),
            node("Core", comps=[sr(shape("ellipse", 0.44, 0.18, P.E_TOXIC_LIGHT, outline=P.E_SLIME_DARK, ow=0.03,
                                         shade=0), 7, layer=2)]),
        ])
    out["EffectBulletDrone"] = node("EffectBulletDrone", comps=[
        {"type": "DisableWithTime", "fields": {"time": 0.45, "audioClip": ""}},
        particles(0, maxParticles=24, bursts=burst(12), startLifetime={"min": 0.12, "max": 0.3},
                  startSpeed={"min": 2.0, "max": 5.0}, startSize={"min": 0.06, "max": 0.14},
                  startColor=col(P.E_TOXIC_LIGHT), startColorMax=col(P.E_TOXIC), shape=1, shapeRadius=0.03, drag=3,
                  colorOverLifetime=fade(col("ffffff"), col(P.E_TOXIC, 0)), sizeOverLifetime=size_curve(1, 0.2))],
        children=[node("Flash", comps=[particles(1, maxParticles=2, bursts=burst(1),
                                                 startLifetime={"min": 0.1, "max": 0.12},
                                                 startSpeed={"min": 0, "max": 0}, startSize={"min": 0.55, "max": 0.7},
                                                 startColor=col(P.E_TOXIC_LIGHT),
                                                 colorOverLifetime=fade(col("ffffff"), col(P.E_TOXIC_LIGHT, 0)),
                                                 sizeOverLifetime=size_curve(0.6, 1.2))])])
    out["BulletBomb"] = node("BulletBomb", comps=[
        {"type": "BulletBombController", "fields": {"duration": 3.0, "m_dmg": 8, "colliderRadius": 0.2}}],
        children=[
            node("Ball", comps=[sr(shape("ellipse", 0.38, 0.38, P.CHARCOAL, outline=P.OUTLINE, ow=0.04, shade=0.35), 7,
                                   layer=2)]),
            node("Band", comps=[sr(shape("box", 0.16, 0.08, P.E_METAL_LIGHT, ow=0.02, corner=0.02, shade=0), 8,
                                   layer=2)], pos=(0.0, 0.19)),
            node("Shine", comps=[sr(shape("ellipse", 0.1, 0.07, "ffffff", ow=0, shade=0, fa=0.7), 8, layer=2)],
                 pos=(-0.08, 0.08)),
            node("Fuse", pos=(0.04, 0.26), comps=[particles(9, looping=True, duration=1, maxParticles=30,
                                                            rateOverTime=40, blend=1,
                                                            startLifetime={"min": 0.12, "max": 0.25},
                                                            startSpeed={"min": 0.3, "max": 1.4},
                                                            startSize={"min": 0.05, "max": 0.12},
                                                            startColor=col(P.FLAME_CORE), startColorMax=col(P.FLAME),
                                                            shape=1, shapeRadius=0.03,
                                                            colorOverLifetime=fade(col("ffffff"), col(P.FLAME, 0)))]),
        ])

    for name, prefab in out.items():
        write(os.path.join(prefabs, name + ".json"), prefab)

    begin = []
    ctrls = {
        # Brawlers hold the end of their smash a moment: a window to hit back.
        "JumboJosh": controller(1.0, begin, 1.3, dead_delay=1.15),
        "Jumbo2": controller(1.0, begin, 1.3, dead_delay=1.15),
        "Jumbo3": controller(1.0, begin, 1.4, dead_delay=1.15),
        "ToiletManCreep": controller(0.9, begin, 1.25, dead_delay=1.15),
        "Juan": controller(0.8, [], 1.2, dead_delay=1.05),
        "Green": controller(1.2, begin, 1.15, dead_delay=0.95),
        "CaptainFiddle": controller(0, [], 0, runner=True, dead_delay=0.55),
        "Drone": controller(0.8, [], 0.85, dead_delay=1.0),
        # Long enough in its dying state for the belt bombs to go off (events at 0.55 and 0.65 s).
        "Bomb": controller_two_idles(1.2, 1.25, dead_delay=1.05),
    }
    for name, c in ctrls.items():
        write(os.path.join(animators, name + "_Animator.json"), c)

    # Pool lines of these kinds: the template addresses (counts stay as the pool table has them).
    pools_path = os.path.join(ROOT, "data/GameConfig/Pools.json")
    enum_names = re.findall(r'"(\w+)"', open(os.path.join(ROOT, "game/core/EffectEnum.h")).read().split("names = {")[1])
    text = open(pools_path).read()
    for name in out:
        tag = enum_names.index(name)
        text = re.sub(r'(\{"tag": %d, "amountToPool": \d+, "objectToPool": )""' % tag, r'\1"%s"' % name, text)
    open(pools_path, "w").write(text)


if __name__ == "__main__":
    main()
