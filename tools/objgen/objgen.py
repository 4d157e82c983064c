#!/usr/bin/env python3
"""Writes the level objects' prefabs (assets/prefabs/...) from the descriptions below: obstacles
and hazards, the pickups, their pooled effects, the damage popup, and the prop and background
set the maps are dressed with.

    objgen.py            regenerate into assets/prefabs
    objgen.py --check    fail if a committed prefab differs from what this writes

Shapes are the engine's vector shapes (ShapeRenderer) in the shared palette with a dark outline;
large flat areas (ground, sky, skylines) are vertex-coloured meshes, which cost no texture.
Deterministic output; standard library only.
"""

import argparse
import json
import math
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
PREFABS = os.path.join(REPO, "assets", "prefabs")
sys.path.insert(0, os.path.join(REPO, "tools", "riggen"))

import palette as P  # noqa: E402  (the palette every rig draws from)

OUTLINE = P.OUTLINE
OW = 0.03  # outline width of props, world units

# Sorting layers, as values relative to "Default".
BACKGROUND, DEFAULT, FOREGROUND, EFFECT = -1, 0, 1, 2
# Physics layers.
LAYER_OBSTACLE, LAYER_BLOCK, LAYER_WALL = 8, 9, 12

ROUNDED, ELLIPSE, POLYGON, STROKE = 0, 1, 2, 3


# ---------------------------------------------------------------------------------------------
# Building blocks


def col(hexstr, a=None):
    h = hexstr.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))
    alpha = int(h[6:8], 16) / 255.0 if len(h) == 8 else 1.0
    if a is not None:
        alpha = a
    return {"r": round(r, 4), "g": round(g, 4), "b": round(b, 4), "a": round(alpha, 4)}


def v2(x, y):
    return {"x": round(x, 4), "y": round(y, 4)}


def node(name, components=(), children=(), pos=None, scale=None, rot=None, layer=None, tag=None,
         active=None, z=None, prefab=None):
    n = {"name": name}
    if prefab:
        n["prefab"] = prefab
    if active is False:
        n["active"] = False
    if layer is not None:
        n["layer"] = layer
    if tag is not None:
        n["tag"] = tag
    if pos is not None:
        n["localPosition"] = v2(*pos)
    if rot:
        n["localRotation"] = rot
    if scale is not None:
        n["localScale"] = v2(*scale)
    if z is not None:
        n["localZ"] = z
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def comp(type_, **fields):
    return {"type": type_, "fields": fields}


def shape(name, kind, w, h, fill, pos=(0, 0), rot=0, corner=0.0, outline=OUTLINE, ow=OW, shade=0.0,
          layer=DEFAULT, order=0, points=None, stroke=0.1, color=None, scale=None, active=None):
    desc = {"kind": kind, "width": round(w, 4), "height": round(h, 4), "cornerRadius": round(corner, 4),
            "fill": col(fill) if isinstance(fill, str) else fill,
            "outline": col(outline), "outlineWidth": ow, "shadeBottom": shade}
    if points:
        desc["points"] = [v2(x, y) for x, y in points]
    if kind == STROKE:
        desc["strokeWidth"] = stroke
    fields = {"sortingLayer": layer, "sortingOrder": order, "shape": desc}
    if color is not None:
        fields["color"] = color
    return node(name, [comp("ShapeRenderer", **fields)], pos=pos, rot=rot, scale=scale, active=active)


def box(name, w, h, fill, pos=(0, 0), corner=None, **kw):
    return shape(name, ROUNDED, w, h, fill, pos=pos, corner=min(w, h) * 0.18 if corner is None else corner, **kw)


def ellipse(name, w, h, fill, pos=(0, 0), **kw):
    return shape(name, ELLIPSE, w, h, fill, pos=pos, **kw)


def poly(name, points, fill, pos=(0, 0), **kw):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return shape(name, POLYGON, max(xs) - min(xs), max(ys) - min(ys), fill, pos=pos, points=points, **kw)


def stroke(name, points, width, fill, pos=(0, 0), **kw):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return shape(name, STROKE, max(xs) - min(xs) + width, max(ys) - min(ys) + width, fill, pos=pos,
                 points=points, stroke=width, **kw)


def shadow(w, y=0.0, order=-1):
    return ellipse("Shadow", w, w * 0.28, P.SHADOW, pos=(0, y), ow=0, order=order)


def text(name, value, size, color, pos=(0, 0), layer=DEFAULT, order=3, outline=4, font_px=48):
    return node(name, [comp("TextMesh", sortingLayer=layer, sortingOrder=order, text=value,
                            face="DejaVuSans-Bold", fontSize=font_px, outlineWidth=outline,
                            characterSize=round(size / font_px, 6), color=col(color),
                            outlineColor=col(OUTLINE))], pos=pos)


def mesh(name, vertices, colors, triangles, layer=BACKGROUND, order=0, pos=(0, 0)):
    return node(name, [comp("MeshRenderer", sortingLayer=layer, sortingOrder=order,
                            vertices=[v2(x, y) for x, y in vertices], colors=colors,
                            triangles=triangles)], pos=pos)


def quads(rects):
    """Vertices, colours and triangles of axis-aligned quads: (x0, y0, x1, y1, top, bottom)."""
    verts, cols, tris = [], [], []
    for x0, y0, x1, y1, top, bottom in rects:
        i = len(verts)
        verts += [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
        cols += [col(bottom), col(bottom), col(top), col(top)]
        tris += [i, i + 1, i + 2, i, i + 2, i + 3]
    return verts, cols, tris


def body(shape_="Box", size=(1, 1), radius=0.5, offset=(0, 0), trigger=False, kinematic=False,
         disabled=False):
    f = {"shape": 0 if shape_ == "Box" else 1, "size": v2(*size), "radius": radius, "offset": v2(*offset),
         "isTrigger": trigger, "body": 1 if kinematic else 0}
    if disabled:
        f["startDisabled"] = True
    return comp("LevelBody", **f)


def particles(name, color, color_max=None, count=16, speed=(2, 5), size=(0.08, 0.18), life=(0.3, 0.6),
              gravity=0.0, drag=1.0, radius=0.2, stretched=False, fade_to=None, size_curve=None,
              play_on_awake=False, order=4, layer=EFFECT, duration=0.5, additive=True, pos=(0, 0),
              angle=None, shape_kind=1):
    fields = {
        "sortingLayer": layer, "sortingOrder": order, "looping": False, "playOnAwake": play_on_awake,
        "duration": duration, "maxParticles": max(8, count * 2), "rateOverTime": 0,
        "blend": 1 if additive else 0, "simulateInWorldSpace": True,
        "startLifetime": {"min": life[0], "max": life[1]},
        "startSpeed": {"min": speed[0], "max": speed[1]},
        "startSize": {"min": size[0], "max": size[1]},
        "startColor": col(color), "startColorMax": col(color_max or color),
        "bursts": [{"time": 0, "count": count, "cycles": 1, "interval": 0.01}],
        "shape": shape_kind, "shapeRadius": radius, "drag": drag, "gravityModifier": gravity,
        "colorOverLifetime": [{"time": 0, "color": col("ffffff")},
                              {"time": 1, "color": col(fade_to or "ffffff", 0)}],
    }
    if angle is not None:
        fields["shapeAngle"] = angle
    if stretched:
        fields["renderMode"] = 1
        fields["lengthScale"] = 2.5
    if size_curve:
        fields["sizeOverLifetime"] = [{"time": t, "value": v} for t, v in size_curve]
    return node(name, [comp("ParticleSystem", **fields)], pos=pos)


def looping_particles(name, color, rate, speed, size, life, radius, pos=(0, 0), order=2, layer=DEFAULT,
                      gravity=-0.05, additive=True):
    return node(name, [comp("ParticleSystem", sortingLayer=layer, sortingOrder=order, looping=True,
                            playOnAwake=True, duration=1, maxParticles=int(rate * life[1] * 2) + 4,
                            rateOverTime=rate, blend=1 if additive else 0, simulateInWorldSpace=False,
                            startLifetime={"min": life[0], "max": life[1]},
                            startSpeed={"min": speed[0], "max": speed[1]},
                            startSize={"min": size[0], "max": size[1]},
                            startColor=col(color), startColorMax=col(color), shape=1, shapeRadius=radius,
                            gravityModifier=gravity,
                            colorOverLifetime=[{"time": 0, "color": col("ffffff", 0)},
                                               {"time": 0.3, "color": col("ffffff")},
                                               {"time": 1, "color": col("ffffff", 0)}])], pos=pos)


# ---------------------------------------------------------------------------------------------
# Obstacles (placed in the maps under objects/...). Each stands with its feet at y = 0; the drawn
# part is the child "Visual", which the code squashes on hits.


def obstacle_root(name, components, visual, extra_children=(), tag="BinGift", size=(0.9, 1.0)):
    comps = [body("Box", size=size, offset=(0, size[1] / 2))] + list(components)
    children = list(extra_children) + [node("Visual", children=visual)]
    return node(name, comps, children=[shadow(size[0] * 1.25)] + children, layer=LAYER_OBSTACLE, tag=tag)


def bin_prefab():
    visual = [
        box("Body", 0.78, 0.9, P.TEAL, pos=(0, 0.45), corner=0.08, shade=0.35),
        box("RibLeft", 0.08, 0.72, "128f84", pos=(-0.2, 0.44), corner=0.03, ow=0.0, order=1),
        box("RibRight", 0.08, 0.72, "128f84", pos=(0.2, 0.44), corner=0.03, ow=0.0, order=1),
        box("Lid", 0.92, 0.16, "0f7a70", pos=(0, 0.94), corner=0.06, order=2),
        box("Handle", 0.26, 0.08, P.DARK_GREY, pos=(0, 1.05), corner=0.04, order=2),
        ellipse("Sticker", 0.26, 0.26, P.YELLOW, pos=(0, 0.5), order=2),
        stroke("Recycle", [(-0.07, 0.46), (0, 0.56), (0.07, 0.46), (-0.07, 0.46)], 0.035, P.CHARCOAL,
               pos=(0, 0.02), ow=0, order=3),
    ]
    return obstacle_root("Bin", [comp("BinGift", audioExplosion="BoxBreak")], visual, size=(0.8, 1.05))


def barrel_visual():
    return [
        box("Body", 0.74, 0.98, P.RED, pos=(0, 0.49), corner=0.14, shade=0.4),
        box("BandTop", 0.78, 0.1, P.RED_DARK, pos=(0, 0.8), corner=0.04, order=1),
        box("BandBottom", 0.78, 0.1, P.RED_DARK, pos=(0, 0.2), corner=0.04, order=1),
        ellipse("Cap", 0.6, 0.14, "ff6b6f", pos=(0, 0.97), order=2),
        poly("Hazard", [(-0.17, -0.13), (0.17, -0.13), (0, 0.17)], P.YELLOW, pos=(0, 0.5), order=2),
        box("Bang", 0.04, 0.12, P.BLACK, pos=(0, 0.52), corner=0.02, ow=0, order=3),
        ellipse("BangDot", 0.045, 0.045, P.BLACK, pos=(0, 0.42), ow=0, order=3),
        ellipse("Shine", 0.1, 0.55, "ffffff66", pos=(-0.22, 0.52), ow=0, order=2),
    ]


def barrel_prefab():
    return obstacle_root("Barrel", [comp("Animator", controller="Animator/Barrel_Animator"),
                                    comp("BarrelController", obstacleType=5, health=60,
                                         audioExplosion="ExplosionBig")],
                         barrel_visual(), size=(0.74, 1.0))


# Booster boxes: the box's look and its content's colour, by ObstacleType.
BOXES = {
    0: ("BoxFridge", "Fridge"),
    1: ("BoxPayphone", "Payphone"),
    2: ("BoxElectric", "Electric"),
    3: ("BoxHeal", "HealBox"),
    4: ("DeathBox", "DeathBox"),
    5: ("BoxBarrel", "BarrelExplosion"),
}


def fridge_visual():
    return [
        box("Body", 0.82, 1.3, P.PAPER, pos=(0, 0.65), corner=0.12, shade=0.3),
        box("Split", 0.82, 0.05, P.LIGHT_GREY, pos=(0, 0.88), corner=0.0, ow=0, order=1),
        box("HandleTop", 0.06, 0.22, P.GREY, pos=(0.3, 1.05), corner=0.03, order=2),
        box("HandleBottom", 0.06, 0.34, P.GREY, pos=(0.3, 0.58), corner=0.03, order=2),
        poly("Blade", [(-0.05, -0.2), (0.05, -0.2), (0.05, 0.16), (0, 0.24), (-0.05, 0.16)], P.RED,
             pos=(-0.08, 0.5), order=2, rot=-30),
        text("Label", "x2", 0.22, P.RED, pos=(-0.08, 1.1)),
    ]


def payphone_visual():
    return [
        box("Body", 0.8, 1.35, P.BLUE, pos=(0, 0.67), corner=0.12, shade=0.35),
        box("Screen", 0.5, 0.26, P.GLOW_CYAN, pos=(0, 1.05), corner=0.06, order=1),
        box("Keys", 0.44, 0.34, P.NAVY, pos=(0, 0.62), corner=0.06, order=1),
        box("Receiver", 0.14, 0.5, P.CHARCOAL, pos=(-0.3, 0.72), corner=0.07, order=2),
        stroke("Cord", [(-0.3, 0.47), (-0.22, 0.34), (-0.12, 0.38)], 0.04, P.CHARCOAL, ow=0, order=2),
        poly("Boot", [(-0.12, -0.1), (0.14, -0.1), (0.14, -0.02), (0.02, 0.02), (0.0, 0.14), (-0.12, 0.14)],
             P.YELLOW, pos=(0.04, 0.27), order=2),
    ]


def bolt(fill=P.YELLOW, s=1.0):
    pts = [(-0.04, 0.2), (0.1, 0.2), (0.02, 0.04), (0.12, 0.04), (-0.08, -0.22), (-0.01, -0.03), (-0.11, -0.03)]
    return [(x * s, y * s) for x, y in pts]


def electric_visual():
    return [
        box("Body", 0.9, 1.1, P.YELLOW, pos=(0, 0.55), corner=0.1, shade=0.35),
        box("Door", 0.68, 0.86, P.GOLD, pos=(0, 0.55), corner=0.06, order=1),
        poly("Bolt", bolt(P.CHARCOAL, 1.5), P.CHARCOAL, pos=(0, 0.58), order=2),
        box("Stripe", 0.9, 0.1, P.CHARCOAL, pos=(0, 1.02), corner=0.03, order=2),
        box("Vent", 0.4, 0.06, P.CHARCOAL, pos=(0, 0.2), corner=0.03, ow=0, order=2),
    ]


def heal_visual():
    return [
        box("Body", 0.95, 0.8, P.WHITE, pos=(0, 0.4), corner=0.12, shade=0.3),
        box("Lid", 1.0, 0.16, P.LIGHT_GREY, pos=(0, 0.78), corner=0.06, order=1),
        box("Handle", 0.34, 0.1, P.GREY, pos=(0, 0.9), corner=0.05, order=1),
        box("CrossH", 0.42, 0.14, "2fd26a", pos=(0, 0.4), corner=0.04, order=2),
        box("CrossV", 0.14, 0.42, "2fd26a", pos=(0, 0.4), corner=0.04, order=2),
    ]


def rocket_icon(scale=1.0, order=2):
    s = scale
    return [
        box("RocketBody", 0.16 * s, 0.42 * s, P.WHITE, pos=(0, 0), corner=0.07 * s, order=order, rot=-35),
        poly("RocketNose", [(-0.08 * s, 0), (0.08 * s, 0), (0, 0.14 * s)], P.RED,
             pos=(0.12 * s, 0.17 * s), order=order, rot=-35),
        poly("RocketFin", [(-0.14 * s, -0.08 * s), (0.14 * s, -0.08 * s), (0, 0.06 * s)], P.RED,
             pos=(-0.12 * s, -0.17 * s), order=order - 1, rot=-35),
        ellipse("RocketFlame", 0.12 * s, 0.2 * s, P.FLAME, pos=(-0.17 * s, -0.25 * s), order=order - 1, rot=-35),
    ]


def deathbox_visual():
    return [
        box("Body", 1.0, 0.95, P.CHARCOAL, pos=(0, 0.47), corner=0.1, shade=0.3),
        box("Frame", 0.84, 0.78, P.DARK_GREY, pos=(0, 0.47), corner=0.06, order=1),
        stroke("X1", [(-0.36, 0.13), (0.36, 0.81)], 0.08, P.BLACK, ow=0, order=2),
        box("Hazard", 0.9, 0.12, P.YELLOW, pos=(0, 0.9), corner=0.03, order=3),
        node("Icon", children=rocket_icon(1.3, 4), pos=(0, 0.47)),
    ]


def boxbarrel_visual():
    return barrel_visual()


def box_explosion(tint):
    return particles("Explosion", tint, P.WHITE, count=22, speed=(2.5, 6), size=(0.08, 0.2),
                     life=(0.35, 0.7), gravity=0.8, drag=1.5, radius=0.35, fade_to=tint, pos=(0, 0.5),
                     additive=False, layer=EFFECT)


def debris(tint):
    return node("Broken", active=False, children=[
        box("Plank1", 0.5, 0.1, tint, pos=(-0.22, 0.06), rot=12, order=0),
        box("Plank2", 0.4, 0.1, tint, pos=(0.25, 0.05), rot=-20, order=0),
        box("Chunk", 0.2, 0.16, tint, pos=(0.02, 0.09), rot=35, order=1),
    ])


def booster_box_prefab(kind):
    name, _ = BOXES[kind]
    looks = {0: (fridge_visual, P.PAPER, (0.82, 1.3), 120), 1: (payphone_visual, P.BLUE, (0.8, 1.35), 120),
             2: (electric_visual, P.YELLOW, (0.9, 1.1), 120), 3: (heal_visual, P.WHITE, (0.95, 0.85), 100),
             4: (deathbox_visual, P.CHARCOAL, (1.0, 0.95), 150), 5: (boxbarrel_visual, P.RED, (0.74, 1.0), 60)}
    make, tint, size, health = looks[kind]
    sound = "ExplosionBig" if kind == 5 else "BoxBreak"
    comps = [comp("Animator", controller="Animator/BoosterBox_Animator"),
             comp("BoosterController", obstacleType=kind, health=health, maxHealth=health, audioExplosion=sound)]
    # The explosion particles are the first child; the broken remains replace the box.
    root = obstacle_root(name, comps, make(), extra_children=[box_explosion(tint), debris(tint)], size=size)
    # obstacle_root put the shadow first; the particles must be child 0.
    root["children"] = [root["children"][1], root["children"][0]] + root["children"][2:]
    return root


def laser_gate_prefab():
    beam_h = 5.6
    posts = [
        box("PostBottom", 0.5, 0.36, P.GUNMETAL, pos=(0, 0.1), corner=0.08, shade=0.3, order=3),
        box("PostTop", 0.5, 0.36, P.GUNMETAL, pos=(0, beam_h + 0.1), corner=0.08, shade=0.3, order=3),
        box("CapBottom", 0.62, 0.1, P.GUNMETAL_LIGHT, pos=(0, 0.3), corner=0.04, order=4),
        box("CapTop", 0.62, 0.1, P.GUNMETAL_LIGHT, pos=(0, beam_h - 0.1), corner=0.04, order=4),
    ]
    lamps = node("Lamps", children=[
        # White: the gate tints them red while it blocks and green while it is open.
        ellipse("LampBottom", 0.18, 0.18, P.WHITE, pos=(0, 0.1), order=5),
        ellipse("LampTop", 0.18, 0.18, P.WHITE, pos=(0, beam_h + 0.1), order=5),
    ])
    mid = beam_h / 2 + 0.1
    beams = node("Beams", pos=(0, mid), children=[
        box("Glow", 0.55, beam_h - 0.4, "ff3f6255", corner=0.2, ow=0, layer=EFFECT, order=0),
        box("BeamA", 0.09, beam_h - 0.5, P.GLOW_RED, pos=(-0.12, 0), corner=0.04, ow=0, layer=EFFECT, order=1),
        box("BeamB", 0.12, beam_h - 0.5, "ffd0da", pos=(0, 0), corner=0.05, ow=0, layer=EFFECT, order=2),
        box("BeamC", 0.09, beam_h - 0.5, P.GLOW_RED, pos=(0.12, 0), corner=0.04, ow=0, layer=EFFECT, order=1),
    ])
    wall = node("Wall", [body("Box", size=(0.5, beam_h + 0.8), offset=(0, mid))], layer=LAYER_BLOCK)
    gate = comp("LaserGate", audioCheckPointOn="LaserGateSwitch", audioCheckPointOff="LaserGateSwitch",
                startOn=False)
    return node("LaserGate", [gate], children=posts + [lamps, beams, wall])


def laser_gate_on_prefab():
    g = laser_gate_prefab()
    g["name"] = "LaserGateOn"
    g["components"][0]["fields"]["startOn"] = True
    return g


def wall_piece(i, y):
    frame = box("Frame", 0.96, 0.94, P.BROWN_DARK, pos=(0, 0), corner=0.1, order=0)
    face = box("Block", 0.84, 0.82, "9b6642", pos=(0, 0.02), corner=0.08, shade=0.3, order=1)
    details = [
        box("Mortar1", 0.84, 0.04, P.BROWN_DARK, pos=(0, 0.16), corner=0.0, ow=0, order=2),
        box("Mortar2", 0.84, 0.04, P.BROWN_DARK, pos=(0, -0.14), corner=0.0, ow=0, order=2),
        box("Joint1", 0.04, 0.3, P.BROWN_DARK, pos=(0.12, 0.31), corner=0.0, ow=0, order=2),
        box("Joint2", 0.04, 0.3, P.BROWN_DARK, pos=(-0.18, 0.01), corner=0.0, ow=0, order=2),
        box("Joint3", 0.04, 0.26, P.BROWN_DARK, pos=(0.2, -0.28), corner=0.0, ow=0, order=2),
        box("Plate", 0.3, 0.1, P.STEEL, pos=(0, 0.42), corner=0.03, order=3),
    ]
    return node("Piece%d" % i, [body("Box", size=(0.9, 0.9), trigger=True),
                                comp("WallColision", sprRender="Piece%d/Block" % i, waitTime=0.1)],
                children=[frame, face] + details, pos=(0, y), layer=LAYER_WALL)


def wall_defense_prefab():
    ys = [-3.7, -2.7, -1.7, -0.7, 0.3, 1.3]
    pieces = [wall_piece(i, y) for i, y in enumerate(ys)]
    return node("WallDefense", [comp("WallDefenseController")], children=pieces)


# ---------------------------------------------------------------------------------------------
# The ally's cage (objects/Cage): the ally waits inside until shots break it. Child order is the
# one CageRescueController reads: Shadow, ChatBox, HitTop (the roof's extra hit area), Back (the
# inside, drawn behind the ally), Visual (the bars' rig, drawn in front), Burst, Ally.

CAGE_W, CAGE_H = 1.5, 2.0
LAYER_DEFAULT = 0


def help_bubble():
    return node("ChatBox", pos=(0.95, CAGE_H + 0.45), children=[
        ellipse("Bubble", 1.3, 0.7, P.WHITE, order=30, layer=EFFECT),
        poly("Tail", [(-0.16, 0.0), (0.08, 0.0), (-0.22, -0.3)], P.WHITE, pos=(-0.3, -0.28), order=29,
             layer=EFFECT),
        text("Label", "HELP!", 0.34, P.RED, pos=(0, -0.02), layer=EFFECT, order=31, outline=3),
    ])


def ally_node():
    """The caged ally: its rig, state machine, mover and gun; AIController runs it."""
    muzzle = particles("Muzzle", P.MUZZLE_CORE, P.MUZZLE, count=6, speed=(1.0, 2.5), size=(0.06, 0.14),
                       life=(0.05, 0.12), radius=0.04, order=6, angle=15)
    skeleton = node("Skeleton", [comp("SkeletonAnimation", skeletonDataAsset="Ally", initialSkinName="",
                                      animationName="", loop=True, sortingLayer=DEFAULT, sortingOrder=0,
                                      defaultMix=0.08)])
    # No collision mask: a laser gate closing behind the hero must not shut the ally out of the
    # fight. Its run points stay near the hero and inside the walkable band.
    mover = comp("Controller2D", collisionMask=0, colliderSize=v2(0.6, 1.2), colliderOffset=v2(0, 0.6))
    ai = comp("AIController", layerEnemy=1 << 6, delayTime=0.133, speed=6, trnShootPoint="Ally/ShootPoint",
              parShoot="Ally/ShootPoint/Muzzle", gunBizon="AllyShot", audioWin="AllyWin", audioScare="AllyScare",
              audioRun="AllyRun", radius=2)
    return node("Ally", [comp("Animator", controller="Animator/Ally_Animator", keepAnimatorStateOnDisable=True),
                         mover, ai],
                children=[skeleton, node("ShootPoint", children=[muzzle], pos=(0.72, 0.66))],
                layer=LAYER_DEFAULT, pos=(0, 0.08))


def cage_prefab():
    back = node("Back", children=[
        box("Inside", CAGE_W - 0.16, CAGE_H - 0.3, "1c1a26a0", pos=(0, CAGE_H / 2), corner=0.06, ow=0),
        box("Floor", CAGE_W + 0.1, 0.16, P.GUNMETAL, pos=(0, 0.06), corner=0.04, shade=0.3),
    ])
    visual = node("Visual", [comp("SkeletonAnimation", skeletonDataAsset="Cage", initialSkinName="",
                                  animationName="Idle", loop=True, sortingLayer=DEFAULT, sortingOrder=0,
                                  defaultMix=0.05)])
    burst = particles("Burst", P.STEEL, P.GLOW_YELLOW, count=26, speed=(3, 7), size=(0.07, 0.18),
                      life=(0.35, 0.8), gravity=1.1, drag=1.2, radius=0.5, fade_to=P.GUNMETAL,
                      pos=(0, CAGE_H / 2), additive=False)
    hit_top = node("HitTop", [body("Box", size=(CAGE_W, 0.5), offset=(0, CAGE_H - 0.25), trigger=True)],
                   layer=LAYER_OBSTACLE, tag="BinGift")
    cage = comp("CageRescueController", health=40, aiController="Ally", objChatBox="ChatBox",
                audioExplosion="CageBreak", audioHelp="AllyHelp")
    comps = [body("Box", size=(CAGE_W, CAGE_H - 0.5), offset=(0, (CAGE_H - 0.5) / 2)),
             comp("Animator", controller="Animator/Cage_Animator"), cage]
    return node("Cage", comps, children=[shadow(CAGE_W * 1.2), help_bubble(), hit_top, back, visual, burst,
                                         ally_node()], layer=LAYER_OBSTACLE, tag="BinGift")


def tutorial_show_ai_prefab():
    """The trigger that turns the camera to the caged ally (the nearest closed cage unless the map
    names one); it spans the street so the hero cannot pass it by."""
    return node("TutorialShowAI", [body("Box", size=(1.0, 6.0), offset=(0, -1.5), trigger=True),
                                   comp("TutorialShowAI")])


def tutorial_dead_box_prefab():
    """The trigger before the rocket level's death box: shows the hint over the box and makes the
    box shootable. The hint is placed on the nearest death box when the hero walks in."""
    hint = node("Hint", [comp("SkeletonAnimation", skeletonDataAsset="TutorialHint", initialSkinName="",
                              animationName="", loop=False, sortingLayer=EFFECT, sortingOrder=20, defaultMix=0)],
                active=False)
    # The trigger switches its own object off once used; the hint beside it stays.
    trigger = node("Trigger", [body("Box", size=(1.0, 6.0), offset=(0, -1.5), trigger=True),
                               comp("TutorialDeadBox", skeletonAnim="Hint", audioShowPopup="Tap")])
    return node("TutorialDeadBox", children=[trigger, hint])


# ---------------------------------------------------------------------------------------------
# Pickups (pooled). The drawn part is the child "Visual", which the code pops, hops and bobs.

PICKUP_ORDER = 6


def coin_visual(d):
    return [
        ellipse("Glow", d * 1.9, d * 1.9, "ffd23f40", ow=0, layer=DEFAULT, order=PICKUP_ORDER - 1),
        ellipse("Rim", d, d, P.GOLD, order=PICKUP_ORDER, shade=0.35),
        ellipse("Face", d * 0.72, d * 0.72, P.YELLOW, order=PICKUP_ORDER + 1, ow=0.02),
        box("Mark", d * 0.14, d * 0.4, P.GOLD, corner=d * 0.05, ow=0, order=PICKUP_ORDER + 2),
        ellipse("Shine", d * 0.18, d * 0.3, "ffffffcc", pos=(-d * 0.18, d * 0.16), ow=0, order=PICKUP_ORDER + 3),
    ]


def crystal_points(w, h):
    return [(0, h / 2), (w / 2, h * 0.12), (w * 0.32, -h / 2), (-w * 0.32, -h / 2), (-w / 2, h * 0.12)]


def exp_visual(d):
    return [
        ellipse("Glow", d * 2.0, d * 2.0, "28d4f248", ow=0, order=PICKUP_ORDER - 1),
        poly("Crystal", [(0, d * 0.62), (d * 0.36, 0), (0, -d * 0.62), (-d * 0.36, 0)], P.CYAN,
             order=PICKUP_ORDER, shade=0.4),
        poly("Facet", [(0, d * 0.62), (d * 0.36, 0), (0, -d * 0.1)], P.GLOW_CYAN, order=PICKUP_ORDER + 1, ow=0),
        ellipse("Spark", d * 0.14, d * 0.14, "ffffffee", pos=(-d * 0.1, d * 0.2), ow=0, order=PICKUP_ORDER + 2),
    ]


def gem_visual(d):
    return [
        ellipse("Glow", d * 2.0, d * 2.0, "ff5ca850", ow=0, order=PICKUP_ORDER - 1),
        poly("Gem", crystal_points(d, d * 0.9), P.PINK, order=PICKUP_ORDER, shade=0.4),
        poly("Table", [(-d * 0.28, d * 0.3), (d * 0.28, d * 0.3), (d * 0.18, d * 0.08), (-d * 0.18, d * 0.08)],
             P.GLOW_PINK, order=PICKUP_ORDER + 1, ow=0.015),
        ellipse("Spark", d * 0.12, d * 0.12, "ffffffee", pos=(d * 0.16, d * 0.24), ow=0, order=PICKUP_ORDER + 2),
    ]


def drop_item_prefab(name, drop_type, visual, d, audio_coin="", audio_exp=""):
    comps = [body("Circle", radius=max(0.3, d * 0.7), offset=(0, 0.2), trigger=True, kinematic=True),
             comp("DropItem", dropType=drop_type, audioCoin=audio_coin, audioExp=audio_exp, waitTime=1.5)]
    return node(name, comps, children=[shadow(d * 0.9, y=-0.02, order=PICKUP_ORDER - 2),
                                       node("Visual", children=[node("Lift", pos=(0, 0.22), children=visual)])],
                active=True)


# Booster pickups, by ObstacleType: name, token colour, dark colour, icon.
BOOSTER_DROPS = {
    0: ("DropX2Damage", P.RED, P.RED_DARK),
    1: ("DropX2MoveSpeed", P.CYAN, P.CYAN_DARK),
    2: ("DropX2AttackSpeed", P.YELLOW, P.GOLD),
    3: ("DropX2Health", "35e07a", "1f9e52"),
    4: ("DeathBoxDrop", P.ORANGE, P.ORANGE_DARK),
}


def booster_icon(kind):
    if kind == 0:
        return [poly("Blade", [(-0.05, -0.16), (0.05, -0.16), (0.05, 0.14), (0, 0.22), (-0.05, 0.14)], P.WHITE,
                     order=PICKUP_ORDER + 2, rot=-35),
                box("Guard", 0.2, 0.05, P.WHITE, pos=(-0.08, -0.1), rot=-35, corner=0.02, order=PICKUP_ORDER + 2)]
    if kind == 1:
        return [poly("Boot", [(-0.14, -0.12), (0.16, -0.12), (0.16, -0.02), (0.02, 0.03), (0.0, 0.18),
                              (-0.14, 0.18)], P.WHITE, order=PICKUP_ORDER + 2),
                poly("Wing", [(-0.14, 0.12), (-0.3, 0.2), (-0.26, 0.06)], P.WHITE, order=PICKUP_ORDER + 2)]
    if kind == 2:
        return [poly("Bolt", bolt(P.WHITE, 1.15), P.WHITE, order=PICKUP_ORDER + 2)]
    if kind == 3:
        return [box("CrossH", 0.34, 0.11, P.WHITE, corner=0.03, order=PICKUP_ORDER + 2),
                box("CrossV", 0.11, 0.34, P.WHITE, corner=0.03, order=PICKUP_ORDER + 2)]
    return rocket_icon(1.0, PICKUP_ORDER + 3)


def booster_drop_prefab(kind):
    name, fill, dark = BOOSTER_DROPS[kind]
    label = [] if kind >= 3 else [text("Label", "x2", 0.2, P.WHITE, pos=(0.2, -0.2), order=PICKUP_ORDER + 4)]
    token = [
        ellipse("Halo", 1.15, 1.15, fill + "44", ow=0, layer=DEFAULT, order=PICKUP_ORDER - 1),
        ellipse("Token", 0.66, 0.66, dark, order=PICKUP_ORDER, shade=0.2),
        ellipse("Face", 0.54, 0.54, fill, order=PICKUP_ORDER + 1, ow=0.02, shade=0.3),
    ] + booster_icon(kind) + label
    sparkle = looping_particles("Sparkle", fill, rate=8, speed=(0.2, 0.6), size=(0.05, 0.12), life=(0.5, 0.9),
                                radius=0.35, order=PICKUP_ORDER + 5)
    comps = [body("Circle", radius=0.45, offset=(0, 0.4), trigger=True, kinematic=True),
             comp("DropBoosterController", obstacleType=kind, audioPickup="Heal" if kind == 3 else "PickupExp")]
    return node(name, comps, children=[shadow(0.6, y=-0.02, order=PICKUP_ORDER - 2),
                                       node("Visual", children=token + [sparkle])])


# ---------------------------------------------------------------------------------------------
# Pooled effects


def collect_effect(name, color, color_max):
    burst = particles("Burst", color, color_max, count=14, speed=(2, 4.5), size=(0.07, 0.16), life=(0.2, 0.45),
                      drag=3, radius=0.1, play_on_awake=True, fade_to=color_max, stretched=True)
    ring = particles("Ring", color, color, count=1, speed=(0, 0), size=(0.5, 0.5), life=(0.3, 0.3), radius=0,
                     play_on_awake=True, size_curve=[(0, 0.4), (1, 2.4)], fade_to=color)
    return node(name, [comp("DisableWithTime", time=0.5, audioClip="")],
                children=[node("Fx", pos=(0, 0.8), children=[burst, ring])])


def barrel_explosion_prefab():
    fire = particles("Fire", P.FLAME_CORE, P.FLAME, count=40, speed=(3, 8), size=(0.4, 0.9), life=(0.4, 0.8),
                     drag=3.5, radius=0.3, play_on_awake=True, fade_to="ff3a10", size_curve=[(0, 1), (1, 0.3)])
    flash = particles("Flash", P.MUZZLE_CORE, P.MUZZLE_CORE, count=3, speed=(0, 0.5), size=(1.3, 1.6),
                      life=(0.16, 0.22), radius=0.1, play_on_awake=True, size_curve=[(0, 0.6), (1, 1.3)])
    smoke = particles("Smoke", "4a4450", "6d6775", count=14, speed=(0.8, 2.5), size=(0.5, 0.9), life=(0.6, 1.1),
                      gravity=-0.15, drag=2, radius=0.5, play_on_awake=True, additive=False, order=3,
                      fade_to="2e2a33", size_curve=[(0, 0.6), (1, 1.5)])
    sparks = particles("Sparks", P.GLOW_YELLOW, P.ORANGE, count=24, speed=(5, 11), size=(0.05, 0.1),
                       life=(0.2, 0.5), gravity=1.2, drag=1, radius=0.2, play_on_awake=True, stretched=True)
    comps = [body("Circle", radius=1.8, trigger=True, kinematic=True, disabled=True),
             comp("BarrelExplosion"),
             comp("DisableWithTime", time=1.2, audioClip="")]
    return node("BarrelExplosion", comps, children=[node("Fx", pos=(0, 0.5), children=[smoke, fire, flash, sparks])])


def smoke_trail(name, rate, size, life, color, color_max, order=3, pos=(0, 0)):
    """Smoke left in the world behind a moving object; it swells and thins as it hangs."""
    return node(name, [comp("ParticleSystem", sortingLayer=EFFECT, sortingOrder=order, looping=True,
                            playOnAwake=True, duration=1, maxParticles=int(rate * life[1]) + 8,
                            rateOverTime=rate, blend=0, simulateInWorldSpace=True,
                            startLifetime={"min": life[0], "max": life[1]},
                            startSpeed={"min": 0.1, "max": 0.5},
                            startSize={"min": size[0], "max": size[1]},
                            startColor=col(color), startColorMax=col(color_max), shape=1, shapeRadius=0.05,
                            drag=2, gravityModifier=-0.04,
                            colorOverLifetime=[{"time": 0, "color": col("ffffff", 0.9)},
                                               {"time": 1, "color": col("ffffff", 0)}],
                            sizeOverLifetime=[{"time": 0, "value": 0.5}, {"time": 1, "value": 2.2}])],
                pos=pos)


def rocket_prefab():
    """The skill rocket: a white body with a red nose and fins, an exhaust flame, and a smoke trail
    that is let go into the world when the rocket bursts."""
    body = [
        poly("FinTop", [(-0.3, 0.05), (-0.12, 0.05), (-0.34, 0.2)], P.RED, order=1, layer=EFFECT),
        poly("FinBottom", [(-0.3, -0.05), (-0.12, -0.05), (-0.34, -0.2)], P.RED, order=1, layer=EFFECT),
        box("Body", 0.5, 0.16, P.WHITE, corner=0.06, shade=0.35, order=2, layer=EFFECT),
        box("Band", 0.06, 0.17, P.GUNMETAL, pos=(-0.05, 0), corner=0.0, ow=0.0, order=3, layer=EFFECT),
        poly("Nose", [(0.22, 0.08), (0.4, 0.0), (0.22, -0.08)], P.RED, order=3, layer=EFFECT),
        ellipse("Flame", 0.34, 0.16, P.FLAME, pos=(-0.38, 0), ow=0, order=0, layer=EFFECT),
        ellipse("FlameCore", 0.18, 0.09, P.FLAME_CORE, pos=(-0.33, 0), ow=0, order=1, layer=EFFECT),
    ]
    sparks = node("Exhaust", [comp("ParticleSystem", sortingLayer=EFFECT, sortingOrder=1, looping=True,
                                   playOnAwake=True, duration=1, maxParticles=40, rateOverTime=70, blend=1,
                                   simulateInWorldSpace=True, startLifetime={"min": 0.08, "max": 0.18},
                                   startSpeed={"min": 0.5, "max": 1.5}, startSize={"min": 0.12, "max": 0.22},
                                   startColor=col(P.FLAME_CORE), startColorMax=col(P.FLAME), shape=1,
                                   shapeRadius=0.04,
                                   colorOverLifetime=[{"time": 0, "color": col("ffffff")},
                                                      {"time": 1, "color": col("ff3a10", 0)}])],
                  pos=(-0.66, 0))
    trail = node("Trail", [comp("BulletRocketChild")], children=[
        smoke_trail("Smoke", 55, (0.22, 0.36), (0.6, 1.0), "d8d4dc", "a8a2ae", order=2, pos=(-0.68, 0)),
        sparks,
    ])
    comps = [comp("BulletRocketController", timeDisable=1.6, colliderRadius=0.22, childController="Trail")]
    # Drawn half as big again as its shapes, so it reads at a glance on a phone.
    return node("BulletRocket", comps, children=[node("Visual", children=body, scale=(1.6, 1.6)), trail])


def rocket_explosion_prefab():
    """The rocket's blast: a white flash, a rolling fireball, a shock ring, sparks, flying debris and a
    column of smoke that lingers after the 0.1 s in which it hurts."""
    flash = particles("Flash", P.MUZZLE_CORE, "ffffff", count=3, speed=(0, 0.3), size=(2.4, 2.9),
                      life=(0.12, 0.18), radius=0.05, play_on_awake=True, size_curve=[(0, 0.5), (1, 1.4)],
                      order=8)
    fireball = particles("Fireball", P.FLAME_CORE, P.FLAME, count=46, speed=(2.5, 7.5), size=(0.6, 1.3),
                         life=(0.35, 0.75), drag=4, radius=0.35, play_on_awake=True, fade_to="e0260c",
                         size_curve=[(0, 1.1), (0.4, 1.0), (1, 0.25)], order=6)
    core = particles("Core", "ffffff", P.FLAME_CORE, count=10, speed=(0.3, 1.5), size=(1.0, 1.6),
                     life=(0.2, 0.35), drag=3, radius=0.2, play_on_awake=True, fade_to=P.FLAME,
                     size_curve=[(0, 0.6), (1, 1.2)], order=7)
    ring = particles("Shockwave", "fff1c4", "fff1c4", count=1, speed=(0, 0), size=(1.0, 1.0), life=(0.32, 0.32),
                     radius=0, play_on_awake=True, size_curve=[(0, 0.6), (1, 5.2)], fade_to="ffb24a", order=5)
    smoke = particles("Smoke", "3a343f", "5f5866", count=22, speed=(0.8, 3.0), size=(0.9, 1.6), life=(0.9, 1.5),
                      gravity=-0.2, drag=2.4, radius=0.6, play_on_awake=True, additive=False, order=4,
                      fade_to="24202a", size_curve=[(0, 0.5), (1, 1.8)])
    sparks = particles("Sparks", P.GLOW_YELLOW, P.ORANGE, count=36, speed=(7, 15), size=(0.06, 0.12),
                       life=(0.25, 0.6), gravity=1.5, drag=1.2, radius=0.3, play_on_awake=True, stretched=True,
                       order=9)
    debris = particles("Debris", P.CHARCOAL, P.DARK_GREY, count=12, speed=(4, 9), size=(0.1, 0.2), life=(0.5, 0.9),
                       gravity=2.2, drag=0.6, radius=0.25, play_on_awake=True, additive=False, order=5,
                       fade_to=P.BLACK)
    scorch = node("Scorch", [comp("ParticleSystem", sortingLayer=DEFAULT, sortingOrder=-50, looping=False,
                                  playOnAwake=True, duration=0.1, maxParticles=2, rateOverTime=0, blend=0,
                                  simulateInWorldSpace=True, startLifetime={"min": 1.4, "max": 1.4},
                                  startSpeed={"min": 0, "max": 0}, startSize={"min": 2.6, "max": 2.6},
                                  startColor=col("1c1a26", 0.55), startColorMax=col("1c1a26", 0.55),
                                  bursts=[{"time": 0, "count": 1, "cycles": 1, "interval": 0.01}], shape=1,
                                  shapeRadius=0,
                                  colorOverLifetime=[{"time": 0, "color": col("ffffff")},
                                                     {"time": 0.7, "color": col("ffffff", 0.8)},
                                                     {"time": 1, "color": col("ffffff", 0)}])],
                  pos=(0, -0.3), scale=(1, 0.35))
    comps = [comp("RocketExplosion", colliderRadius=2.2, fireForce=10),
             comp("DisableWithTime", time=1.6, audioClip="ExplosionBig")]
    fx = node("Fx", children=[scorch, smoke, debris, fireball, core, ring, flash, sparks])
    return node("EffectRocket", comps, children=[fx])


def dmg_popup_prefab():
    text_comp = comp("TextMesh", sortingLayer=EFFECT, sortingOrder=20, text="", face="DejaVuSans-Bold",
                     fontSize=64, outlineWidth=5, characterSize=round(0.5 / 64, 6), color=col("ffffff"),
                     outlineColor=col(OUTLINE))
    return node("DmgPopup", [text_comp, comp("PopupText", startSizeFont=6)])


# ---------------------------------------------------------------------------------------------
# Props and backgrounds, one set per world. The walkable band runs from y = -4 to 1.1; the
# ground tiles reach well below and the back walls well above it, so the camera never sees past
# them. Sky and skylines are parallax layers that cover the view whatever the camera does.

import random  # noqa: E402

TILE_W = 10.0
GROUND_TOP = 1.6
GROUND_BOTTOM = -10.0

WORLDS = {
    1: dict(sky=("34477f", "e39a6e"), far="4b4f78", mid="5d5a7c", mid_window="f0c77a",
            wall=("6f6a7a", "5a5566"), wall_trim="47434f", window="8fa2c4", window_lit="f3d38a",
            ground=("6b6f7c", "464a57"), lane="e0c65a", curb=("a7a9b3", "7d808c"), detail="3b3e49"),
    2: dict(sky=("23403f", "8fb38a"), far="35544f", mid="4a6660", mid_window="c7f07a",
            wall=("5f6f66", "4a5a52"), wall_trim="3b4842", window="9fc9a8", window_lit="d9f58a",
            ground=("5d6560", "3f4743"), lane="d8b84a", curb=("9aa39c", "737c75"), detail="323a35"),
    3: dict(sky=("8a4a3a", "f2c486"), far="9a6a55", mid="a87c60", mid_window="ffe2a8",
            wall=("b08a66", "94704f"), wall_trim="6f5238", window="7a5a44", window_lit="ffd98f",
            ground=("b79a72", "8d7352"), lane="f3e2b0", curb=("cdb893", "a38e6b"), detail="7a6245"),
    4: dict(sky=("120f2e", "4d2f73"), far="241d4a", mid="2f2858", mid_window="ff6fc0",
            wall=("3a3560", "2b2749"), wall_trim="1f1c38", window="3a4f7a", window_lit="6fe3ff",
            ground=("343650", "202238"), lane="ff5ca8", curb=("5a5c78", "3e405a"), detail="171829"),
}


def ground_tile(world):
    w = WORLDS[world]
    rng = random.Random(100 + world)
    rects = [
        (0, -4.6, TILE_W, GROUND_TOP, w["ground"][0], w["ground"][1]),      # the road
        (0, GROUND_TOP - 0.18, TILE_W, GROUND_TOP, w["wall_trim"], w["wall_trim"]),  # back kerb line
        (0, -5.2, TILE_W, -4.6, w["curb"][0], w["curb"][1]),                 # front kerb
        (0, GROUND_BOTTOM, TILE_W, -5.2, w["detail"], w["detail"]),           # below the kerb
    ]
    # Lane dashes across the middle of the band.
    for i in range(4):
        x0 = 0.4 + i * 2.5
        rects.append((x0, -1.5, x0 + 1.3, -1.38, w["lane"], w["lane"]))
    # Kerb stones.
    for i in range(10):
        x0 = i * 1.0
        rects.append((x0 + 0.96, -5.2, x0 + 1.0, -4.6, w["detail"], w["detail"]))
    verts, cols, tris = quads(rects)
    children = [mesh("Road", verts, cols, tris, layer=BACKGROUND, order=0)]
    # A few cracks and a manhole, different per world.
    details = []
    for i in range(3):
        x = 1.2 + i * 3.1 + rng.uniform(-0.4, 0.4)
        y = rng.uniform(-3.6, 0.6)
        details.append(stroke("Crack%d" % i, [(0, 0), (0.25, 0.08), (0.4, -0.05), (0.62, 0.04)], 0.04,
                              w["detail"], pos=(x, y), ow=0, layer=BACKGROUND, order=1))
    mx = rng.uniform(2, 8)
    details.append(ellipse("Manhole", 0.9, 0.34, w["curb"][1], pos=(mx, -3.0), ow=0.05, outline=w["detail"],
                           layer=BACKGROUND, order=1, shade=0.3))
    for i in range(3):
        details.append(box("Grate%d" % i, 0.5 - abs(i - 1) * 0.16, 0.03, w["detail"], pos=(mx, -3.08 + i * 0.08),
                           corner=0.0, ow=0, layer=BACKGROUND, order=2))
    return node("Ground_W%d" % world, children=children + details)


def back_wall_tile(world):
    """Buildings along the back of the road, fixed to the world."""
    w = WORLDS[world]
    rng = random.Random(200 + world)
    rects = []
    x = 0.0
    while x < TILE_W - 0.01:
        bw = min(rng.choice([2.0, 2.5, 3.0]), TILE_W - x)
        if rng.random() < 0.3:  # an empty lot: the skyline shows through
            rects.append((x, GROUND_TOP, x + bw, GROUND_TOP + 0.5, w["wall_trim"], w["wall"][1]))
            x += bw
            continue
        top = GROUND_TOP + rng.uniform(0.9, 2.1)
        rects.append((x, GROUND_TOP, x + bw, top, w["wall"][0], w["wall"][1]))
        rects.append((x, top - 0.25, x + bw, top, w["wall_trim"], w["wall_trim"]))
        rects.append((x + bw - 0.06, GROUND_TOP, x + bw, top, w["wall_trim"], w["wall_trim"]))
        # Windows in rows; a few are lit.
        cols_n = max(1, int((bw - 0.4) / 0.7))
        for r in range(max(1, int((top - GROUND_TOP - 0.4) / 0.9))):
            for c in range(cols_n):
                wx = x + 0.35 + c * 0.7
                wy = GROUND_TOP + 1.0 + r * 0.9
                lit = rng.random() < 0.22
                colour = w["window_lit"] if lit else w["window"]
                rects.append((wx, wy, wx + 0.36, wy + 0.5, colour, colour))
        # A shop door at street level.
        dx = x + bw * 0.5 - 0.3
        rects.append((dx, GROUND_TOP, dx + 0.6, GROUND_TOP + 0.95, w["wall_trim"], w["detail"]))
        x += bw
    verts, cols, tris = quads(rects)
    return node("BackWall_W%d" % world, children=[mesh("Facades", verts, cols, tris, layer=BACKGROUND, order=-5)])


def skyline(rng, width, base, low, high, colour, window, window_chance, step=(0.8, 2.0)):
    rects = []
    x = 0.0
    while x < width - 0.01:
        bw = min(rng.uniform(*step), width - x)
        top = base + rng.uniform(low, high)
        rects.append((x, base - 12, x + bw, top, colour, colour))
        if window_chance > 0:
            for r in range(int((top - base) / 0.6)):
                for c in range(max(1, int(bw / 0.45))):
                    if rng.random() < window_chance:
                        wx = x + 0.15 + c * 0.45
                        wy = base + 0.3 + r * 0.6
                        rects.append((wx, wy, wx + 0.18, wy + 0.24, window, window))
        x += bw
    return rects


def background(world):
    """Sky (fixed to the camera), a far and a mid skyline drifting slower than the road."""
    w = WORLDS[world]
    rng = random.Random(300 + world)
    sky_v, sky_c, sky_t = quads([(-16, -14, 16, 14, w["sky"][0], w["sky"][1])])
    sky = node("Sky", [comp("ParallaxLayer", followX=1.0, followY=1.0, repeatWidth=0, centerOnCamera=True)],
               children=[mesh("Gradient", sky_v, sky_c, sky_t, layer=BACKGROUND, order=-40)])
    sun = ellipse("Sun", 1.8, 1.8, "fff1c4aa" if world != 4 else "e8e6ffaa", pos=(4.5, 3.9), ow=0,
                  layer=BACKGROUND, order=-39)
    sky["children"].append(sun)

    layers = []
    for name, follow, base, low, high, colour, chance, order in (
            ("Far", 0.85, 2.4, 1.2, 3.6, w["far"], 0.0, -30),
            ("Mid", 0.6, 2.2, 0.8, 2.6, w["mid"], 0.12, -20)):
        tile_w = 24.0
        rects = skyline(rng, tile_w, base, low, high, colour, w["mid_window"], chance)
        verts, cols, tris = quads(rects)
        tiles = [node("Tile%d" % i, pos=(i * tile_w - tile_w * 1.5, 0),
                      children=[mesh("Skyline", verts, cols, tris, layer=BACKGROUND, order=order)])
                 for i in range(3)]
        layers.append(node(name, [comp("ParallaxLayer", followX=follow, followY=1.0, repeatWidth=tile_w,
                                       centerOnCamera=True)], children=tiles))
    return node("Background_W%d" % world, children=[sky] + layers)


def wall_block(world):
    """The end of the road: a stack of crates behind a barrier that stops the hero."""
    w = WORLDS[world]
    crates = []
    for i, (x, y, s) in enumerate([(0, -4.1, 1.0), (0, -3.1, 1.0), (0.05, -2.1, 0.95), (-0.05, -1.15, 0.9),
                                   (0, -0.25, 0.9), (0.02, 0.6, 0.85)]):
        crates.append(box("Crate%d" % i, s, s * 0.92, P.WOOD, pos=(x, y), corner=0.06, shade=0.3, order=2))
        crates.append(stroke("Brace%d" % i, [(-s * 0.36, -s * 0.32), (s * 0.36, s * 0.32)], 0.08, P.WOOD_DARK,
                             pos=(x, y), ow=0, order=3))
    stripes = [box("Barrier", 0.3, 6.2, P.YELLOW, pos=(0.62, -1.6), corner=0.08, order=4)]
    for i in range(6):
        stripes.append(box("Stripe%d" % i, 0.3, 0.3, P.CHARCOAL, pos=(0.62, -4.3 + i * 1.1), corner=0.0, ow=0,
                           order=5))
    return node("WallBlock_W%d" % world, [body("Box", size=(1.4, 6.4), offset=(0, -1.5))],
                children=[shadow(1.6, y=-4.6)] + crates + stripes, layer=LAYER_BLOCK)


def boundary():
    """An invisible blocker of 1 x 1 units; maps scale it to the span they need."""
    return node("Boundary", [body("Box", size=(1, 1))], layer=LAYER_BLOCK)


def props_common():
    out = {}
    lamp = node("StreetLamp", children=[
        box("Pole", 0.12, 3.6, P.GUNMETAL, pos=(0, 1.8), corner=0.05, order=0, layer=BACKGROUND),
        box("Arm", 0.8, 0.1, P.GUNMETAL, pos=(0.34, 3.55), corner=0.05, order=0, layer=BACKGROUND),
        ellipse("Bulb", 0.34, 0.2, P.GLOW_YELLOW, pos=(0.66, 3.45), order=1, layer=BACKGROUND),
        ellipse("Light", 1.6, 1.0, "fff06a30", pos=(0.66, 3.1), ow=0, order=2, layer=BACKGROUND),
    ])
    out["props/StreetLamp"] = lamp
    out["props/Boundary"] = boundary()
    return out



# ---------------------------------------------------------------------------------------------


def all_prefabs():
    out = {
        "objects/Bin": bin_prefab(),
        "objects/Barrel": barrel_prefab(),
        "objects/LaserGate": laser_gate_prefab(),
        "objects/LaserGateOn": laser_gate_on_prefab(),
        "objects/WallDefense": wall_defense_prefab(),
        "objects/Cage": cage_prefab(),
        "objects/TutorialShowAI": tutorial_show_ai_prefab(),
        "objects/TutorialDeadBox": tutorial_dead_box_prefab(),
    }
    for kind, (name, _) in BOXES.items():
        out["objects/" + name] = booster_box_prefab(kind)
    out["DropItem"] = drop_item_prefab("DropItem", 0, coin_visual(0.34), 0.34)
    out["DropCoinSmall"] = drop_item_prefab("DropCoinSmall", 0, coin_visual(0.34), 0.34)
    out["DropCoinBig"] = drop_item_prefab("DropCoinBig", 0, coin_visual(0.5), 0.5)
    out["DropExpSmall"] = drop_item_prefab("DropExpSmall", 1, exp_visual(0.34), 0.34, audio_exp="PickupExp")
    out["DropExpBig"] = drop_item_prefab("DropExpBig", 1, exp_visual(0.5), 0.5, audio_exp="PickupExp")
    out["DropGem"] = drop_item_prefab("DropGem", 2, gem_visual(0.46), 0.46)
    for kind in BOOSTER_DROPS:
        out[BOOSTER_DROPS[kind][0]] = booster_drop_prefab(kind)
    out["EffectCollectCoin"] = collect_effect("EffectCollectCoin", P.GLOW_YELLOW, P.GOLD)
    out["EffectCollectGem"] = collect_effect("EffectCollectGem", P.GLOW_CYAN, P.GLOW_PINK)
    out["BarrelExplosion"] = barrel_explosion_prefab()
    out["BulletRocket"] = rocket_prefab()
    out["EffectRocket"] = rocket_explosion_prefab()
    out["DmgPopup"] = dmg_popup_prefab()
    for world in WORLDS:
        out["props/Ground_W%d" % world] = ground_tile(world)
        out["props/BackWall_W%d" % world] = back_wall_tile(world)
        out["props/Background_W%d" % world] = background(world)
        out["props/WallBlock_W%d" % world] = wall_block(world)
    out.update(props_common())
    return out


def write_all(root):
    for address, prefab in sorted(all_prefabs().items()):
        path = os.path.join(root, address + ".json")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(json.dumps(prefab, indent=1, sort_keys=False) + "\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    if not args.check:
        write_all(PREFABS)
        return 0
    with tempfile.TemporaryDirectory() as tmp:
        write_all(tmp)
        stale = []
        for address in sorted(all_prefabs()):
            fresh = os.path.join(tmp, address + ".json")
            kept = os.path.join(PREFABS, address + ".json")
            if not os.path.exists(kept) or open(fresh, encoding="utf-8").read() != open(kept, encoding="utf-8").read():
                stale.append(address)
        if stale:
            print("objgen: prefabs out of date: " + ", ".join(stale), file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
