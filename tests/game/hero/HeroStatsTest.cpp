// The hero's fighting numbers: tables, upgrades, abilities, boosters, character specials, heal.

#include <cmath>

#include "HeroTestSupport.h"
#include "engine/io/Resources.h"
#include "game/core/AbilityData.h"
#include "game/core/BoosterData.h"
#include "game/core/GunData.h"
#include "game/core/ObstacleType.h"
#include "game/core/PlayerData.h"

namespace game::testing {
namespace {

// Fixture that loads the same kinds of tables the hero's numbers come from, so expected values can
// be computed from table entries instead of being copied into the tests.
class HeroStatsTest : public HeroWorld {
 protected:
  // The base SetUp must come first because it resets the world and creates `pooling`. A table that
  // fails to load ends SetUp with a fatal failure, and the test body is then skipped.
  void SetUp() override {
    HeroWorld::SetUp();
    std::string error;
    ASSERT_TRUE(engine::io::Resources::Load(GunData::kResourcePath, guns, &error)) << error;
    ASSERT_TRUE(engine::io::Resources::Load(PlayerData::kResourcePath, players, &error)) << error;
    ASSERT_TRUE(engine::io::Resources::Load(AbilityData::kResourcePath, abilities, &error)) << error;
    ASSERT_TRUE(engine::io::Resources::Load(BoosterData::kResourcePath, boosters, &error)) << error;
  }
  // The lookup result is dereferenced unchecked, so the gun must be present in the table. The same
  // holds for Character below.
  const GunElement& Gun(GunType g) { return *guns.GetGunElementData(g); }
  const PlayerDataElement& Character(CharacterType c) { return *players.GetPlayerElement(c); }
  // Clears the nine counters that feed the stats but recomputes nothing. Call CaculatorStat
  // afterwards, or the hero keeps the numbers from the earlier counts.
  static void ZeroCounters(PlayerController& h) {
    h.abiMultiShoot = h.abiDoubleBullet = h.abiAttackDmgBoost = h.abiAttackSpeedBoost = h.abiHealthBoost = 0;
    h.boostX2Damage = h.boostX2MovementSpeed = h.boostX2AttackSpeed = h.boostX2HP = 0;
  }

  GunData guns;
  PlayerData players;
  AbilityData abilities;
  BoosterData boosters;
};

TEST_F(HeroStatsTest, AtLevelZeroWithNothingTakenTheStatsAreTheTablesFirstEntries) {
  PlayerController* hero = MakeHero();
  const GunElement& ak = Gun(GunType::AK);
  const PlayerDataElement& cam = Character(CharacterType::CameraGunner);
  EXPECT_FLOAT_EQ(hero->damage, ak.baseDamage[0]);
  EXPECT_FLOAT_EQ(hero->attackSpeed, ak.baseAttackSpeed[0]);
  // The delay between shots is the reciprocal of the attack speed: a speed of 5 would give 0.2.
  EXPECT_FLOAT_EQ(hero->delayTime, 1 / ak.baseAttackSpeed[0]);
  EXPECT_FLOAT_EQ(hero->maxHealth, cam.baseHP[0]);
  EXPECT_FLOAT_EQ(hero->currentHealth, cam.baseHP[0]);
  EXPECT_FLOAT_EQ(hero->moveSpeed, cam.baseMoveSpeed[0]);
  EXPECT_FLOAT_EQ(hero->forceSpeed, ak.forceSpeed);
  EXPECT_FLOAT_EQ(hero->speedBullet, ak.baseBulletSpeed[0]);
}

TEST_F(HeroStatsTest, UpgradeLevelsPickTheirEntries) {
  // Levels are written before MakeHero because the hero works out its stats while it is being set
  // up. Entry 0 of each list belongs to the AK and to CameraGunner, as the checks below show.
  pooling->gunDataUpgrade.listGunUpgrade.at(0).gunLevel = 7;
  pooling->playerDataUpgrade.listPlayerUpgrade.at(0).characterLevel = 4;
  PlayerController* hero = MakeHero();
  EXPECT_FLOAT_EQ(hero->damage, Gun(GunType::AK).baseDamage[7]);
  EXPECT_FLOAT_EQ(hero->baseAttackSpeed, Gun(GunType::AK).baseAttackSpeed[7]);
  // startAttackSpeed stays at the level 0 entry while baseAttackSpeed follows the upgrade. The
  // shooting state divides by startAttackSpeed, so an upgraded gun also animates faster.
  EXPECT_FLOAT_EQ(hero->startAttackSpeed, Gun(GunType::AK).baseAttackSpeed[0]);
  EXPECT_FLOAT_EQ(hero->maxHealth, Character(CharacterType::CameraGunner).baseHP[4]);
  EXPECT_FLOAT_EQ(hero->moveSpeed, Character(CharacterType::CameraGunner).baseMoveSpeed[4]);
}

TEST_F(HeroStatsTest, AbilitiesAndBoostersCombine) {
  // Field order matters for the rows below: five ability counts (multi-shot, double bullet,
  // damage, attack speed, health), then four booster counts (damage, movement, attack speed,
  // health).
  struct Case {
    int multi, dbl, dmgBoost, speedBoost, hpBoost, bDmg, bMove, bAtk, bHp;
  };
  const Case cases[] = {
      {1, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 2, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 3, 2, 1, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 2, 1, 1, 1}, {2, 1, 1, 1, 2, 1, 2, 2, 2},
  };
  // One hero serves all rows. That works because each row overwrites all nine counters before
  // recomputing, so nothing carries over from the row before.
  PlayerController* hero = MakeHero();
  const GunElement& ak = Gun(GunType::AK);
  const PlayerDataElement& cam = Character(CharacterType::CameraGunner);
  for (const Case& c : cases) {
    // The trace prints the counters as one run of digits in field order; the third row reads
    // 113210000.
    SCOPED_TRACE(::testing::Message() << c.multi << c.dbl << c.dmgBoost << c.speedBoost << c.hpBoost << c.bDmg
                                      << c.bMove << c.bAtk << c.bHp);
    hero->abiMultiShoot = c.multi;
    hero->abiDoubleBullet = c.dbl;
    hero->abiAttackDmgBoost = c.dmgBoost;
    hero->abiAttackSpeedBoost = c.speedBoost;
    hero->abiHealthBoost = c.hpBoost;
    hero->boostX2Damage = c.bDmg;
    hero->boostX2MovementSpeed = c.bMove;
    hero->boostX2AttackSpeed = c.bAtk;
    hero->boostX2HP = c.bHp;
    hero->CaculatorStat();
    // Bonuses from different ability groups multiply instead of adding up, and boosters enter as a
    // power of their count. With a count of 0 the power is 1 and drops out; the fifth row, with
    // two damage boosters, multiplies by the square of the booster value.
    const float dmg = (1 + abilities.GetDmg(c.multi, c.dbl)) * (1 + abilities.GetBaseDmg(c.dmgBoost)) *
                      ak.baseDamage[0] * std::pow(boosters.valueBoosterDamage, static_cast<float>(c.bDmg));
    const float atk = (1 + abilities.GetAttackSpeed(c.multi, c.dbl)) *
                      (1 + abilities.GetBaseAttackSpeed(c.speedBoost)) * ak.baseAttackSpeed[0] *
                      std::pow(boosters.valueBoosterAttackSpeed, static_cast<float>(c.bAtk));
    const float hp = (1 + abilities.GetBaseMaxHealth(c.hpBoost)) * cam.baseHP[0] *
                     std::pow(boosters.valueHPBooster, static_cast<float>(c.bHp));
    // Movement speed has no ability term: the character's table entry and the movement boosters
    // alone decide it.
    const float move =
        cam.baseMoveSpeed[0] * std::pow(boosters.valueBoosterMovementSpeed, static_cast<float>(c.bMove));
    // The tolerance scales with the value, since the hero may multiply the same factors in another
    // order and round differently in float.
    EXPECT_NEAR(hero->damage, dmg, dmg * 1e-5f);
    EXPECT_NEAR(hero->attackSpeed, atk, atk * 1e-5f);
    EXPECT_NEAR(hero->delayTime, 1 / atk, 1e-5f);
    EXPECT_NEAR(hero->maxHealth, hp, hp * 1e-5f);
    EXPECT_NEAR(hero->moveSpeed, move, move * 1e-5f);
  }
}

TEST_F(HeroStatsTest, ASecondDamageBoosterSquaresTheFactor) {
  PlayerController* hero = MakeHero();
  const float base = hero->damage;
  // IncreaseBooster raises the counter for the obstacle kind and recomputes the stats itself, so
  // no CaculatorStat call is needed here.
  hero->IncreaseBooster(static_cast<int>(ObstacleType::Fridge));
  EXPECT_NEAR(hero->damage, base * boosters.valueBoosterDamage, 1e-3f);
  hero->IncreaseBooster(static_cast<int>(ObstacleType::Fridge));
  EXPECT_NEAR(hero->damage, base * boosters.valueBoosterDamage * boosters.valueBoosterDamage, 1e-3f);
  EXPECT_EQ(hero->boostX2Damage, 2);
}

TEST_F(HeroStatsTest, AHealthBoostKeepsTheFractionOfHealth) {
  PlayerController* hero = MakeHero();
  // Starting at half health makes the rule visible. If the booster factor were 2, 50 of 100 would
  // become 100 of 200; keeping the absolute amount would leave 50 of 200.
  hero->currentHealth = hero->maxHealth / 2;
  const float oldMax = hero->maxHealth;
  hero->IncreaseBooster(static_cast<int>(ObstacleType::HealBox));
  EXPECT_NEAR(hero->maxHealth, oldMax * boosters.valueHPBooster, 1e-3f);
  EXPECT_NEAR(hero->currentHealth, hero->maxHealth / 2, 1e-3f);
  EXPECT_EQ(hero->boostX2HP, 1);
}

TEST_F(HeroStatsTest, UnknownBoosterKindsChangeNothing) {
  PlayerController* hero = MakeHero();
  const float dmg = hero->damage, atk = hero->attackSpeed, hp = hero->maxHealth, move = hero->moveSpeed;
  // The same hero takes all four kinds in turn, so a change made by one of them would still show
  // in the checks after the loop.
  for (int kind : {-1, 4, 5, 99}) hero->IncreaseBooster(kind);
  EXPECT_FLOAT_EQ(hero->damage, dmg);
  EXPECT_FLOAT_EQ(hero->attackSpeed, atk);
  EXPECT_FLOAT_EQ(hero->maxHealth, hp);
  EXPECT_FLOAT_EQ(hero->moveSpeed, move);
}

TEST_F(HeroStatsTest, CharacterSpecialsApplyToTheirGunOnly) {
  struct Case {
    CharacterType character;
    GunType gun;
    float damageFactor;
    float speedFactor;
  };
  // Rows with factors 1 and 1 are the controls: a character who has a special but holds another
  // gun, and CameraGunner, who gets no bonus from the GatlingGun. For Captain with the AK, a base
  // damage of 100 would become 125.
  const Case cases[] = {
      {CharacterType::RedGunner, GunType::Bizon, 2, 1},
      {CharacterType::RedGunner, GunType::AK, 1, 1},
      {CharacterType::Captain, GunType::AK, 1.25f, 1},
      {CharacterType::Captain, GunType::Bizon, 1, 1},
      {CharacterType::Rocker, GunType::AWP, 1, 1.5f},
      {CharacterType::Badman, GunType::GatlingGun, 1.2f, 1},
      {CharacterType::CameraGunner, GunType::GatlingGun, 1, 1},
  };
  PlayerController* hero = MakeHero();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << EnumName(c.character) << " with " << EnumName(c.gun));
    // The equipped character and gun are changed in the user's record, and the gun on the hero
    // too, so that both agree when CaculatorStat runs. The counters are cleared so that only the
    // special can move the numbers.
    pooling->UserEmpty.characterEquipped = c.character;
    pooling->UserEmpty.gunTypeEquipped = c.gun;
    hero->indexGunUsing = static_cast<int>(c.gun);
    ZeroCounters(*hero);
    hero->CaculatorStat();
    const GunElement& g = Gun(c.gun);
    EXPECT_NEAR(hero->damage, g.baseDamage[0] * c.damageFactor, 1e-3f);
    // For Rocker with the AWP, a base speed of 2 would give an attackSpeed of 3, yet a delayTime
    // of 1 / 2 = 0.5.
    EXPECT_NEAR(hero->attackSpeed, g.baseAttackSpeed[0] * c.speedFactor, 1e-3f);
    // The sniper's shot interval keeps the unmultiplied speed.
    EXPECT_NEAR(hero->delayTime, 1 / g.baseAttackSpeed[0], 1e-5f);
  }
}

TEST_F(HeroStatsTest, HealAddsThirtyPercentUpToTheMaximum) {
  PlayerController* hero = MakeHero();
  const float max = hero->maxHealth;
  // 0.9 + 0.3 would be 1.2 of the maximum, so this heal is cut off at the full value.
  hero->currentHealth = 0.9f * max;
  hero->RegenHpAbility();
  EXPECT_FLOAT_EQ(hero->currentHealth, max);
  // The thirty percent is taken from the maximum, not from the current health: 0.1 + 0.3 = 0.4,
  // whereas a share of the current health would give 0.13.
  hero->currentHealth = 0.1f * max;
  hero->RegenHpAbility();
  EXPECT_NEAR(hero->currentHealth, 0.4f * max, 1e-3f);
  // Both heals count, including the one that was cut off at the maximum.
  EXPECT_EQ(hero->abiHeal, 2);
}

TEST_F(HeroStatsTest, TheRocketsDamageIgnoresUpgradesAndBoosters) {
  // Upgrade level 9 and three damage boosters would both raise an ordinary gun's damage.
  // GetDmgSkillRocket is static and must still return the first table entry.
  pooling->gunDataUpgrade.listGunUpgrade.at(2).gunLevel = 9;
  PlayerController* hero = MakeHero();
  hero->boostX2Damage = 3;
  hero->CaculatorStat();
  EXPECT_FLOAT_EQ(PlayerController::GetDmgSkillRocket(), Gun(GunType::Rocket).baseDamage[0]);
}

TEST_F(HeroStatsTest, ALevelStartZeroesEveryCounterAndRefillsHealth) {
  PlayerController* hero = MakeHero();
  // The counters are raised directly, without recomputing, to give the reset something to clear.
  // The frame after ResetState lets the level start run through before the checks.
  hero->abiMultiShoot = 2;
  hero->boostX2Damage = 1;
  hero->abiHealthBoost = 3;
  hero->ResetState();
  Step();
  EXPECT_EQ(hero->abiMultiShoot, 0);
  EXPECT_EQ(hero->boostX2Damage, 0);
  EXPECT_EQ(hero->abiHealthBoost, 0);
  EXPECT_FLOAT_EQ(hero->currentHealth, hero->maxHealth);
  EXPECT_FALSE(hero->isLockMove);
}

}  // namespace
}  // namespace game::testing
