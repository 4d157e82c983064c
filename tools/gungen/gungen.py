#!/usr/bin/env python3
"""Writes the guns' assets: each gun's animation controller, the projectile and hit-effect
prefabs of the pools, and the bullet looks per upgrade tier ("TextureGun/<gun>/<tier>").

  python3 tools/gungen/gungen.py           write them under assets/
  python3 tools/gungen/gungen.py --check   fail when a committed file differs from fresh output

Every gun must feel different in the hand, so each one's shot, tracer and impact differ in
size, colour and spread; the numbers here are the look, the gun table holds the fighting ones.
"""

import argparse
import copy
import json
import os
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")

# ---------------------------------------------------------------------------------------------
# Shapes and colours


def rgba(hex_rgb, a=1.0):
    h = hex_rgb.lstrip("#")
    return {"r": round(int(h[0:2], 16) / 255, 3), "g": round(int(h[2:4], 16) / 255, 3),
            "b": round(int(h[4:6], 16) / 255, 3), "a": a}


def rounded(width, height, fill, outline, ow=0.02, radius=None):
    return {"kind": 0, "width": width, "height": height,
            "cornerRadius": radius if radius is not None else min(width, height) / 2,
            "fill": rgba(fill), "outline": rgba(outline), "outlineWidth": ow}


def ellipse(width, height, fill, outline, ow=0.02):
    return {"kind": 1, "width": width, "height": height, "fill": rgba(fill), "outline": rgba(outline),
            "outlineWidth": ow}


def polygon(points, fill, outline, ow=0.02):
    return {"kind": 2, "points": [{"x": x, "y": y} for x, y in points], "fill": rgba(fill),
            "outline": rgba(outline), "outlineWidth": ow}


def stroke(points, width, fill, outline, ow=0.0):
    return {"kind": 3, "points": [{"x": x, "y": y} for x, y in points], "strokeWidth": width,
            "fill": rgba(fill), "outline": rgba(outline), "outlineWidth": ow}


def shape_renderer(shape, order=5, blend=1, layer=2):
    return {"type": "ShapeRenderer", "fields": {"sortingLayer": layer, "sortingOrder": order, "blend": blend,
                                                 "color": rgba("ffffff"), "shape": shape}}


def node(name, components=(), children=(), layer=None, pos=None, active=None):
    n = {"name": name}
    if layer is not None:
        n["layer"] = layer
    if active is not None:
        n["active"] = active
    if pos is not None:
        n["localPosition"] = {"x": pos[0], "y": pos[1]}
    n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def particles(count, life, speed, size, c0, c1, fade, angle=180, shape=1, radius=0.03, stretched=False,
              length=3.0, drag=2.0, gravity=0.0, max_particles=None, size_end=0.2, duration=0.3, blend=1,
              looping=False, rate=0, play_on_awake=True, world=True, order=0, rotation=None):
    f = {"sortingLayer": 2, "sortingOrder": order, "looping": looping, "playOnAwake": play_on_awake,
         "duration": duration, "maxParticles": max_particles or max(8, count * 2), "rateOverTime": rate,
         "blend": blend, "simulateInWorldSpace": world,
         "startLifetime": {"min": life[0], "max": life[1]}, "startSpeed": {"min": speed[0], "max": speed[1]},
         "startSize": {"min": size[0], "max": size[1]}, "startColor": rgba(c0), "startColorMax": rgba(c1),
         "bursts": [{"time": 0, "count": count, "cycles": 1, "interval": 0.01}] if count else [],
         "shape": shape, "shapeAngle": angle, "shapeRadius": radius, "drag": drag, "gravityModifier": gravity,
         "colorOverLifetime": [{"time": 0, "color": rgba("ffffff")}, {"time": 1, "color": rgba(fade, 0)}],
         "sizeOverLifetime": [{"time": 0, "value": 1}, {"time": 1, "value": size_end}]}
    if rotation:
        f["startRotation"] = {"min": rotation[0], "max": rotation[1]}
    if stretched:
        f["renderMode"] = 1
        f["lengthScale"] = length
    return {"type": "ParticleSystem", "fields": f}


def disable_after(seconds):
    return {"type": "DisableWithTime", "fields": {"time": seconds, "audioClip": ""}}


# ---------------------------------------------------------------------------------------------
# Bullet looks per upgrade tier: the tracer grows hotter and a little longer with the gun's tier.

TIERS = [  # fill, outline
    ("fff4c8", "ff9326"),
    ("fff0a0", "ff6a1a"),
    ("ffe0e0", "ff2e4a"),
    ("f4dcff", "a63cff"),
    ("dcfaff", "19c6ff"),
]

BULLET_LOOKS = {
    # gun: (length, thickness) of tier 0; each tier adds 6% length
    "AK": (0.5, 0.08),
    "Bizon": (0.3, 0.07),
    "GatlingGun": (0.34, 0.06),
    "AWP": (1.1, 0.07),
    "ShortGun": (0.2, 0.1),
}


def bullet_look(gun, tier):
    length, thick = BULLET_LOOKS[gun]
    fill, outline = TIERS[tier]
    length = round(length * (1 + 0.06 * tier), 3)
    return rounded(length, thick, fill, outline, ow=0.02, radius=round(thick / 2, 3))


# ---------------------------------------------------------------------------------------------
# Projectiles and effects of the pools


def straight_bullet(name, component, life, radius, look, extra_fields=None, children=()):
    fields = {"timeDisable": life, "colliderRadius": radius}
    fields.update(extra_fields or {})
    kids = list(children)
    if look is not None:
        fields["sprBullet"] = "Tracer"
        kids.insert(0, node("Tracer", [shape_renderer(look)]))
    return node(name, [{"type": component, "fields": fields}], kids, layer=0)


def glow(name, width, height, fill, outline, x=0.0):
    return node(name, [shape_renderer(ellipse(width, height, fill, outline, ow=0.0), order=4)], pos=(x, 0))


def awp_bullet():
    return straight_bullet("AwpBullet", "BulletAWP", 0.6, 0.1, bullet_look("AWP", 0),
                           children=[glow("Streak", 2.4, 0.09, "fffbe6", "ffffff", x=-1.1)])


def gatling_bullet():
    return straight_bullet("GatlingGunBullet", "BulletGatlingGun", 0.45, 0.08, bullet_look("GatlingGun", 0))


def shotgun_pellet():
    return straight_bullet("ShotGunBullet", "BulletShotGunController", 0.32, 0.1, bullet_look("ShortGun", 0))


def pulse_bolt():
    core = rounded(0.42, 0.13, "e8ffff", "19d3ff", ow=0.03)
    halo = ellipse(0.78, 0.3, "3de0ff", "3de0ff", ow=0.0)
    return node("PulseRifleBullet", [{"type": "BulletPulseRifleController",
                                      "fields": {"timeDisable": 0.6, "colliderRadius": 0.12}}],
                [node("Halo", [shape_renderer(halo, order=4)]), node("Core", [shape_renderer(core, order=5)])],
                layer=0)


def segmented_bullet():
    # Two segments a bullet, one behind the other: each is spent on its own target.
    segs = []
    for i, x in enumerate((0.0, -0.42)):
        segs.append(node("Segment%d" % (i + 1),
                         [shape_renderer(bullet_look("Bizon", 0)),
                          {"type": "BulletCollision", "fields": {"colliderRadius": 0.08}}], pos=(x, 0)))
    return node("BulletGun1", [{"type": "BulletGun1Controller",
                                "fields": {"timeDisable": 0.6, "sprBullet1": "Segment1", "sprBullet2": "Segment2"}}],
                segs, layer=0)


BLAST_LENGTH = 1.4  # the cone's stretch along the barrel: a big gun throws its fire far


def blast_cone():
    # A cone of fire from the muzzle; the core burns white-hot.
    def k(points):
        return [(round(x * BLAST_LENGTH, 3), y) for x, y in points]
    cone = polygon(k([(0.0, 0.0), (0.4, 0.34), (0.95, 0.5), (1.45, 0.42), (1.75, 0.18), (1.85, 0.0),
                      (1.75, -0.18), (1.45, -0.42), (0.95, -0.5), (0.4, -0.34)]), "ff9a1f", "d9480f", ow=0.04)
    core = polygon(k([(0.0, 0.0), (0.45, 0.2), (1.0, 0.26), (1.35, 0.12), (1.45, 0.0), (1.35, -0.12),
                      (1.0, -0.26), (0.45, -0.2)]), "fff2a8", "ffd04a", ow=0.0)
    return node("Visual", [shape_renderer(cone, order=6)], [node("Core", [shape_renderer(core, order=7)])])


def blast_sparks():
    sparks = node("Sparks", [particles(18, (0.15, 0.35), (4, 9), (0.06, 0.14), "fff2a8", "ff7a1a", "c0300a",
                                       angle=28, shape=0, stretched=True, length=2.5)])
    sparks["localRotation"] = -90  # cone emitters point along their up axis
    return sparks


def bigjoe_blast():
    # The blast that strikes: it stays where it was fired and blooms out of the muzzle.
    area = node("Area", [{"type": "CollisionBulletBigJoe",
                          "fields": {"colliderSize": {"x": round(1.9 * BLAST_LENGTH, 3), "y": 1.1},
                                     "colliderOffset": {"x": round(1.0 * BLAST_LENGTH, 3), "y": 0}}}])
    return node("BigJoeBullet", [{"type": "BulletBigJoe", "fields": {"timeDisable": 0.28, "colliderRadius": 0.3}}],
                [blast_cone(), blast_sparks(), area], layer=0)


def spark_burst(name, count, c0, c1, fade, life=(0.08, 0.22), speed=(2.5, 7), size=(0.05, 0.11), flash=None,
                keep=0.35, ring=None):
    kids = []
    if flash:
        kids.append(node("Flash", [particles(1, (0.07, 0.1), (0, 0), flash, c0, "ffffff", fade, size_end=1.3,
                                             max_particles=2)]))
    if ring:
        kids.append(node("Ring", [particles(1, (0.16, 0.2), (0, 0), ring, c1, c1, fade, size_end=2.2,
                                            max_particles=2)]))
    return node(name, [disable_after(keep), particles(count, life, speed, size, c0, c1, fade, stretched=True,
                                                      gravity=0.15)], kids)


def impact_gun1():
    return spark_burst("ImpactGun1", 7, "fff0a0", "ffb43a", "ff5a10", speed=(2, 5), flash=(0.3, 0.4))


def pulse_effect():
    return spark_burst("PulseRifleEffect", 10, "e8ffff", "3de0ff", "1a6cff", speed=(2, 6), flash=(0.4, 0.5),
                       ring=(0.3, 0.35))


def shotgun_effect():
    return spark_burst("ShotGunEffect", 6, "fff4c8", "ffa040", "a04010", speed=(1.5, 4), size=(0.05, 0.09),
                       flash=(0.25, 0.3), keep=0.3)


def electro_effect():
    return spark_burst("ElectroEffect", 9, "ffffff", "7ce8ff", "2a7cff", life=(0.06, 0.16), speed=(3, 8),
                       size=(0.04, 0.08), flash=(0.45, 0.6), keep=0.3)


def laser_effect():
    return spark_burst("LaserEffect", 6, "ffe0f0", "ff3a6a", "b0103a", life=(0.08, 0.2), speed=(1.5, 4.5),
                       size=(0.05, 0.09), flash=(0.35, 0.45), keep=0.3)


def bigjoe_effect():
    # What is left of a blast that struck: the cone burning out where it was fired, with smoke.
    smoke = node("Smoke", [particles(6, (0.35, 0.6), (0.4, 1.2), (0.3, 0.5), "5a5050", "7a6e64", "3a3430", blend=0,
                                     size_end=1.6, drag=2.5, gravity=-0.08)], pos=(1.2, 0))
    return node("BigJoeEffect", [disable_after(0.22)], [blast_cone(), blast_sparks(), smoke])


PREFABS = {
    "AwpBullet": awp_bullet,
    "GatlingGunBullet": gatling_bullet,
    "ShotGunBullet": shotgun_pellet,
    "PulseRifleBullet": pulse_bolt,
    "BulletGun1": segmented_bullet,
    "BigJoeBullet": bigjoe_blast,
    "ImpactGun1": impact_gun1,
    "PulseRifleEffect": pulse_effect,
    "ShotGunEffect": shotgun_effect,
    "ElectroEffect": electro_effect,
    "LaserEffect": laser_effect,
    "BigJoeEffect": bigjoe_effect,
}

# ---------------------------------------------------------------------------------------------
# Animation controllers: the AK's state layout with each gun's animations.

CONTROLLERS = {
    # gun prefix: controller file
    "Bizon": "Bizon_Animator",
    "GatlingGun": "GatlinGun_Animator",
    "AWP": "AWP_Animator",
    "ElectroGun": "ElectroGun_Animator",
    "PulseRifle": "PulseRifle_Animator",
    "ShortGun": "ShortGun_Animator",
    "BigJoe": "BigJoe_Animator",
    "LaserGun": "LaserGun_Animator",
    "FlameGun": "FlameGun_Animator",
}
# Guns whose standing attack carries a shot event play it once a shot, so a loop never adds one.
EVENT_SHOTS = {"AWP", "ShortGun"}


def controller(gun):
    with open(os.path.join(ASSETS, "animators", "Ak_Animator.json"), encoding="utf-8") as f:
        ak = json.load(f)
    c = copy.deepcopy(ak)
    for state in c["states"]:
        state["motion"] = state["motion"].replace("AK/", gun + "/", 1)
        if state["name"] == "Attack_Stand" and gun in EVENT_SHOTS:
            for b in state["behaviours"]:
                b["loop"] = False
    return c


# ---------------------------------------------------------------------------------------------


def outputs():
    out = {}
    for gun, file in CONTROLLERS.items():
        out[os.path.join("animators", file + ".json")] = controller(gun)
    for name, build in PREFABS.items():
        out[os.path.join("prefabs", name + ".json")] = build()
    for gun in BULLET_LOOKS:
        for tier in range(len(TIERS)):
            out[os.path.join("TextureGun", gun, "%d.json" % tier)] = bullet_look(gun, tier)
    return out


def text_of(doc):
    return json.dumps(doc, indent=1) + "\n"


def write(root):
    written = []
    for rel, doc in sorted(outputs().items()):
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text_of(doc))
        written.append(rel)
    return written


def check(root):
    stale = []
    for rel, doc in sorted(outputs().items()):
        path = os.path.join(root, rel)
        try:
            with open(path, encoding="utf-8") as f:
                same = f.read() == text_of(doc)
        except OSError:
            same = False
        if not same:
            stale.append(rel)
    if stale:
        print("gungen: out of date: " + ", ".join(stale) + "; run tools/gungen/gungen.py", file=sys.stderr)
        return 1
    print("gungen: %d gun assets up to date" % len(outputs()))
    return 0


def main(argv):
    ap = argparse.ArgumentParser(description="Generate the guns' controllers, projectiles and effects.")
    ap.add_argument("--check", action="store_true", help="fail if committed files differ from fresh output")
    ap.add_argument("--out", default=ASSETS, help="assets folder (default: the repository's)")
    args = ap.parse_args(argv)
    if args.check:
        return check(args.out)
    for rel in write(args.out):
        print("wrote assets/" + rel)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
