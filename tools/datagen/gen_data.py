#!/usr/bin/env python3
"""Writes the designer tables under data/ and prints a balance report.

The JSON files are the source of truth; this script is how the big tables were laid out and how
their balance was checked. Run it after changing a curve here, read the report, commit both.

    python3 tools/datagen/gen_data.py            # write data/ and print the report
    python3 tools/datagen/gen_data.py --check    # report only, write nothing

The balance model is deliberately simple (see simulate_level): the hero fights each chapter
with its gun's sustained damage, enemies hit back at a fraction of their attack rate while they
are alive and in reach, and a level is lost when the damage taken passes the hero's health plus
the one revive. A "steady" player replays lost levels and spends every coin on the starting gun
and character; a "no upgrades" player never spends.
"""

import json
import math
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "data")

GUN_TYPES = ["AK", "Bizon", "Rocket", "GatlingGun", "AWP", "ElectroGun", "PulseRifle", "ShortGun", "BigJoe",
             "LaserGun", "FlameGun"]
CHARACTER_TYPES = ["CameraGunner", "RedGunner", "Captain", "Dezeze", "Rocker", "Badman", "SpeakerMan",
                   "WhiteCamera", "Television", "TVMan"]
CREEP = {name: i for i, name in enumerate(
    ["JumboJosh", "Juan", "CaptainFiddle", "SpiderTrain", "BoxiBoo", "Orange", "SpiderTrainGray",
     "SpiderTrainBlue", "SpiderTrainYellow", "Drone", "Bomb", "Jumbo2", "Jumbo3", "Vevedor", "Green",
     "ToiletManCreep"])}
BOSSES = {"SpiderTrain", "BoxiBoo", "SpiderTrainGray", "SpiderTrainBlue", "SpiderTrainYellow", "Vevedor"}
NORMAL, DEFENSE, PROTECT = 0, 1, 2
GUN_LEVELS = 21
CHARACTER_LEVELS = 11


def rnd(x, step):
    return int(round(x / step) * step)


def curve(start, end, n, power=1.0):
    """n values from start to end, eased by power (1 = geometric growth)."""
    if start <= 0 or end <= 0:
        return [start + (end - start) * (i / (n - 1)) ** power for i in range(n)]
    return [start * (end / start) ** ((i / (n - 1)) ** power) for i in range(n)]


def prices(first, growth, n, step=10):
    # Entry i is the price of reaching level i; level 0 is where an owned item starts.
    return [0] + [rnd(first * growth ** (i - 1), step) for i in range(1, n)]


# Name colour tiers of the upgrade screen: common, uncommon, rare, epic, legendary.
TIER_COLOURS = [(255, 255, 255), (120, 230, 90), (80, 170, 255), (200, 110, 255), (255, 190, 40)]


def tier(level):
    return min(level // 5, 4)


# ---------------------------------------------------------------------------------------------
# Guns. eff: how the gun's numbers turn into damage per second against a pack of creeps
# (segments per bullet, pellets that land, beam ticks of 0.1 s, piercing, splash).
GUNS = [
    # type, dmg0, dmg20, aspd0, aspd20, speed0, speed20, force, coin?, price1, growth, ads, unlock, eff
    ("AK", 20, 140, 5.0, 7.5, 32, 48, 1.2, True, 160, 1.2, 0, 0, 1.0),
    ("Bizon", 12, 84, 7.0, 10.0, 30, 44, 1.0, True, 150, 1.19, 3, 1500, 2.0),  # two segments a bullet
    ("Rocket", 300, 300, 1.0, 1.0, 18, 18, 3.0, True, 100, 1.19, 0, 0, 0.0),  # the skill rocket only
    ("GatlingGun", 13, 92, 10.0, 17.0, 36, 56, 2.0, True, 220, 1.19, 5, 4000, 1.0),
    ("AWP", 110, 720, 1.2, 2.0, 60, 80, 3.0, True, 260, 1.19, 6, 6000, 1.6),  # pierces the line
    ("ElectroGun", 15, 105, 4.0, 6.0, 40, 40, 0.0, False, 4, 1.16, 8, 9000, 10 * 1.5 / 4.0),
    ("PulseRifle", 28, 190, 4.5, 6.5, 34, 52, 1.4, True, 280, 1.19, 6, 7000, 1.0),
    ("ShortGun", 12, 80, 1.6, 2.6, 26, 38, 3.5, True, 180, 1.19, 4, 2500, 3.5),  # of five pellets
    ("BigJoe", 130, 880, 0.9, 1.4, 20, 30, 4.0, True, 320, 1.19, 10, 12000, 1.6),  # splash
    ("LaserGun", 18, 125, 5.0, 7.0, 60, 60, 0.0, False, 5, 1.16, 10, 15000, 10 / 5.0),
    ("FlameGun", 15, 100, 5.0, 7.0, 14, 20, 0.0, True, 300, 1.19, 8, 11000, 10 * 1.3 / 5.0),
]


def gun_tables():
    elements, upgrades = [], []
    for i, g in enumerate(GUNS):
        (name, d0, d20, a0, a20, s0, s20, force, coin, first, growth, ads, unlock, _eff) = g
        assert GUN_TYPES[i] == name
        elements.append({
            "gunType": i,
            "forceSpeed": force,
            "baseDamage": [round(x, 1) for x in curve(d0, d20, GUN_LEVELS)],
            "baseAttackSpeed": [round(x, 2) for x in curve(a0, a20, GUN_LEVELS)],
            "baseBulletSpeed": [round(x, 1) for x in curve(s0, s20, GUN_LEVELS)],
            "isCoinUpgrade": coin,
            "coinUpgrade": prices(first, growth, GUN_LEVELS, 10 if coin else 1),
            "textUpgradeColor": [dict(zip("rgba", TIER_COLOURS[tier(l)] + (255,))) for l in range(GUN_LEVELS)],
            "indexSpriteBullet": [tier(l) for l in range(GUN_LEVELS)],
        })
        owned = name in ("AK", "Rocket")  # the rocket is the skill, opened by the level-2 pickup
        upgrades.append({
            "gunType": i,
            "unlockType": 0 if owned else 1,
            "gunLevel": 0,
            "numberRequireUnlock": ads,
            "numberCurrentUnlock": 0,
            "numberCoinUnlock": unlock,
        })
    return {"listGunElementData": elements}, {"listGunUpgrade": upgrades}


# ---------------------------------------------------------------------------------------------
# Characters: hp0, hp10, move0, move10, special, currency (0 coin, 1 gem), first price, growth,
# gem price to buy, level index that must be won first.
CHARACTERS = [
    ("CameraGunner", 300, 620, 4.5, 5.5, 0, 0, 220, 1.25, 0, -1),
    ("RedGunner", 320, 650, 4.6, 5.6, 1, 0, 200, 1.22, 60, 2),
    ("Captain", 340, 680, 4.5, 5.5, 2, 0, 220, 1.22, 90, 4),
    ("Dezeze", 310, 640, 4.8, 5.9, 3, 1, 6, 1.2, 150, 6),
    ("Rocker", 330, 660, 4.7, 5.8, 4, 0, 260, 1.22, 180, 8),
    ("Badman", 380, 700, 4.3, 5.3, 5, 0, 280, 1.22, 220, 10),
    ("SpeakerMan", 400, 720, 4.6, 5.8, 0, 1, 8, 1.2, 260, 12),
    ("WhiteCamera", 360, 700, 5.0, 6.2, 0, 0, 320, 1.22, 300, 14),
    ("Television", 420, 730, 4.8, 6.0, 0, 1, 9, 1.2, 350, 16),
    ("TVMan", 440, 750, 5.0, 6.4, 0, 1, 10, 1.2, 420, 18),
]


def character_tables():
    elements, upgrades = [], []
    for i, c in enumerate(CHARACTERS):
        name, hp0, hp10, m0, m10, special, currency, first, growth, gems, need = c
        assert CHARACTER_TYPES[i] == name
        elements.append({
            "characterType": i,
            "specialSkin": special,
            "upgradeResources": currency,
            "priceBuyGem": float(gems),
            "baseHP": [float(rnd(x, 5)) for x in curve(hp0, hp10, CHARACTER_LEVELS)],
            "baseMoveSpeed": [round(x, 2) for x in curve(m0, m10, CHARACTER_LEVELS)],
            "priceUpdate": [float(p) for p in prices(first, growth, CHARACTER_LEVELS, 10 if currency == 0 else 1)],
        })
        upgrades.append({
            "characterType": i,
            "unlockType": 0 if i == 0 else 1,
            "characterLevel": 0,
            "levelCanUnlock": max(need, 0),
        })
    return {"listPlayerData": elements}, {"listPlayerUpgrade": upgrades}


# ---------------------------------------------------------------------------------------------
def ability_table():
    def stat(tag, pct):
        return {"abilityType": tag, "percentChanged": pct}

    def steps(rows):  # rows of (attack speed %, damage %)
        return [{"listAbilityStats": [stat(0, a), stat(2, d)]} for a, d in rows]

    def boost(tag, pct):
        return [{"listAbilityStats": [stat(tag, pct)]}]

    items = [
        # More volleys and more bullets trade damage per bullet (and some fire rate) for volume.
        {"abilityType": 0, "listContainAbilityStat": steps([(-10, -25), (-15, -35), (-20, -45)])},
        {"abilityType": 1, "listContainAbilityStat": steps([(0, -25), (-5, -40)])},
        {"abilityType": 2, "listContainAbilityStat": boost(3, 15)},
        {"abilityType": 3, "listContainAbilityStat": boost(1, 12)},
        {"abilityType": 4, "listContainAbilityStat": boost(4, 30)},
        {"abilityType": 5, "listContainAbilityStat": boost(5, 20)},
    ]
    return {"listAbilityItem": items}


BOOSTERS = {"valueBoosterDamage": 2.0, "valueBoosterMovementSpeed": 1.4, "valueBoosterAttackSpeed": 1.5,
            "valueHPBooster": 1.5}

# ---------------------------------------------------------------------------------------------
# Enemies: speed, health, damage per hit, drops (exp n, v, coin n, v, gem n, v) and, for the
# balance model only, seconds between attacks, the share of attacks that land on a moving hero,
# and whether the enemy is spent on its first hit (the runner blows itself up).
ENEMIES = {
    "JumboJosh": (2.0, 120, 15, (2, 3, 3, 5, 0, 0), 1.8, 0.35, False),
    "Juan": (1.8, 100, 12, (2, 3, 3, 5, 0, 0), 2.0, 0.40, False),
    "CaptainFiddle": (3.5, 70, 45, (2, 3, 2, 6, 0, 0), 3.0, 0.50, True),
    "SpiderTrain": (2.5, 3000, 25, (10, 10, 10, 20, 3, 2), 2.5, 0.45, False),
    "BoxiBoo": (2.2, 9000, 45, (14, 10, 12, 60, 6, 2), 2.5, 0.45, False),
    "Orange": (2.0, 150, 18, (2, 3, 3, 5, 0, 0), 2.0, 0.35, False),  # no prefab: never placed
    "SpiderTrainGray": (2.5, 5000, 30, (12, 10, 10, 40, 4, 2), 2.5, 0.45, False),
    "SpiderTrainBlue": (2.6, 7000, 40, (14, 10, 12, 50, 5, 2), 2.5, 0.45, False),
    "SpiderTrainYellow": (2.7, 9500, 50, (16, 10, 14, 60, 6, 2), 2.5, 0.45, False),
    "Drone": (2.5, 90, 14, (2, 4, 3, 6, 0, 0), 2.2, 0.40, False),
    "Bomb": (1.5, 150, 30, (3, 4, 3, 8, 0, 0), 3.0, 0.40, False),
    "Jumbo2": (2.0, 220, 22, (2, 5, 4, 8, 0, 0), 1.8, 0.35, False),
    "Jumbo3": (1.8, 330, 30, (3, 5, 4, 10, 1, 1), 2.0, 0.35, False),
    "Vevedor": (2.4, 14000, 60, (20, 10, 16, 80, 10, 2), 2.5, 0.45, False),
    "Green": (1.6, 140, 18, (2, 4, 3, 6, 0, 0), 2.4, 0.40, False),
    "ToiletManCreep": (2.2, 180, 20, (2, 4, 4, 6, 0, 0), 1.6, 0.35, False),
}


def enemy_table():
    rows = []
    for name, cid in sorted(CREEP.items(), key=lambda kv: kv[1]):
        speed, hp, dmg, drop = ENEMIES[name][:4]
        rows.append({
            "enemyID": cid,
            "moveSpeed": speed,
            "health": float(hp),
            "damage": float(dmg),
            "inforDrop": dict(zip(["numberDropExp", "valueDropExp", "numberDropCoin", "valueDropCoin",
                                   "numberDropGem", "valueDropGem"], drop)),
        })
    return {"listEnemyData": rows}


def exp_table():
    rows, total = [], 0
    for level in range(40):
        to_next = rnd(12 + 6 * level + 0.9 * level * level, 1)
        rows.append({"minExpLevel": total, "expToNext": to_next})
        total += to_next
    return {"listExpMain": rows}


# ---------------------------------------------------------------------------------------------
# Levels: (mode, timeDefense, valueTakeDmg, map length, chapters); a chapter is
# (x damage factor, y health factor, [(creep, count), ...]).
def ch(x, y, *entries):
    return (x, y, list(entries))


def defense_chapter(x, y, pattern, entries):
    # Entries come every 3 s; keep them coming past the timer so the last kill ends the level.
    return ch(x, y, *[pattern[i % len(pattern)] for i in range(entries)])


LEVELS = [
    # World 1: the tutorial, the rocket, walking creeps, a first defense, a coloured spider.
    (NORMAL, 60, 1, 95, [ch(0.8, 0.6, ("JumboJosh", 3)),
                         ch(0.8, 0.7, ("JumboJosh", 3), ("Juan", 2)),
                         ch(0.8, 0.7, ("SpiderTrain", 1))]),
    (NORMAL, 60, 1, 100, [ch(0.9, 0.9, ("JumboJosh", 4), ("Juan", 2)),
                          ch(1.0, 1.0, ("CaptainFiddle", 3), ("JumboJosh", 3)),
                          ch(1.0, 1.0, ("Juan", 3), ("Green", 2), ("JumboJosh", 3))]),
    (NORMAL, 60, 1, 125, [ch(1.0, 1.15, ("JumboJosh", 4), ("ToiletManCreep", 2)),
                          ch(1.0, 1.2, ("Juan", 3), ("Jumbo2", 2)),
                          ch(1.1, 1.25, ("Green", 3), ("CaptainFiddle", 3), ("JumboJosh", 2)),
                          ch(1.1, 1.3, ("Jumbo2", 3), ("ToiletManCreep", 3), ("Juan", 2))]),
    (DEFENSE, 60, 0.8, 30, [defense_chapter(1.0, 0.9, [("JumboJosh", 3), ("Juan", 2), ("ToiletManCreep", 2),
                                                       ("CaptainFiddle", 2), ("Jumbo2", 1), ("Green", 2),
                                                       ("Jumbo3", 1)], 22)]),
    (NORMAL, 60, 1, 130, [ch(1.1, 1.0, ("JumboJosh", 4), ("Juan", 3)),
                          ch(1.1, 1.1, ("Jumbo2", 3), ("Green", 3)),
                          ch(1.1, 1.1, ("ToiletManCreep", 4), ("CaptainFiddle", 3), ("Jumbo3", 1)),
                          ch(1.1, 1.0, ("SpiderTrainGray", 1))]),
    # World 2: fliers and bombers, the first protect level, two bosses.
    (NORMAL, 60, 1, 130, [ch(1.2, 1.2, ("Drone", 3), ("JumboJosh", 4)),
                          ch(1.2, 1.25, ("Juan", 3), ("Drone", 3), ("Jumbo2", 2)),
                          ch(1.2, 1.3, ("ToiletManCreep", 4), ("Green", 3), ("Drone", 2)),
                          ch(1.3, 1.35, ("Jumbo3", 2), ("Drone", 4), ("CaptainFiddle", 3))]),
    (PROTECT, 60, 1, 130, [ch(1.3, 1.4, ("Bomb", 2), ("JumboJosh", 4)),
                           ch(1.3, 1.5, ("Bomb", 3), ("Juan", 3), ("Drone", 2)),
                           ch(1.4, 1.5, ("Jumbo2", 3), ("Green", 3), ("Bomb", 2)),
                           ch(1.4, 1.6, ("Jumbo3", 2), ("ToiletManCreep", 3), ("Drone", 3))]),
    (NORMAL, 60, 1, 135, [ch(1.4, 1.6, ("Jumbo2", 4), ("Drone", 3)),
                          ch(1.4, 1.6, ("Bomb", 3), ("Green", 3), ("CaptainFiddle", 3)),
                          ch(1.5, 1.7, ("Jumbo3", 3), ("Juan", 4)),
                          ch(1.4, 1.4, ("SpiderTrainBlue", 1))]),
    (DEFENSE, 75, 1.0, 30, [defense_chapter(1.5, 2.5, [("Drone", 3), ("JumboJosh", 3), ("Bomb", 2),
                                                       ("ToiletManCreep", 3), ("Jumbo2", 2), ("Juan", 3),
                                                       ("Jumbo3", 1), ("Green", 2)], 27)]),
    (NORMAL, 60, 1, 160, [ch(1.5, 1.8, ("Jumbo2", 4), ("Bomb", 3), ("Drone", 3)),
                          ch(1.5, 1.8, ("ToiletManCreep", 5), ("Green", 3)),
                          ch(1.6, 1.9, ("Jumbo3", 3), ("CaptainFiddle", 4), ("Drone", 3)),
                          ch(1.6, 1.9, ("Juan", 4), ("Bomb", 3), ("Jumbo2", 3)),
                          ch(1.5, 1.5, ("BoxiBoo", 1))]),
    # World 3: denser packs; the stock gun now needs upgrades.
    (NORMAL, 60, 1, 160, [ch(1.8, 2.4, ("Jumbo3", 3), ("Drone", 4)),
                          ch(1.8, 2.4, ("ToiletManCreep", 5), ("Bomb", 3)),
                          ch(1.9, 2.5, ("Jumbo2", 4), ("Green", 4), ("CaptainFiddle", 3)),
                          ch(1.9, 2.5, ("Juan", 5), ("Drone", 4), ("Jumbo3", 2)),
                          ch(2.0, 2.6, ("Bomb", 4), ("Jumbo2", 4), ("ToiletManCreep", 3))]),
    (PROTECT, 60, 1, 160, [ch(1.9, 2.5, ("JumboJosh", 6), ("Drone", 4)),
                           ch(1.9, 2.6, ("Jumbo3", 3), ("Green", 4)),
                           ch(2.0, 2.6, ("Bomb", 4), ("CaptainFiddle", 4), ("Juan", 3)),
                           ch(2.0, 2.7, ("ToiletManCreep", 5), ("Jumbo2", 4)),
                           ch(2.1, 2.8, ("Jumbo3", 4), ("Drone", 5))]),
    (NORMAL, 60, 1, 165, [ch(2.0, 2.6, ("Jumbo2", 5), ("Drone", 4)),
                          ch(2.1, 2.7, ("Bomb", 4), ("ToiletManCreep", 4), ("Green", 3)),
                          ch(2.1, 2.8, ("Jumbo3", 4), ("CaptainFiddle", 4)),
                          ch(2.2, 2.8, ("Juan", 5), ("Jumbo2", 4), ("Drone", 3)),
                          ch(2.0, 2.2, ("SpiderTrainYellow", 1))]),
    (DEFENSE, 80, 1.2, 30, [defense_chapter(2.2, 3.9, [("Jumbo2", 3), ("Drone", 3), ("Bomb", 3),
                                                       ("ToiletManCreep", 3), ("Jumbo3", 2), ("Green", 3),
                                                       ("CaptainFiddle", 3), ("Juan", 3)], 29)]),
    (NORMAL, 60, 1, 195, [ch(2.2, 3.0, ("Jumbo3", 4), ("Drone", 5)),
                          ch(2.3, 3.1, ("ToiletManCreep", 6), ("Bomb", 4)),
                          ch(2.3, 3.2, ("Jumbo2", 5), ("Green", 4), ("CaptainFiddle", 4)),
                          ch(2.4, 3.3, ("Juan", 5), ("Jumbo3", 4), ("Drone", 4)),
                          ch(2.4, 3.3, ("Bomb", 5), ("Jumbo2", 5)),
                          ch(2.0, 2.0, ("Vevedor", 1))]),
    # World 4: the hardest packs, every boss again, two of them to end the game.
    (NORMAL, 60, 1, 195, [ch(2.5, 3.5, ("Jumbo3", 4), ("Drone", 4)),
                          ch(2.5, 3.5, ("ToiletManCreep", 5), ("Bomb", 4)),
                          ch(2.6, 3.6, ("Jumbo2", 5), ("Green", 4), ("CaptainFiddle", 3)),
                          ch(2.6, 3.7, ("Juan", 5), ("Jumbo3", 4)),
                          ch(2.7, 3.8, ("Bomb", 4), ("Drone", 5), ("Jumbo2", 3)),
                          ch(2.7, 3.8, ("ToiletManCreep", 5), ("Jumbo3", 4))]),
    (PROTECT, 60, 1, 190, [ch(2.6, 3.6, ("Jumbo2", 5), ("Drone", 4)),
                           ch(2.7, 3.7, ("Bomb", 4), ("Green", 4), ("JumboJosh", 4)),
                           ch(2.7, 3.8, ("Jumbo3", 4), ("CaptainFiddle", 4)),
                           ch(2.8, 3.9, ("ToiletManCreep", 5), ("Juan", 4), ("Drone", 3)),
                           ch(2.4, 2.4, ("SpiderTrainBlue", 1))]),
    (DEFENSE, 90, 1.4, 30, [defense_chapter(2.8, 4.8, [("Jumbo3", 3), ("Drone", 4), ("Bomb", 3),
                                                       ("ToiletManCreep", 4), ("Jumbo2", 3), ("Green", 3),
                                                       ("CaptainFiddle", 4), ("Juan", 3)], 32)]),
    (NORMAL, 60, 1, 205, [ch(2.8, 3.7, ("Jumbo3", 5), ("Drone", 5)),
                          ch(2.8, 3.8, ("Bomb", 5), ("ToiletManCreep", 5)),
                          ch(2.6, 2.4, ("BoxiBoo", 1)),
                          ch(2.9, 3.8, ("Jumbo2", 5), ("Green", 4), ("CaptainFiddle", 4)),
                          ch(2.7, 2.4, ("SpiderTrainYellow", 1))]),
    (NORMAL, 60, 1, 210, [ch(2.9, 3.8, ("Jumbo3", 5), ("Drone", 5), ("Bomb", 3)),
                          ch(2.9, 3.9, ("ToiletManCreep", 6), ("Green", 4)),
                          ch(2.8, 2.8, ("SpiderTrainGray", 1)),
                          ch(3.0, 3.9, ("Jumbo2", 6), ("CaptainFiddle", 4), ("Drone", 4)),
                          ch(2.8, 2.3, ("Vevedor", 1))]),
]


def level_table(index):
    mode, time_defense, take_dmg, length, chapters = LEVELS[index]
    return {
        "rightBoundariesCamera": float(length),
        "fightMode": mode,
        "timeDefense": float(time_defense),
        "valueTakeDmg": float(take_dmg),
        "listSpawnChapterInfor": [
            {"listWaveInfor": [{"creepID": CREEP[c], "numberCreep": n} for c, n in entries],
             "xValue": float(x), "yValue": float(y)} for x, y, entries in chapters],
    }


# ---------------------------------------------------------------------------------------------
def shop_table():
    def pack(iap, term, gems, sale, rewards):
        return {"iapEnum": iap, "termName": term, "gemPrice": gems, "strSale": sale,
                "listValueRewards": [{"typeReward": t, "valueReward": v} for t, v in rewards]}

    coin, gem, character, weapon = 0, 1, 2, 3
    return {"listPacks": [
        pack(0, "PackStarter", 40, "-50%", [(coin, 2000), (weapon, 1)]),
        pack(1, "PackShotgun", 60, "", [(coin, 2500), (weapon, 7)]),
        pack(2, "PackCaptain", 80, "", [(character, 2), (coin, 3000)]),
        pack(3, "PackGatling", 120, "", [(weapon, 3), (coin, 4000)]),
        pack(4, "PackRocker", 160, "", [(character, 4), (weapon, 4)]),
        pack(5, "PackLegend", 300, "BEST", [(weapon, 8), (character, 9), (coin, 10000)]),
        pack(6, "CoinPackSmall", 20, "", [(coin, 1000)]),
        pack(7, "CoinPackMedium", 50, "+10%", [(coin, 2750)]),
        pack(8, "CoinPackLarge", 100, "+20%", [(coin, 6000)]),
        pack(9, "CoinPackHuge", 200, "+30%", [(coin, 13000)]),
    ]}


START_WALLET = {"totalCoin": 200.0, "totalGem": 10.0, "gunTypeEquipped": 0, "characterEquipped": 0}


# ---------------------------------------------------------------------------------------------
# JSON with scalar arrays and small objects on one line, so the tables stay readable in a diff.
def dump(value, indent=0):
    pad = "  " * indent
    if isinstance(value, dict):
        if all(not isinstance(v, (dict, list)) for v in value.values()) and len(value) <= 6:
            return "{" + ", ".join(f"{json.dumps(k)}: {json.dumps(v)}" for k, v in value.items()) + "}"
        inner = ",\n".join(f"{pad}  {json.dumps(k)}: {dump(v, indent + 1)}" for k, v in value.items())
        return "{\n" + inner + "\n" + pad + "}"
    if isinstance(value, list):
        if all(not isinstance(v, (dict, list)) for v in value):
            return "[" + ", ".join(json.dumps(v) for v in value) + "]"
        if all(isinstance(v, dict) and all(not isinstance(x, (dict, list)) for x in v.values()) for v in value) \
                and len(value) > 8:
            # Many small records (colours, drops): several to a line.
            parts = [dump(v) for v in value]
            lines, line = [], []
            for p in parts:
                if line and len(", ".join(line + [p])) > 100:
                    lines.append(", ".join(line))
                    line = []
                line.append(p)
            lines.append(", ".join(line))
            return "[\n" + ",\n".join(pad + "  " + l for l in lines) + "\n" + pad + "]"
        inner = ",\n".join(pad + "  " + dump(v, indent + 1) for v in value)
        return "[\n" + inner + "\n" + pad + "]"
    return json.dumps(value)


def write(path, value):
    full = os.path.join(DATA, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(dump(value) + "\n")


# ---------------------------------------------------------------------------------------------
# Balance model.
APPROACH_S = 2.5  # seconds before a fresh pack reaches the hero
BOSS_ENGAGE = 0.45
HEAL_SHARE = 1 / 3  # one level-up in three is taken as the heal (30 % of max health)
AIM = 0.8  # share of the gun's sustained output that lands


def levelups(exp_rows, total_exp):
    count = 0
    for row in exp_rows[1:]:
        if total_exp >= row["minExpLevel"]:
            count += 1
    return count


def level_rewards(index):
    coins = gems = exp = 0
    for _x, _y, entries in LEVELS[index][4]:
        for c, n in entries:
            drop = ENEMIES[c][3]
            if c == "SpiderTrain":
                continue  # the tutorial spider retreats: no drop
            exp += n * drop[0] * drop[1]
            coins += n * drop[2] * drop[3]
            gems += n * drop[4] * drop[5]
    return coins, gems, exp


def simulate_level(index, gun_level, char_level, exp_rows):
    """Damage the hero takes over the level against the health it can spend, and the coins."""
    mode, time_defense, take_dmg, _length, chapters = LEVELS[index]
    ak = GUNS[0]
    dmg = curve(ak[1], ak[2], GUN_LEVELS)[gun_level]
    aspd = curve(ak[3], ak[4], GUN_LEVELS)[gun_level]
    hp = curve(CHARACTERS[0][1], CHARACTERS[0][2], CHARACTER_LEVELS)[char_level]
    coins, gems, exp = level_rewards(index)
    ups = levelups(exp_rows, exp)
    # Level-ups arrive through the level: on average half of them help each fight. Each is worth
    # about +15 % output (the boosts, or the first multi-shot / double bullet).
    boost = 1 + 0.15 * ups / 2
    if index == 0:
        boost *= 1.5 * 1.5  # the first level's gifts: double bullet and a lasting attack-speed boost
    dps = dmg * aspd * AIM * boost
    taken = 0.0
    for x, y, entries in chapters:
        if mode == DEFENSE:
            taken += defense_damage(entries, x, y, dps, time_defense) * take_dmg
            continue
        pack = []
        for c, n in entries:
            speed, ehp, edmg, _drop, cooldown, engage, spent = ENEMIES[c]
            for _ in range(n):
                if c in BOSSES:
                    factor = 0.5 if c == "SpiderTrain" else 1.0  # the tutorial spider leaves at half
                    pack.append((ehp * y * factor, edmg * x / cooldown * BOSS_ENGAGE, False, 0))
                else:
                    pack.append((ehp * y, edmg * x / cooldown * engage, spent, edmg * x * engage))
        pack.sort(key=lambda e: e[0])
        t = 0.0
        for ehp, rate, spent, burst in pack:
            t += ehp / dps
            if spent:
                taken += burst if t > APPROACH_S / 2 else 0
            else:
                taken += rate * max(0.0, t - APPROACH_S)
    budget = hp * (1 + 0.3 * ups * HEAL_SHARE)
    load = defense_load(chapters[0][2], chapters[0][1], time_defense) / dps if mode == DEFENSE else 0.0
    return taken, budget, hp * 0.5, coins, gems, ups, load


def defense_load(entries, y, time_defense):
    """Health per second the defense spawns while its timer runs."""
    total, t = 0.0, 0.0
    for c, n in entries:
        if t > time_defense + 1e-6:
            break
        total += ENEMIES[c][1] * y * n
        t += 3.0
    return total / time_defense


def defense_damage(entries, x, y, dps, time_defense):
    """Enemies walk 7 s to the wall; the hero shoots them in arrival order."""
    walk = 7.0
    arrivals = []
    t = 0.0
    for c, n in entries:
        if t > time_defense + 1e-6:
            break
        speed, ehp, edmg, _d, cooldown, _engage, spent = ENEMIES[c]
        for _ in range(n):
            arrivals.append((t, ehp * y, edmg * x / cooldown, spent, edmg * x))
        t += 3.0
    taken = 0.0
    busy = 0.0
    for start, ehp, rate, spent, burst in arrivals:
        busy = max(busy, start) + ehp / dps
        at_wall = busy - (start + walk)
        if at_wall > 0:
            taken += burst if spent else rate * at_wall
    return taken


def upgrade_prices():
    return prices(GUNS[0][9], GUNS[0][10], GUN_LEVELS), prices(CHARACTERS[0][7], CHARACTERS[0][8], CHARACTER_LEVELS)


def play(spend, exp_rows, report):
    gun_prices, char_prices = upgrade_prices()
    coins, gun_level, char_level = START_WALLET["totalCoin"], 0, 0
    lines = []
    world_deaths = [0, 0, 0, 0]
    stuck = None
    for index in range(len(LEVELS)):
        attempts = deaths = 0
        won = False
        while not won and attempts < 12:
            attempts += 1
            taken, budget, revive, earned, _gems, ups, load = simulate_level(index, gun_level, char_level, exp_rows)
            if taken > budget:
                deaths += 1  # the first death: revived by the advert
            if taken <= budget + revive:
                coins += earned
                won = True
            else:
                deaths += 1  # the second death loses; the coins collected so far are kept
                coins += earned * (budget + revive) / taken
            if spend:
                coins, gun_level, char_level = buy(coins, gun_prices, char_prices, gun_level, char_level)
            elif not won:
                break
        world_deaths[index // 5] += deaths
        if not won and stuck is None:
            stuck = index
        lines.append(f"  {index // 5 + 1}-{index % 5 + 1} {['normal ', 'defense', 'protect'][LEVELS[index][0]]}"
                     f" attempts {attempts:2d} deaths {deaths:2d} level-ups {ups:2d} taken/health "
                     f"{taken / (budget + revive):5.2f}  AK +{gun_level:<2d} hero +{char_level:<2d} coins {coins:7.0f}"
                     + (f"  defense load {load:4.2f}" if load else "") + ("" if won else "  LOST"))
    if report:
        print("\n".join(lines))
        print(f"  deaths by world: {world_deaths}" + (f"; first level not won: {stuck // 5 + 1}-{stuck % 5 + 1}"
                                                       if stuck is not None else ""))
    return world_deaths, stuck


def buy(coins, gun_prices, char_prices, gun_level, char_level):
    """Spends on the gun first while it is at most two steps ahead of twice the hero's level."""
    while True:
        want_gun = gun_level < 20 and (char_level >= 10 or gun_level <= 2 * char_level + 2)
        if want_gun and coins >= gun_prices[gun_level + 1]:
            coins -= gun_prices[gun_level + 1]
            gun_level += 1
        elif char_level < 10 and coins >= char_prices[char_level + 1]:
            coins -= char_prices[char_level + 1]
            char_level += 1
        elif gun_level < 20 and coins >= gun_prices[gun_level + 1]:
            coins -= gun_prices[gun_level + 1]
            gun_level += 1
        else:
            return coins, gun_level, char_level


def report():
    exp_rows = exp_table()["listExpMain"]
    print("Rewards per level (coins, gems, exp, level-ups):")
    for i in range(len(LEVELS)):
        c, g, e = level_rewards(i)
        print(f"  {i // 5 + 1}-{i % 5 + 1}: {c:5d} {g:3d} {e:5d} {levelups(exp_rows, e):2d}")
    print("Steady player (replays, spends every coin on the stock gun and hero):")
    play(True, exp_rows, True)
    print("No upgrades:")
    play(False, exp_rows, True)


def main():
    check_only = "--check" in sys.argv
    if not check_only:
        guns, gun_upgrades = gun_tables()
        characters, character_upgrades = character_tables()
        write("PlayerData/GunData", guns)
        write("PlayerData/GunDataUpgrade", gun_upgrades)
        write("PlayerData/PlayerData", characters)
        write("PlayerData/PlayerDataUpgrade", character_upgrades)
        write("PlayerData/BoosterData", BOOSTERS)
        write("PlayerData/UserEmpty", START_WALLET)
        write("PlayerData/DataShop", shop_table())
        write("AbilityData/AbilityData", ability_table())
        write("EnemyData/EnemyData", enemy_table())
        write("ExpMainData/ExpMainData", exp_table())
        for i in range(len(LEVELS)):
            write(f"LevelsData/Level{i}", level_table(i))
    report()


if __name__ == "__main__":
    main()
