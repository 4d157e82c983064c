"""Tests of the rig generator and the rigs it committed.

Run: python3 -m unittest -v test_riggen (from tools/riggen). The engine-side checks run the
rigpreview tool named by the RIGPREVIEW environment variable (CTest sets it); without it they
are skipped and say so.
"""

import contextlib
import io
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import guns  # noqa: E402
import riggen  # noqa: E402
from rigkit import two_bone_ik  # noqa: E402

NAMES_MD = os.path.join(HERE, "NAMES.md")
GENERATED = sorted(riggen.builders())


def parse_names():
    """{rig: [(kind, name, {event: time} or None)]} from NAMES.md, `<Gun>` rows expanded and
    overridden by rows for one gun."""
    rigs = {}
    rig = None
    row_re = re.compile(r"^\|\s*(animation|skin|bone|slot)\s*\|\s*`([^`]+)`\s*\|[^|]*\|([^|]*)\|")
    with open(NAMES_MD, encoding="utf-8") as f:
        lines = f.read().splitlines()
    for line in lines:
        m = re.match(r"^## `([^`]+)`", line)
        if m:
            rig = m.group(1)
            rigs[rig] = {}
            continue
        m = row_re.match(line)
        if not m or rig is None:
            continue
        kind, name, events_cell = m.group(1), m.group(2), m.group(3)
        events = None
        if kind == "animation":
            events = {e: float(t) for e, t in re.findall(r"`([A-Za-z0-9_]+)`\s+([0-9.]+)", events_cell)}
        names = [name.replace("<Gun>", g) for g in guns.GUN_NAMES] if "<Gun>" in name else [name]
        single_gun = "<Gun>" not in name
        for n in names:
            key = (kind, n)
            if key in rigs[rig] and not single_gun:
                continue  # a row for this gun alone wins over the <Gun> row
            rigs[rig][key] = events
    return {r: [(k, n, e) for (k, n), e in rows.items()] for r, rows in rigs.items()}


def load_rig(name):
    with open(os.path.join(riggen.RIGS_DIR, name + ".json"), encoding="utf-8") as f:
        return json.load(f)


def rigpreview():
    path = os.environ.get("RIGPREVIEW")
    return path if path and os.path.exists(path) else None


def run_tool(*args):
    out = subprocess.run([rigpreview(), *args], capture_output=True, text=True, timeout=120)
    return out.returncode, out.stdout, out.stderr


class GeneratorTest(unittest.TestCase):
    def test_committed_rigs_are_what_the_generator_writes(self):
        with contextlib.redirect_stdout(io.StringIO()), contextlib.redirect_stderr(io.StringIO()):
            self.assertEqual(riggen.check(), 0, "assets/rigs is stale: run tools/riggen/riggen.py")

    def test_check_fails_on_an_edited_or_missing_rig(self):
        with tempfile.TemporaryDirectory() as tmp:
            for name in GENERATED:
                shutil.copy(os.path.join(riggen.RIGS_DIR, name + ".json"), tmp)
            err = io.StringIO()
            with contextlib.redirect_stdout(io.StringIO()), contextlib.redirect_stderr(err):
                self.assertEqual(riggen.check(tmp), 0)
                with open(os.path.join(tmp, "Juan.json"), "a", encoding="utf-8") as f:
                    f.write(" ")
                os.remove(os.path.join(tmp, "Gauge.json"))
                self.assertEqual(riggen.check(tmp), 1)
            self.assertIn("Juan.json", err.getvalue())
            self.assertIn("Gauge.json (missing)", err.getvalue())

    def test_two_bone_ik_reaches_or_points_at_the_target(self):
        def end(root, a, b, l1, l2):
            ux, uy = math.sin(math.radians(a)), -math.cos(math.radians(a))
            lx, ly = math.sin(math.radians(a + b)), -math.cos(math.radians(a + b))
            return root[0] + l1 * ux + l2 * lx, root[1] + l1 * uy + l2 * ly

        cases = [((0.0, 0.0), (0.25, -0.1), -1), ((0.1, 0.3), (0.15, 0.05), -1), ((0.0, 0.0), (0.1, -0.3), +1),
                 ((0.0, 0.0), (-0.2, 0.2), -1)]
        for root, target, bend in cases:
            a, b = two_bone_ik(root, target, 0.2, 0.19, bend)
            x, y = end(root, a, b, 0.2, 0.19)
            self.assertAlmostEqual(x, target[0], places=3, msg=(root, target))
            self.assertAlmostEqual(y, target[1], places=3, msg=(root, target))
        # Out of reach: the limb all but straightens and points at the target.
        a, b = two_bone_ik((0.0, 0.0), (1.0, 0.0), 0.2, 0.19, -1)
        self.assertLess(abs(b), 4.0)
        self.assertLess(abs(a + b / 2 - 90.0), 1.0)


class NamesTest(unittest.TestCase):
    """Every name NAMES.md promises exists, with exactly its events, and nothing goes unlisted."""

    @classmethod
    def setUpClass(cls):
        cls.names = parse_names()

    def test_every_generated_rig_is_described(self):
        self.assertEqual(sorted(self.names), GENERATED)
        self.assertEqual(len(self.names["Player"]),
                         10 + len(guns.GUN_NAMES) * (1 + 14) + 6, "skins, animation families and bones of the hero")

    def test_names_exist_with_their_events(self):
        for rig_name, rows in self.names.items():
            rig = load_rig(rig_name)
            bones = {b["name"] for b in rig["bones"]}
            slots = {s["name"] for s in rig["slots"]}
            for kind, name, events in rows:
                with self.subTest(rig=rig_name, name=name):
                    if kind == "skin":
                        self.assertIn(name, rig["skins"])
                    elif kind == "bone":
                        self.assertIn(name, bones)
                    elif kind == "slot":
                        self.assertIn(name, slots)
                    else:
                        self.assertIn(name, rig["animations"])
                        got = {e["name"]: e["time"] for e in rig["animations"][name].get("events", [])}
                        self.assertEqual(sorted(got), sorted(events))
                        for e, t in events.items():
                            self.assertAlmostEqual(got[e], t, places=3)

    def test_no_animation_goes_undocumented(self):
        for rig_name, rows in self.names.items():
            listed = {n for k, n, _ in rows if k == "animation"}
            self.assertEqual(sorted(load_rig(rig_name)["animations"]), sorted(listed), rig_name)

    def test_sniper_event_only_on_sniper_attacks(self):
        # The "Fire" handler fires the sniper volley whatever gun is held.
        rig = load_rig("Player")
        with_fire = sorted(n for n, a in rig["animations"].items()
                           if any(e["name"] == "Fire" for e in a.get("events", [])))
        self.assertEqual(with_fire, ["AWP/Attack_Run", "AWP/Attack_Stand"])

    def test_hero_skins_cover_every_gun_and_character(self):
        skins = load_rig("Player")["skins"]
        import characters
        self.assertEqual(sorted(s for s in skins if s.startswith("Skin/")),
                         sorted("Skin/" + n for n, _ in characters.CHARACTERS))
        self.assertEqual(sorted(s for s in skins if s.startswith("Gun/")), sorted("Gun/" + n for n in guns.GUN_NAMES))
        # Every character dresses the whole body; every gun has a body and a muzzle flash.
        body = {"torso", "head", "arm_front_upper", "arm_front_lower", "hand_front", "arm_back_upper",
                "arm_back_lower", "hand_back", "leg_front_upper", "leg_front_lower", "foot_front", "leg_back_upper",
                "leg_back_lower", "foot_back"}
        for name, slots in skins.items():
            if name.startswith("Skin/"):
                self.assertLessEqual(body, set(slots), name)
            if name.startswith("Gun/"):
                self.assertIn("gun", slots, name)
                self.assertIn("flash", slots["muzzle"], name)


@unittest.skipUnless(rigpreview(), "RIGPREVIEW is not set to the built rigpreview tool")
class EngineTest(unittest.TestCase):
    """The same rigs through the engine's own loader and posing."""

    def test_every_rig_loads_with_the_engine_loader(self):
        paths = [os.path.join(riggen.RIGS_DIR, n + ".json") for n in GENERATED]
        code, out, err = run_tool("--verify", *paths)
        self.assertEqual(code, 0, err)
        self.assertEqual(out.count("\nok ") + out.startswith("ok "), len(paths), out)

    def test_loaded_events_match_names(self):
        for rig_name, rows in parse_names().items():
            code, out, err = run_tool("--list", os.path.join(riggen.RIGS_DIR, rig_name + ".json"))
            self.assertEqual(code, 0, err)
            loaded = {}
            for line in out.splitlines():
                cols = line.split("\t")
                if cols[0] == "animation":
                    loaded[cols[1]] = {e.split("@")[0]: float(e.split("@")[1]) for e in cols[3:]}
            for kind, name, events in rows:
                if kind != "animation":
                    continue
                with self.subTest(rig=rig_name, animation=name):
                    self.assertIn(name, loaded)
                    self.assertEqual(sorted(loaded[name]), sorted(events))
                    for e, t in events.items():
                        self.assertAlmostEqual(loaded[name][e], t, places=3)

    def poses(self, rig, *requests):
        """{"ANIM@T": {bone: (x, y, angle)}} through the engine."""
        code, out, err = run_tool("--bones", os.path.join(riggen.RIGS_DIR, rig + ".json"), *requests)
        self.assertEqual(code, 0, err)
        poses, cur = {}, None
        for cols in (line.split("\t") for line in out.splitlines()):
            if cols[0] == "pose":
                cur = poses.setdefault(cols[1], {})
            else:
                cur[cols[1]] = (float(cols[2]), float(cols[3]), float(cols[4]))
        return poses

    def test_hand_holds_each_gun_and_the_muzzle_ends_its_barrel(self):
        requests = ["%s/%s@%s" % (g.name, a, t) for g in guns.GUNS for a, t in (("Idle", 0.6), ("Run", 0.1),
                                                                              ("Attack_Stand", 0.1))]
        poses = self.poses("Player", *requests)
        for req in requests:
            gun = guns.GUNS[guns.GUN_NAMES.index(req.split("/")[0])]
            with self.subTest(pose=req):
                b = poses[req]
                gx, gy, grot = b["gun"]
                hx, hy, _ = b["hand_front"]
                self.assertLess(math.hypot(hx - gx, hy - gy), 0.01, "the trigger hand left the grip")
                mx, my, _ = b["muzzle"]
                c, s = math.cos(math.radians(grot)), math.sin(math.radians(grot))
                ex = gx + c * gun.muzzle[0] - s * gun.muzzle[1]
                ey = gy + s * gun.muzzle[0] + c * gun.muzzle[1]
                self.assertLess(math.hypot(mx - ex, my - ey), 0.005, "the muzzle is not at this gun's barrel")

    def test_cut_scene_hero_ends_in_the_play_rigs_first_idle_pose(self):
        """When the film ends the real hero takes the drawn one's place: same spot, same pose."""
        import cutscene
        end = "CutScene/CutScene@%g" % cutscene.DURATION
        drawn = self.poses("CutScene", end)[end]
        idle = self.poses("Player", "AK/Idle@0")["AK/Idle@0"]
        for bone, (x, y, angle) in idle.items():
            with self.subTest(bone=bone):
                hx, hy, ha = drawn["hero_" + bone]
                self.assertAlmostEqual(hx, x, places=2)
                self.assertAlmostEqual(hy, y, places=2)
                self.assertAlmostEqual((ha - angle + 180) % 360 - 180, 0, places=1)

    def test_creeps_face_left_and_anchors_stay_with_the_object(self):
        fronts = {"JumboJosh": "hitbox", "Jumbo2": "hitbox", "Jumbo3": "hitbox", "ToiletManCreep": "hitbox",
                  "Juan": "muzzle", "Green": "throw1", "Drone": "muzzle", "Bomb": "throw1"}
        for rig, bone in fronts.items():
            with self.subTest(rig=rig):
                b = self.poses(rig, "Idle@0")["Idle@0"]
                self.assertLess(b[bone][0], -0.1)
                self.assertGreater(b["gauge"][1], 1.0)
        # The hero's drop-in moves the body, not the camera anchor under the root.
        p = self.poses("Player", "AK/Appear@0", "AK/Appear@0.5")
        start, land = p["AK/Appear@0"], p["AK/Appear@0.5"]
        self.assertGreater(start["head"][1] - land["head"][1], 3.0)
        self.assertEqual(start["camera"], land["camera"])


if __name__ == "__main__":
    unittest.main()
