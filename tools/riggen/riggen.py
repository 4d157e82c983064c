#!/usr/bin/env python3
"""Rig generator: writes every game rig (assets/rigs/<Name>.json) from the short descriptions in
characters.py, guns.py, creatures.py and bosses.py on the templates in humanoid.py, creatures.py and
bosses.py.

    riggen.py                 regenerate into assets/rigs
    riggen.py --out DIR       write into DIR instead
    riggen.py --only NAME     just one rig
    riggen.py --check         regenerate into a temporary folder and fail if any committed rig
                              differs from what the generator writes now

Output is deterministic: stable key order, rounded numbers, one bone, slot, skin or animation a
line. Standard library only.
"""

import argparse
import filecmp
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # nothing but rigs lands in the tree

import allies  # noqa: E402
import boss_boxi  # noqa: E402
import boss_toilet  # noqa: E402
import bosses  # noqa: E402
import characters  # noqa: E402
import creatures  # noqa: E402
import cutscene  # noqa: E402
import guns  # noqa: E402
import humanoid  # noqa: E402
from rigkit import Rig, write_rig_text  # noqa: E402

REPO = os.path.dirname(os.path.dirname(HERE))
RIGS_DIR = os.path.join(REPO, "assets", "rigs")


def build_player():
    rig = Rig("Player")
    setup_gun = guns.GUNS[0]
    humanoid.build_skeleton(rig, setup_gun)
    humanoid.default_skin(rig)
    for name, values in humanoid.HERO_EVENTS.items():
        rig.event(name, **values)
    for name, make in characters.CHARACTERS:
        for slot, shape in make().items():
            rig.attach("Skin/" + name, slot, slot, shape)
    for gun in guns.GUNS:
        for slot, atts in gun.parts.items():
            for att, shape in atts.items():
                rig.attach("Gun/" + gun.name, slot, att, shape)
        humanoid.gun_family(rig, gun, setup_gun, gun.name)
    return rig, False


def builders():
    out = {"Player": build_player}
    out.update(creatures.BUILDERS)
    out.update(allies.BUILDERS)
    out.update(cutscene.BUILDERS)
    out.update(bosses.BUILDERS)
    out.update(boss_boxi.BUILDERS)
    out.update(boss_toilet.BUILDERS)
    return out


def generate(out_dir, only=None):
    os.makedirs(out_dir, exist_ok=True)
    written = []
    for name, build in sorted(builders().items()):
        if only and name != only:
            continue
        rig, mirror = build()
        text = write_rig_text(rig.to_json(mirror=mirror))
        path = os.path.join(out_dir, name + ".json")
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        written.append(path)
    return written


def check(rigs_dir=RIGS_DIR):
    """0 when every rig in rigs_dir is byte for byte what the generator writes now."""
    with tempfile.TemporaryDirectory() as tmp:
        fresh = generate(tmp)
        stale = []
        for path in fresh:
            name = os.path.basename(path)
            committed = os.path.join(rigs_dir, name)
            if not os.path.exists(committed):
                stale.append(name + " (missing)")
            elif not filecmp.cmp(path, committed, shallow=False):
                stale.append(name)
        if stale:
            print("riggen: rigs out of date: " + ", ".join(stale) + "; run tools/riggen/riggen.py", file=sys.stderr)
            return 1
        print("riggen: %d rigs up to date" % len(fresh))
        return 0


def main(argv):
    ap = argparse.ArgumentParser(description="Generate the game's rigs.")
    ap.add_argument("--out", default=RIGS_DIR, help="output folder, or the folder --check compares (default assets/rigs)")
    ap.add_argument("--only", help="generate one rig by name")
    ap.add_argument("--check", action="store_true", help="fail if committed rigs differ from fresh output")
    args = ap.parse_args(argv)
    if args.check:
        return check(args.out)
    if args.only and args.only not in builders():
        print("riggen: unknown rig '%s'" % args.only, file=sys.stderr)
        return 2
    for path in generate(args.out, args.only):
        print("wrote " + os.path.relpath(path))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
