#!/usr/bin/env python3
"""Plays level indices headless under autoplay for a grid of seeds, in parallel, each from its own
fresh store holding the gear of a player who won the levels before (the AK at gun level
min(20, N), the starting character at level min(10, N / 2), the rocket unlocked past level 1),
and prints one line per run and a table of levels by seeds.

    levelsweep.py [--gunner PATH] [--levels 0-19] [--seeds 1-3] [-j 4] [--keep DIR] [--no-gear]

A run that is not won says why, from its report and analytics: "killed" (the hero died for
good), "stall" (time ran out while enemies were still up), "stuck" (time ran out with no enemy
left to fight, so the hero never reached what comes next), "crash" (no report, or a non-zero
exit). Each run's store, report and analytics stay in --keep DIR (a temporary folder otherwise,
printed at the end). Standard library only.
"""

import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
GUN_LEVEL_MAX = 20
CHARACTER_LEVEL_MAX = 10


def parse_range(text):
    out = []
    for part in text.split(","):
        if "-" in part:
            lo, hi = part.split("-", 1)
            out.extend(range(int(lo), int(hi) + 1))
        elif part:
            out.append(int(part))
    return out


def gear_for(level):
    return min(GUN_LEVEL_MAX, level), min(CHARACTER_LEVEL_MAX, level // 2)


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, **kw)


def prepare_store(gunner, data_dir, level):
    """A first boot writes the records; the gear is then set in them with `prefs set`."""
    os.makedirs(data_dir, exist_ok=True)
    boot = run([gunner, "--headless", "--data-dir", data_dir, "--frames", "5"])
    if boot.returncode != 0:
        return "first boot failed: " + boot.stderr.strip()[:200]
    dump = run([gunner, "prefs", "dump", "--data-dir", data_dir])
    if dump.returncode != 0:
        return "prefs dump failed: " + dump.stderr.strip()[:200]
    prefs = json.loads(dump.stdout)
    gun_level, character_level = gear_for(level)
    if "GunDataUpgrade" in prefs:
        guns = json.loads(prefs["GunDataUpgrade"])
    else:
        with open(os.path.join(REPO, "data", "PlayerData", "GunDataUpgrade.json")) as f:
            guns = json.load(f)
    for g in guns["listGunUpgrade"]:
        if g["gunType"] == 0:
            g["gunLevel"] = gun_level
    heroes = json.loads(prefs["PlayerDataUpgrade"])
    for h in heroes["listPlayerUpgrade"]:
        if h["characterType"] == 0:
            h["characterLevel"] = character_level
    wallet = json.loads(prefs["UserEmpty"])
    wallet["gunTypeEquipped"] = 0
    wallet["characterEquipped"] = 0
    sets = [
        ["GunDataUpgrade", json.dumps(guns), "--string"],
        ["PlayerDataUpgrade", json.dumps(heroes), "--string"],
        ["UserEmpty", json.dumps(wallet), "--string"],
    ]
    if level >= 2:
        sets.append(["Rocket", "1"])
    for s in sets:
        r = run([gunner, "prefs", "set", "--data-dir", data_dir] + s)
        if r.returncode != 0:
            return "prefs set %s failed: %s" % (s[0], r.stderr.strip()[:200])
    return None


def read_events(path):
    events = []
    if not os.path.exists(path):
        return events
    with open(path) as f:
        for line in f:
            try:
                events.append(json.loads(line))
            except ValueError:
                pass
    return events


def classify(report, exit_code):
    if report is None or exit_code != 0:
        return "crash"
    result = report.get("result")
    if result == "win":
        return "win"
    if result == "lose":
        return "killed"
    bot = report.get("autoplay", {})
    if result == "timeout":
        return "stall" if bot.get("enemiesSeen", 0) > 0 else "stuck"
    return str(result)


def play(gunner, root, level, seed, max_seconds, gear):
    run_dir = os.path.join(root, "L%02d-s%d" % (level, seed))
    data_dir = os.path.join(run_dir, "data")
    report_path = os.path.join(run_dir, "report.json")
    analytics_path = os.path.join(run_dir, "analytics.jsonl")
    shutil.rmtree(run_dir, ignore_errors=True)
    os.makedirs(data_dir, exist_ok=True)
    fault = prepare_store(gunner, data_dir, level) if gear else None
    if fault:
        return {"level": level, "seed": seed, "outcome": "crash", "why": fault, "dir": run_dir}
    cmd = [gunner, "--headless", "--autoplay", "--data-dir", data_dir, "--level", str(level), "--seed",
           str(seed), "--max-seconds", str(max_seconds), "--report", report_path, "--analytics-out",
           analytics_path]
    p = run(cmd)
    report = None
    if os.path.exists(report_path):
        with open(report_path) as f:
            try:
                report = json.load(f)
            except ValueError:
                report = None
    events = read_events(analytics_path)
    names = [e.get("name", "") for e in events]
    bot = (report or {}).get("autoplay", {})
    out = {
        "level": level,
        "seed": seed,
        "outcome": classify(report, p.returncode),
        "seconds": round((report or {}).get("gameSeconds", 0)),
        "deaths": sum(1 for n in names if n.startswith("Lv_die_") and n.count("_") == 3),
        "revives": bot.get("revives", 0),
        "chapters": sum(1 for n in names if n.startswith("Lv_clear_")),
        "dir": run_dir,
        "bot": bot,
    }
    if out["outcome"] == "crash":
        out["why"] = "exit %d: %s" % (p.returncode, p.stderr.strip()[-300:])
    return out


def line(r):
    text = "level %2d seed %d: %-6s %4ss, %d chapters cleared, %d deaths, %d revives" % (
        r["level"], r["seed"], r["outcome"], r.get("seconds", "?"), r.get("chapters", 0), r.get("deaths", 0),
        r.get("revives", 0))
    bot = r.get("bot") or {}
    if r["outcome"] not in ("win",) and bot:
        text += " | " + json.dumps(bot, separators=(",", ":"))
    if "why" in r:
        text += " | " + r["why"]
    return text


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--gunner", default=os.path.join(REPO, "build", "release", "gunner"))
    ap.add_argument("--levels", default="0-19")
    ap.add_argument("--seeds", default="1-3")
    ap.add_argument("-j", "--jobs", type=int, default=4)
    ap.add_argument("--max-seconds", type=float, default=900)
    ap.add_argument("--keep", default="")
    ap.add_argument("--no-gear", action="store_true", help="play from a fresh install (no store prepared)")
    args = ap.parse_args()
    levels = parse_range(args.levels)
    seeds = parse_range(args.seeds)
    root = args.keep or tempfile.mkdtemp(prefix="levelsweep-")
    os.makedirs(root, exist_ok=True)
    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(play, args.gunner, root, lv, sd, args.max_seconds, not args.no_gear) for lv in levels for sd in seeds]
        for fut in concurrent.futures.as_completed(futures):
            r = fut.result()
            results[(r["level"], r["seed"])] = r
            print(line(r), flush=True)
    print()
    print("level | " + " | ".join("seed %d" % s for s in seeds))
    for lv in levels:
        print("%5d | " % lv + " | ".join("%-6s" % results[(lv, s)]["outcome"] for s in seeds))
    print("runs kept in " + root)
    return 0 if all(r["outcome"] == "win" for r in results.values()) else 1


if __name__ == "__main__":
    sys.exit(main())
