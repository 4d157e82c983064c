#!/usr/bin/env python3
"""Writes the level maps (assets/prefabs/Level<n>.json, n = 0..19) from the level definitions in
data/LevelsData, plus the props only maps place (assets/prefabs/props/map/...: each world's street
dressing, the boss arenas' floodlights and floor marks, the exit gate of protect levels).

    mapgen.py            regenerate into assets/prefabs
    mapgen.py --check    fail if a committed map or prop differs from what this writes

A map's children keep the layout the level controller reads: 0 environment (world prop set,
walls, dressing), 1 gates (laser gates in chapter order, then the exit gate of protect levels),
2 spawn points and 3 checkpoints (one per chapter, in chapter order), 4 obstacles, boxes, cages,
tutorial triggers and the defended wall. Every level draws from its own seeded generators, so a
map is the same on every run and differs from its neighbours.
Standard library only.
"""

import argparse
import json
import math
import os
import random
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
PREFABS = os.path.join(REPO, "assets", "prefabs")
LEVELS_DIR = os.path.join(REPO, "data", "LevelsData")
sys.path.insert(0, os.path.join(REPO, "tools", "objgen"))
sys.path.insert(0, os.path.join(REPO, "tools", "riggen"))

import objgen as O  # noqa: E402  (node, component and shape builders of the level objects)
import palette as P  # noqa: E402

LEVEL_COUNT = 20
NORMAL, DEFENSE, PROTECT = 0, 1, 2
BOSS_KINDS = {3, 4, 6, 7, 8, 13}

# The feet stay in this band (the ally and obstacle code clamp to it too).
BAND_LOW, BAND_HIGH = -4.0, 1.1
HERO_START_X = 5.67  # PlayerController.startPoint
FIRST_GATE_X = 7.0  # open at the start, closed behind the hero by the first checkpoint
FIRST_CHECKPOINT_X = 12.0
GATE_BEFORE_CHECKPOINT = 6.0  # a chapter's gate stands this far short of its checkpoint
SPAWN_AHEAD = 10.0  # spawn point past its checkpoint (the pool scatters creeps by +-3)
BOSS_SPAWN_AHEAD = 12.0
BOSS_WEIGHT = 1.35  # boss arenas are this much longer than a plain chapter's stretch
SPAWN_Y = -1.5
WALL_Y = -4.55  # laser gates stand with their bottom post on the front kerb
DEFENSE_WALL_X = 2.2
DEFENSE_SPAWN_X = 24.0
EXIT_GATE_BEFORE_END = 4.0  # the exit gate stands this far short of the road's end block
EXIT_GATE_Y = -0.2


def world_of(index):
    return index // 5 + 1


def v2(x, y):
    return {"x": round(x, 3), "y": round(y, 3)}


def at(name, prefab, x, y, scale=None, **extra):
    n = {"name": name, "prefab": prefab, "localPosition": v2(x, y)}
    if scale is not None:
        n["localScale"] = v2(*scale)
    n.update(extra)
    return n


def group(name, children):
    return {"name": name, "children": list(children)}


def load_level(index):
    """The shipped definition, checked enough that a broken table stops the generator clearly."""
    path = os.path.join(LEVELS_DIR, "Level%d.json" % index)
    with open(path, encoding="utf-8") as f:
        d = json.load(f)
    chapters = d.get("listSpawnChapterInfor")
    if not isinstance(chapters, list) or not chapters:
        raise SystemExit("mapgen: %s: no chapters" % path)
    right = d.get("rightBoundariesCamera")
    if not isinstance(right, (int, float)) or not math.isfinite(right) or right < 20:
        raise SystemExit("mapgen: %s: rightBoundariesCamera must be a number of at least 20" % path)
    mode = d.get("fightMode", NORMAL)
    if mode not in (NORMAL, DEFENSE, PROTECT):
        raise SystemExit("mapgen: %s: unknown fightMode %r" % (path, mode))
    bosses = []
    for c in chapters:
        waves = c.get("listWaveInfor", []) if isinstance(c, dict) else []
        bosses.append([w.get("creepID") for w in waves if isinstance(w, dict) and w.get("creepID") in BOSS_KINDS])
    return {"right": float(right), "mode": mode, "chapters": len(chapters), "bosses": bosses}


# ---------------------------------------------------------------------------------------------
# Props only the maps place. Dressing stands on the back kerb (y 1.4..1.7), above the band the
# feet keep to, on the background sorting layer so every character passes in front of it.

BG = O.BACKGROUND


def shadow(w, y=0.0):
    return O.ellipse("Shadow", w, w * 0.28, P.SHADOW, pos=(0, y), ow=0, layer=BG, order=0)


def hydrant():
    return O.node("Hydrant_W1", children=[
        shadow(0.7, y=0.0),
        O.box("Body", 0.34, 0.62, P.RED, pos=(0, 0.33), corner=0.1, shade=0.35, layer=BG, order=1),
        O.box("Cap", 0.42, 0.12, P.RED_DARK, pos=(0, 0.68), corner=0.05, layer=BG, order=2),
        O.ellipse("Dome", 0.3, 0.2, P.RED, pos=(0, 0.77), layer=BG, order=1),
        O.box("Nozzle", 0.56, 0.12, P.RED_DARK, pos=(0, 0.42), corner=0.05, layer=BG, order=2),
    ])


def bench():
    return O.node("Bench_W1", children=[
        shadow(1.6, y=0.0),
        O.box("LegL", 0.08, 0.4, P.GUNMETAL, pos=(-0.6, 0.2), corner=0.02, layer=BG, order=1),
        O.box("LegR", 0.08, 0.4, P.GUNMETAL, pos=(0.6, 0.2), corner=0.02, layer=BG, order=1),
        O.box("Seat", 1.5, 0.12, P.WOOD, pos=(0, 0.42), corner=0.04, layer=BG, order=2),
        O.box("Back1", 1.5, 0.12, P.WOOD, pos=(0, 0.66), corner=0.04, layer=BG, order=2),
        O.box("Back2", 1.5, 0.12, P.WOOD_DARK, pos=(0, 0.86), corner=0.04, layer=BG, order=2),
    ])


def billboard():
    return O.node("Billboard_W1", children=[
        O.box("Post", 0.14, 1.2, P.GUNMETAL, pos=(0, 0.6), corner=0.04, layer=BG, order=1),
        O.box("Board", 1.9, 0.95, P.NAVY, pos=(0, 1.6), corner=0.1, shade=0.3, layer=BG, order=2),
        O.box("Ad", 1.6, 0.66, P.ORANGE, pos=(0, 1.6), corner=0.06, layer=BG, order=3),
        O.ellipse("Logo", 0.44, 0.44, P.YELLOW, pos=(-0.45, 1.6), layer=BG, order=4),
        O.box("Line1", 0.7, 0.1, P.WHITE, pos=(0.3, 1.7), corner=0.04, ow=0, layer=BG, order=4),
        O.box("Line2", 0.5, 0.1, P.WHITE, pos=(0.2, 1.5), corner=0.04, ow=0, layer=BG, order=4),
    ])


def tree():
    return O.node("Tree_W2", children=[
        shadow(1.3, y=0.0),
        O.box("Trunk", 0.26, 1.3, P.BROWN, pos=(0, 0.65), corner=0.08, shade=0.3, layer=BG, order=1),
        O.ellipse("CrownBack", 1.6, 1.3, "2f7a45", pos=(0, 1.75), layer=BG, order=2, shade=0.3),
        O.ellipse("CrownLeft", 1.0, 0.9, "3f9a58", pos=(-0.42, 1.55), layer=BG, order=3, shade=0.25),
        O.ellipse("CrownRight", 1.0, 0.9, "3f9a58", pos=(0.45, 1.6), layer=BG, order=3, shade=0.25),
        O.ellipse("CrownTop", 0.9, 0.8, "55b86c", pos=(0.05, 2.15), layer=BG, order=4, shade=0.2),
    ])


def hedge():
    return O.node("Hedge_W2", children=[
        shadow(1.8, y=0.0),
        O.box("Box", 1.8, 0.7, "2f7a45", pos=(0, 0.35), corner=0.28, shade=0.35, layer=BG, order=1),
        O.ellipse("Bump1", 0.7, 0.4, "3f9a58", pos=(-0.5, 0.68), layer=BG, order=2),
        O.ellipse("Bump2", 0.8, 0.45, "3f9a58", pos=(0.3, 0.7), layer=BG, order=2),
    ])


def toxic_drum():
    return O.node("ToxicDrum_W2", children=[
        shadow(0.8, y=0.0),
        O.box("Drum", 0.6, 0.8, "c7a12a", pos=(0, 0.4), corner=0.1, shade=0.4, layer=BG, order=1),
        O.box("Band", 0.64, 0.08, "8a6f1d", pos=(0, 0.55), corner=0.03, layer=BG, order=2),
        O.ellipse("Goo", 0.5, 0.16, "9cf04a", pos=(0, 0.82), layer=BG, order=3),
        O.ellipse("Puddle", 0.9, 0.2, "9cf04acc", pos=(0.3, 0.03), ow=0, layer=BG, order=0),
    ])


def cactus():
    return O.node("Cactus_W3", children=[
        shadow(0.9, y=0.0),
        O.box("Stem", 0.36, 1.5, "4f9a4a", pos=(0, 0.75), corner=0.17, shade=0.3, layer=BG, order=2),
        O.box("ArmL", 0.26, 0.6, "4f9a4a", pos=(-0.36, 0.95), corner=0.12, shade=0.3, layer=BG, order=1),
        O.box("ArmLJoin", 0.36, 0.2, "4f9a4a", pos=(-0.22, 0.72), corner=0.09, layer=BG, order=1),
        O.box("ArmR", 0.24, 0.5, "4f9a4a", pos=(0.34, 1.2), corner=0.11, shade=0.3, layer=BG, order=1),
        O.box("ArmRJoin", 0.3, 0.18, "4f9a4a", pos=(0.22, 1.0), corner=0.08, layer=BG, order=1),
        O.ellipse("Flower", 0.16, 0.16, P.PINK, pos=(0, 1.52), layer=BG, order=3),
    ])


def palm():
    leaves = []
    for i, (dx, dy, rot) in enumerate([(-0.6, 0.05, 25), (0.6, 0.05, -25), (-0.45, 0.25, 55), (0.45, 0.25, -55),
                                       (0, 0.35, 0)]):
        leaves.append(O.ellipse("Leaf%d" % i, 1.3, 0.3, "5aa04e", pos=(dx, 2.55 + dy), rot=rot, layer=BG,
                                order=3, shade=0.3))
    return O.node("Palm_W3", children=[
        shadow(1.0, y=0.0),
        O.poly("Trunk", [(-0.16, 0), (0.16, 0), (0.12, 2.5), (-0.04, 2.5)], "9a7048", layer=BG, order=2,
               shade=0.3),
        O.ellipse("Nuts", 0.36, 0.24, P.BROWN_DARK, pos=(0.04, 2.45), layer=BG, order=4),
    ] + leaves)


def rock():
    return O.node("Rock_W3", children=[
        shadow(1.3, y=0.0),
        O.poly("Stone", [(-0.7, 0), (0.7, 0), (0.55, 0.45), (0.1, 0.7), (-0.4, 0.55)], "a07e5c", layer=BG,
               order=1, shade=0.4),
        O.poly("Chip", [(0.3, 0), (0.95, 0), (0.8, 0.3), (0.45, 0.35)], "8a6a4c", layer=BG, order=2, shade=0.3),
    ])


def neon_sign():
    return O.node("NeonSign_W4", children=[
        O.box("Post", 0.12, 1.1, P.GUNMETAL, pos=(0, 0.55), corner=0.04, layer=BG, order=1),
        O.box("Glow", 2.0, 1.1, "ff5ca840", pos=(0, 1.6), corner=0.3, ow=0, layer=BG, order=2),
        O.box("Frame", 1.7, 0.8, "1b1835", pos=(0, 1.6), corner=0.12, layer=BG, order=3),
        O.stroke("TubeA", [(-0.6, 1.4), (-0.6, 1.8), (-0.25, 1.4), (-0.25, 1.8)], 0.08, P.PINK, ow=0,
                 layer=BG, order=4),
        O.stroke("TubeB", [(0.05, 1.4), (0.3, 1.8), (0.55, 1.4)], 0.08, P.GLOW_CYAN, ow=0, layer=BG, order=4),
    ])


def vending():
    return O.node("Vending_W4", children=[
        shadow(1.1, y=0.0),
        O.box("Body", 0.9, 1.5, "2b2749", pos=(0, 0.75), corner=0.08, shade=0.3, layer=BG, order=1),
        O.box("Screen", 0.66, 0.8, "6fe3ff", pos=(0, 0.95), corner=0.05, layer=BG, order=2),
        O.box("Rows", 0.66, 0.05, "2b2749", pos=(0, 0.95), corner=0.0, ow=0, layer=BG, order=3),
        O.box("Slot", 0.4, 0.12, P.BLACK, pos=(0, 0.3), corner=0.03, layer=BG, order=2),
        O.box("Halo", 1.3, 1.8, "6fe3ff30", pos=(0, 0.85), corner=0.3, ow=0, layer=BG, order=0),
    ])


def antenna():
    return O.node("Antenna_W4", children=[
        O.box("Mast", 0.1, 2.6, P.GUNMETAL_LIGHT, pos=(0, 1.3), corner=0.03, layer=BG, order=1),
        O.stroke("StrutL", [(0, 0.0), (-0.4, 0.0), (0, 1.2)], 0.05, P.GUNMETAL, ow=0, layer=BG, order=1),
        O.stroke("StrutR", [(0, 1.2), (0.4, 0.0), (0, 0.0)], 0.05, P.GUNMETAL, ow=0, layer=BG, order=1),
        O.ellipse("Beacon", 0.2, 0.2, P.GLOW_RED, pos=(0, 2.65), layer=BG, order=2),
        O.ellipse("BeaconGlow", 0.6, 0.6, "ff3f6240", pos=(0, 2.65), ow=0, layer=BG, order=1),
    ])


# Each world's street dressing, by name, with how often it is drawn.
DRESSING = {
    1: [("Hydrant_W1", hydrant, 2), ("Bench_W1", bench, 2), ("Billboard_W1", billboard, 1)],
    2: [("Tree_W2", tree, 3), ("Hedge_W2", hedge, 2), ("ToxicDrum_W2", toxic_drum, 1)],
    3: [("Cactus_W3", cactus, 3), ("Palm_W3", palm, 2), ("Rock_W3", rock, 2)],
    4: [("NeonSign_W4", neon_sign, 2), ("Vending_W4", vending, 2), ("Antenna_W4", antenna, 1)],
}


def floodlight():
    """A boss arena's light tower: standing at an arena's ends, it marks the fight ahead."""
    return O.node("Floodlight", children=[
        O.box("Mast", 0.16, 3.4, P.GUNMETAL, pos=(0, 1.7), corner=0.05, layer=BG, order=1),
        O.box("Bar", 1.1, 0.12, P.GUNMETAL, pos=(0, 3.35), corner=0.04, layer=BG, order=1),
        O.box("LampL", 0.4, 0.3, P.GUNMETAL_LIGHT, pos=(-0.32, 3.55), corner=0.06, layer=BG, order=2),
        O.box("LampR", 0.4, 0.3, P.GUNMETAL_LIGHT, pos=(0.32, 3.55), corner=0.06, layer=BG, order=2),
        O.ellipse("FaceL", 0.28, 0.18, P.GLOW_YELLOW, pos=(-0.32, 3.5), layer=BG, order=3),
        O.ellipse("FaceR", 0.28, 0.18, P.GLOW_YELLOW, pos=(0.32, 3.5), layer=BG, order=3),
        O.poly("Beam", [(-0.5, 3.4), (0.5, 3.4), (2.4, -1.0), (-2.4, -1.0)], "fff06a18", ow=0, layer=BG, order=5),
    ])


def arena_mark():
    """Paint on the road where a boss arena begins: a hazard band across the band of the feet."""
    rects = []
    stripe = 0.5
    y0, y1 = -4.55, 1.45
    y = y0
    i = 0
    while y < y1 - 0.01:
        top = min(y + stripe, y1)
        colour = P.YELLOW if i % 2 == 0 else P.CHARCOAL
        rects.append((0, y, 0.6, top, colour, colour))
        y = top
        i += 1
    verts, cols, tris = O.quads(rects)
    return O.node("ArenaMark", children=[O.mesh("Stripes", verts, cols, tris, layer=BG, order=1, pos=(-0.3, 0))])


def exit_gate():
    """The exit of a protect level: the door the freed allies walk through at the win."""
    return O.node("ExitGate", children=[
        shadow(2.6, y=-1.6),
        O.box("Frame", 2.4, 3.6, P.GUNMETAL, pos=(0, 0.2), corner=0.2, shade=0.3, layer=BG, order=1),
        O.box("Door", 1.8, 3.0, "2fd26a", pos=(0, 0.05), corner=0.14, layer=BG, order=2),
        O.box("Glow", 2.9, 4.1, "2fd26a40", pos=(0, 0.2), corner=0.5, ow=0, layer=BG, order=0),
        O.box("Sign", 1.5, 0.42, P.CHARCOAL, pos=(0, 2.35), corner=0.08, layer=BG, order=3),
        O.text("Exit", "EXIT", 0.3, P.GLOW_YELLOW, pos=(0, 2.33), layer=BG, order=4),
        O.poly("Arrow", [(-0.35, 0.25), (0.1, 0.25), (0.1, 0.5), (0.55, 0), (0.1, -0.5), (0.1, -0.25),
                         (-0.35, -0.25)], P.WHITE, pos=(0, 0.1), layer=BG, order=3),
    ])


def map_props():
    out = {"props/map/Floodlight": floodlight(), "props/map/ArenaMark": arena_mark(),
           "props/map/ExitGate": exit_gate()}
    for world, kinds in DRESSING.items():
        for name, make, _ in kinds:
            out["props/map/" + name] = make()
    return out


def dressing_for(index, right, keep_clear):
    """The world's props along the back kerb, 4 to 7 units apart, none in front of a lamp or
    where a kept-clear x (arena lights, the exit gate) stands."""
    w = world_of(index)
    rng = random.Random(3000 + index)
    kinds = DRESSING[w]
    bag = [name for name, _, often in kinds for _ in range(often)]
    out, x, last = [], 1.5 + rng.uniform(0, 2), None
    while x < right - 2:
        if all(abs(x - c) > 1.6 for c in keep_clear):
            name = rng.choice(bag)
            if name == last:  # one redraw: a street of the same prop in a row reads as a pattern
                name = rng.choice(bag)
            last = name
            out.append(at("%s_%d" % (name.split("_")[0], len(out)), "props/map/" + name, round(x, 2), 1.45))
        x += rng.uniform(4.0, 7.0)
    return out


# ---------------------------------------------------------------------------------------------
# Environment: the world's backdrop, road and facade tiles, lamps, dressing, walls.


def environment(index, level, dressing):
    w = world_of(index)
    right = level["right"]
    last_tile = int(math.ceil(right / O.TILE_W) * O.TILE_W)
    xs = [float(x) for x in range(-20, last_tile + 1, int(O.TILE_W))]
    road = group("Road", [at("Ground%d" % i, "props/Ground_W%d" % w, x, 0) for i, x in enumerate(xs)])
    facades = group("Facades", [at("Facade%d" % i, "props/BackWall_W%d" % w, x, 0) for i, x in enumerate(xs)])
    # Lamps: the first generator of the level, so lamp rows stay put when the rest changes.
    rng = random.Random(index)
    lamps, x = [], 3.0
    while x < right - 1.5:
        lamps.append(at("Lamp%d" % len(lamps), "props/StreetLamp", x, 1.6))
        x = round(x + rng.uniform(7.5, 9.5), 3)
    width = right + 40.0
    walls = group("Walls", [
        at("Bottom", "props/Boundary", right / 2, -4.55, scale=(width, 1.0)),
        at("Top", "props/Boundary", right / 2, 3.0, scale=(width, 1.0)),
        at("Left", "props/Boundary", -0.5, -1.0, scale=(1.0, 14.0)),
        at("End", "props/WallBlock_W%d" % w, right - 0.75, 0),
    ])
    return {"name": "Environment", "children": [
        at("Background", "props/Background_W%d" % w, 0, 0), road, facades, group("Lamps", lamps),
        group("Dressing", dressing), walls]}


# ---------------------------------------------------------------------------------------------
# Chapters: where each checkpoint, gate and spawn point stands.


def chapter_layout(index, level):
    """Checkpoint x of every chapter and the end of each chapter's stretch (the next gate, or the
    road's end). Boss chapters get the longer stretches: their arenas."""
    rng = random.Random(1000 + index)
    n = level["chapters"]
    weights = [BOSS_WEIGHT if level["bosses"][k] else 1.0 for k in range(n)]
    total = level["right"] - FIRST_CHECKPOINT_X
    unit = total / sum(weights)
    lengths = []
    for k in range(n):
        jitter = rng.uniform(-1.5, 1.5) if k < n - 1 else 0.0
        lengths.append(unit * weights[k] + jitter)
    # The last stretch takes what is left, so the road ends at the camera boundary.
    lengths[-1] = total - sum(lengths[:-1])
    checkpoints, x = [], FIRST_CHECKPOINT_X
    for k in range(n):
        checkpoints.append(round(x))
        x += lengths[k]
    ends = [checkpoints[k + 1] - GATE_BEFORE_CHECKPOINT for k in range(n - 1)] + [level["right"] - 1.5]
    return checkpoints, ends


def checkpoint_node(k, x, last):
    flag = O.box("Flag", 0.07, 1.3, P.PAPER, pos=(0, 1.3), corner=0.0, order=3)
    flag["children"] = [O.poly("Cloth", [(-0.28, 0.18), (0.28, 0.02), (-0.28, -0.18)], P.BLUE, pos=(0.28, 0.42),
                               order=4)]
    return {"name": "CheckPoint%d" % k, "localPosition": v2(x, SPAWN_Y),
            "components": [O.body("Box", size=(1.0, 9.0), trigger=True),
                           O.comp("CheckPoint", isChangeCurrentLaserGate=True, isChangeNextLaserGate=not last)],
            "children": [flag]}


# ---------------------------------------------------------------------------------------------
# Obstacles and boxes.

TIMED_BOXES = ["objects/BoxFridge", "objects/BoxPayphone", "objects/BoxElectric"]
ROWS = [-3.3, -2.2, -0.8, 0.3]


def scatter(rng, x0, x1, count, keep_clear=()):
    """count x positions in [x0, x1] at least 2.5 apart, none within 2 of a kept-clear x."""
    out = []
    for _ in range(count * 20):
        if len(out) == count:
            break
        x = round(rng.uniform(x0, x1) * 2) / 2
        if all(abs(x - o) >= 2.5 for o in out) and all(abs(x - c) >= 2.0 for c in keep_clear):
            out.append(x)
    return sorted(out)


# What a stretch's free places hold, by weight: mostly bins and barrels to shoot through, now and
# then a box with a timed booster or health.
FILLERS = [("objects/Bin", 6), ("objects/Barrel", 6), ("objects/BoxBarrel", 2), ("objects/BoxFridge", 1),
           ("objects/BoxPayphone", 1), ("objects/BoxElectric", 1), ("objects/BoxHeal", 1)]


def filler(rng, heal_allowed):
    bag = [p for p, weight in FILLERS for _ in range(weight) if heal_allowed or p != "objects/BoxHeal"]
    return rng.choice(bag)


def obstacles_for_chapter(rng, x0, x1, boss, first, keep_clear):
    """The chapter's bins, barrels and boxes between x0 and x1 as (prefab, x, y)."""
    if boss:
        # The arena stays open: a heal box and a barrel by the way in, nothing in the middle.
        return [("objects/BoxHeal", x0 + 1.0, rng.choice(ROWS[2:])), ("objects/Barrel", x0 + 3.5, ROWS[0])]
    xs = scatter(rng, x0, x1, rng.randint(3, 4), keep_clear)
    # The first chapter always offers a timed booster, so every level shows what boxes hold.
    kinds = [rng.choice(TIMED_BOXES)] if first else []
    healed = False
    while len(kinds) < len(xs):
        kind = filler(rng, not healed)
        healed = healed or kind == "objects/BoxHeal"
        kinds.append(kind)
    rng.shuffle(kinds)
    return [(kind, x, round(rng.choice(ROWS) + rng.uniform(-0.2, 0.2), 1)) for kind, x in zip(kinds, xs)]


def count_names(items):
    seen, out = {}, []
    for prefab, x, y in items:
        base = prefab.split("/")[-1]
        i = seen.get(base, 0)
        seen[base] = i + 1
        out.append(at("%s%d" % (base, i), prefab, x, y))
    return out


# ---------------------------------------------------------------------------------------------
# The maps.


def normal_map(index, level, checkpoints, ends, keep_clear):
    n = level["chapters"]
    gates = [at("LaserGate0", "objects/LaserGate", FIRST_GATE_X, WALL_Y)]
    for k in range(1, n):
        gates.append(at("LaserGate%d" % k, "objects/LaserGateOn", checkpoints[k] - GATE_BEFORE_CHECKPOINT, WALL_Y))
    spawns = []
    for k in range(n):
        ahead = BOSS_SPAWN_AHEAD if level["bosses"][k] else SPAWN_AHEAD
        x = min(checkpoints[k] + ahead, ends[k] - 4.0)
        spawns.append({"name": "SpawnPoint%d" % k, "localPosition": v2(x, SPAWN_Y)})
    cps = [checkpoint_node(k, checkpoints[k], k == n - 1) for k in range(n)]

    rng = random.Random(2000 + index)
    items = []
    for k in range(n):
        boss = bool(level["bosses"][k])
        items += obstacles_for_chapter(rng, checkpoints[k] + 4.0, ends[k] - 2.5, boss, k == 0, keep_clear)
    obstacles = count_names(items)
    return gates, spawns, cps, obstacles


def defense_map(index, level):
    rng = random.Random(2000 + index)
    spawns = [{"name": "SpawnPoint0", "localPosition": v2(DEFENSE_SPAWN_X, SPAWN_Y)}]
    items = []
    for x in scatter(rng, 11.0, 19.0, 2):
        items.append((rng.choice(["objects/Barrel", "objects/Bin", "objects/BoxBarrel"]), x,
                      round(rng.choice(ROWS) + rng.uniform(-0.2, 0.2), 1)))
    obstacles = [at("WallDefense", "objects/WallDefense", DEFENSE_WALL_X, 0)] + count_names(items)
    return [], spawns, [], obstacles


# ---------------------------------------------------------------------------------------------
# Allies and the first-run tutorial.

CAGE_Y = -1.6  # in the lane the hero fights along, so its shots free the ally on the way
CAGE_BEFORE_ROAD_END = 4.0
TUTORIAL_LEVEL_ALLY, TUTORIAL_LEVEL_ROCKET = 0, 1


def trigger(name, x, component):
    return {"name": name, "localPosition": v2(x, SPAWN_Y),
            "components": [O.body("Box", size=(1.0, 9.0), trigger=True), component]}


def allies_and_tutorial(index, level, layout):
    """Cages and tutorial triggers as (obstacle nodes, tutorial nodes)."""
    cps, ends = layout["checkpoints"], layout["ends"]
    if level["mode"] == PROTECT:
        # Allies wait in the open by the start and join the hero a few seconds in; more of them
        # the later the world.
        spots = [(3.2, -0.4), (2.2, -2.9)][:1 if index < 10 else 2]
        return [at("Cage%d" % i, "objects/Cage", x, y) for i, (x, y) in enumerate(spots)], []
    if index == TUTORIAL_LEVEL_ALLY:
        # The ally the spider carried off waits at the far end of its arena: on the way in the
        # camera turns to the cage, shots past the spider free the ally, and once the spider has
        # fled the hero walks on to stop 10 units short of the cage and speak.
        last = len(cps) - 1
        cage = at("Cage0", "objects/Cage", ends[last] - CAGE_BEFORE_ROAD_END, CAGE_Y)
        show = trigger("ShowAlly", cps[last] - GATE_BEFORE_CHECKPOINT + 2.5,
                       O.comp("TutorialShowAI", trnAI="Obstacles/Cage0"))
        return [cage], [show]
    if index == TUTORIAL_LEVEL_ROCKET:
        # The death box stands in the first chapter's stretch, which its pickup has to open; the
        # hint shows once the hero is past the chapter's spawn point. The hint is left to find
        # the box itself: the box's collider is built when it wakes, so the map cannot name it.
        box = at("DeathBox0", "objects/DeathBox", ends[0] - 4.5, -1.2)
        hint = trigger("ShowDeathBox", ends[0] - 10.0, O.comp("TutorialDeadBox", deadBoxCollider=None))
        cage = at("Cage0", "objects/Cage", cps[1] + 3.0, CAGE_Y)
        return [box, cage], [hint]
    return [], []


def build_map(index, level):
    if level["mode"] == DEFENSE:
        layout = {"checkpoints": [], "ends": [level["right"]]}
        allies, tutorial = [], []
        gates, spawns, cps, obstacles = defense_map(index, level)
    else:
        checkpoints, ends = chapter_layout(index, level)
        layout = {"checkpoints": checkpoints, "ends": ends}
        allies, tutorial = allies_and_tutorial(index, level, layout)
        # Bins and boxes keep out of the way of cages, the death box and tutorial triggers.
        keep_clear = [n["localPosition"]["x"] for n in allies + tutorial]
        gates, spawns, cps, obstacles = normal_map(index, level, checkpoints, ends, keep_clear)
    gate_ref = None
    keep_clear = []
    if level["mode"] == PROTECT:
        x = level["right"] - EXIT_GATE_BEFORE_END
        gates.append(at("ExitGate", "props/map/ExitGate", x, EXIT_GATE_Y))
        gate_ref = "Gates/ExitGate"
        keep_clear.append(x)
    arena = []
    for k, bosses in enumerate(level["bosses"]):
        if not bosses or level["mode"] == DEFENSE:
            continue
        x0 = layout["checkpoints"][k] - GATE_BEFORE_CHECKPOINT + 1.2
        x1 = layout["ends"][k] - 1.2
        arena += [at("ArenaMark%d" % k, "props/map/ArenaMark", x0 + 1.0, 0),
                  at("FloodlightIn%d" % k, "props/map/Floodlight", x0, 1.5),
                  at("FloodlightOut%d" % k, "props/map/Floodlight", x1, 1.5)]
        keep_clear += [x0, x1]
    dressing = arena + dressing_for(index, level["right"], keep_clear)
    children = [environment(index, level, dressing), group("Gates", gates), group("SpawnPoints", spawns),
                group("CheckPoints", cps), group("Obstacles", obstacles + allies)]
    if tutorial:
        children.append(group("Tutorial", tutorial))
    return {"name": "Level%d" % index,
            "components": [{"type": "LevelMapData", "fields": {"trnGate": gate_ref}}],
            "children": children}


def all_prefabs():
    out = map_props()
    for index in range(LEVEL_COUNT):
        out["Level%d" % index] = build_map(index, load_level(index))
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
            print("mapgen: maps out of date: " + ", ".join(stale), file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
