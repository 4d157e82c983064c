// The level objects inside the real game: pickups credit the level's totals and the hero, broken
// boxes give their boosters, the win pulls every drop in, defense drops collect themselves, and
// a barrel's blast reaches the enemies around it.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/Prefab.h"
#include "engine/io/Preferences.h"
#include "engine/runtime/GameObject.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "game/enemies/EnemyBase.h"
#include "game/hero/PlayerController.h"
#include "game/level/BarrelController.h"
#include "game/level/BoosterController.h"
#include "game/level/DropBoosterController.h"
#include "game/level/DropItem.h"
#include "game/services/AnalyticsEvents.h"
#include "support/GameRun.h"

namespace game::testing {
namespace {

using engine::runtime::GameObject;
using engine::runtime::Vec2;

// Boots a level, puts pickups, boxes, a barrel or a creep at chosen offsets from the hero, and
// compares totals, pools and stored preferences before and after. StartLevel has to come first,
// since it fills the level and hero pointers that the other helpers and the tests use. Pickups and
// the creep come from the game's pools, while boxes and barrels are instantiated from prefabs
// under the level map. Results are then awaited by stepping frames up to a limit.
class ObjectsTest : public GameRun {
 protected:
  void StartLevel(int level) {
    LaunchOptions o = Options();
    o.level = level;
    analyticsPath = (dataDir / "analytics.jsonl").string();
    o.analyticsOut = analyticsPath;
    Boot(o);
    // Gives the boot up to 1200 frames, stopping at the first one that is ready; the assertion
    // below tells success from a timeout.
    for (int i = 0; i < 1200 && !Ready(); ++i) Frames(1);
    ASSERT_TRUE(Ready()) << "the level did not become playable";
    gm = GameManager::THIS;
    hero = PlayerController::THIS;
  }
  // Besides a ready level and a hero free to move, the pools must be filled, because Spawn takes
  // objects from them.
  static bool Ready() {
    GameManager* g = GameManager::THIS;
    PlayerController* h = PlayerController::THIS;
    return g && g->isLevelReady() && h && !h->isLockMove && ObjectPooling::THIS &&
           ObjectPooling::THIS->poolsReady();
  }
  // Running out of frames is not reported, so callers check the condition again afterwards. If it
  // already holds, no frame is stepped.
  void WaitFor(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) Frames(1);
  }
  Vec2 HeroAt() const { return hero->transform().position(); }

  // A pooled object placed and activated as the game does it.
  GameObject* Spawn(const char* pool, Vec2 at) {
    GameObject* obj = ObjectPooling::THIS->GetPooledObject(pool);
    EXPECT_NE(obj, nullptr) << pool;
    if (!obj) return nullptr;
    // Position comes before activation, so the object is never active at the place where it was
    // last used.
    obj->transform().SetPosition(at);
    obj->SetActive(true);
    return obj;
  }
  // Activates the pickup first and then gives it its value through ShowDrop. Returns null, with a
  // failure recorded, if the pool gives no object or the object has no DropItem.
  DropItem* Drop(const char* pool, Vec2 at, int value) {
    GameObject* obj = Spawn(pool, at);
    DropItem* drop = obj ? obj->GetComponent<DropItem>() : nullptr;
    EXPECT_NE(drop, nullptr) << pool;
    if (drop) drop->ShowDrop(value);
    return drop;
  }
  // Counts the pool's active objects. An unknown pool also gives 0, so a zero alone does not prove
  // that the pool exists.
  static int InUse(const char* pool) {
    const PoolQueue* q = ObjectPooling::THIS->FindPool(pool);
    int n = 0;
    for (std::size_t i = 0; q && i < q->size(); ++i) n += q->At(i)->activeSelf() ? 1 : 0;
    return n;
  }

  // Reads the log from the start on each call, one JSON object per line. Lines that do not parse
  // are skipped, so an incomplete last line does no harm.
  int CountEvents(const std::string& name) const {
    std::ifstream in(analyticsPath);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_object() && j.value("name", "") == name) ++n;
    }
    return n;
  }

  // Not owned, and null until StartLevel has seen the level become playable.
  GameManager* gm = nullptr;
  PlayerController* hero = nullptr;
  std::string analyticsPath;
};

TEST_F(ObjectsTest, TouchedPickupsCreditCoinsGemsAndExperience) {
  StartLevel(2);
  // Totals are compared with these starting values, so the test does not depend on them being
  // zero.
  const float coins = gm->totalCoinCollected, gems = gm->totalGemCollected;
  const int exp = gm->totalExpHave;
  // The three values differ (7, 2 and 3), so an amount credited to the wrong total would show.
  DropItem* coin = Drop("DropCoinSmall", HeroAt() + Vec2{0.2f, 0.3f}, 7);
  DropItem* gem = Drop("DropGem", HeroAt() + Vec2{-0.2f, 0.3f}, 2);
  DropItem* crystal = Drop("DropExpSmall", HeroAt() + Vec2{0.1f, 0.5f}, 3);
  ASSERT_TRUE(coin && gem && crystal);
  WaitFor(
      [&] {
        return !coin->gameObject().activeSelf() && !gem->gameObject().activeSelf() &&
               !crystal->gameObject().activeSelf();
      },
      120);
  EXPECT_FALSE(coin->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(gm->totalCoinCollected, coins + 7);
  EXPECT_FLOAT_EQ(gm->totalGemCollected, gems + 2);
  EXPECT_EQ(gm->totalExpHave, exp + 3);
  EXPECT_GE(InUse("EffectCollectCoin"), 1);
  EXPECT_GE(InUse("EffectCollectGem"), 2);
}

TEST_F(ObjectsTest, DropsAwayFromTheHeroWaitUntilTheLevelIsWon) {
  StartLevel(2);
  const float coins = gm->totalCoinCollected;
  std::vector<DropItem*> drops;
  // The coins lie 6, 7 and 8 units to the hero's right, and must still be there after 90 frames.
  for (int i = 0; i < 3; ++i) drops.push_back(Drop("DropCoinBig", HeroAt() + Vec2{6.0f + i, -1.0f}, 50));
  Frames(90);
  for (DropItem* d : drops) EXPECT_TRUE(d->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(gm->totalCoinCollected, coins);
  // Raises the win event directly, without playing the level. The three coins of 50 must then add
  // 150.
  GameManager::onWinGame.Invoke();
  Frames(30);
  for (DropItem* d : drops) EXPECT_FALSE(d->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(gm->totalCoinCollected, coins + 150);
}

TEST_F(ObjectsTest, BrokenBoxGivesItsBoosterOnceTheHeroTakesIt) {
  StartLevel(2);
  std::string error;
  GameObject* box = engine::io::Prefab::InstantiateAt("objects/BoxFridge", HeroAt() + Vec2{2.5f, 0}, 0,
                                                      gm->objLevelMap, &error);
  ASSERT_NE(box, nullptr) << error;
  const int before = hero->boostX2Damage;
  // The damage is meant to break the box in one hit, whatever its health.
  box->GetComponent<BoosterController>()->TakeDmg(1e6f, {1, 0, 0});
  WaitFor([&] { return InUse("DropX2Damage") > 0; }, 90);
  // Exactly one active pickup is required, so the scan below can only find the one from this box.
  ASSERT_EQ(InUse("DropX2Damage"), 1);
  const PoolQueue* q = ObjectPooling::THIS->FindPool("DropX2Damage");
  GameObject* pickup = nullptr;
  for (std::size_t i = 0; i < q->size(); ++i)
    if (q->At(i)->activeSelf()) pickup = q->At(i);
  ASSERT_NE(pickup, nullptr);
  // Brings the pickup to the hero instead of walking the hero to it.
  pickup->transform().SetPosition(HeroAt() + Vec2{0, 0.3f});
  WaitFor([&] { return !pickup->activeSelf(); }, 120);
  EXPECT_FALSE(pickup->activeSelf());
  EXPECT_EQ(hero->boostX2Damage, before + 1);
}

TEST_F(ObjectsTest, DeathBoxPickupUnlocksTheRocketWithoutABoosterSlot) {
  StartLevel(2);
  const int damage = hero->boostX2Damage;
  GameObject* pickup = Spawn("DeathBoxDrop", HeroAt() + Vec2{0, 0.3f});
  ASSERT_NE(pickup, nullptr);
  WaitFor([&] { return !pickup->activeSelf(); }, 120);
  EXPECT_FALSE(pickup->activeSelf());
  // The default is 0, so reading 1 means the unlock was really stored.
  EXPECT_EQ(engine::io::Preferences::GetInt("Rocket", 0), 1);
  EXPECT_EQ(hero->boostX2Damage, damage);
}

TEST_F(ObjectsTest, OnlyTheFirstDeathBoxEverCompletesItsTutorial) {
  StartLevel(2);
  const std::string event = AnalyticsEvents::TutorialComplete(ObjectPooling::THIS->versionCode, 2);
  // The boxes stand 3 and 4 units away and break one after the other, so the second breaks with
  // the first one's effects already in place.
  for (int i = 0; i < 2; ++i) {
    std::string error;
    GameObject* box = engine::io::Prefab::InstantiateAt("objects/DeathBox", HeroAt() + Vec2{3.0f + i, 0}, 0,
                                                        gm->objLevelMap, &error);
    ASSERT_NE(box, nullptr) << error;
    box->GetComponent<BoosterController>()->TakeDmg(1e6f, {1, 0, 0});
    Frames(60);
  }
  EXPECT_EQ(engine::io::Preferences::GetInt("DeadBox", 0), 1);
  EXPECT_EQ(CountEvents(event), 1);
  EXPECT_EQ(InUse("DeathBoxDrop"), 2);  // each box still gives its pickup
}

TEST_F(ObjectsTest, DefenseDropsCollectThemselvesAndExperienceCountsOne) {
  StartLevel(3);
  const int exp = gm->totalExpHave;
  // Level index 3 is a defense level. The drop lies 5 units off and the hero is given no input, so
  // it has to be collected without being walked to.
  DropItem* far = Drop("DropExpBig", HeroAt() + Vec2{5, 0}, 10);
  ASSERT_NE(far, nullptr);
  Frames(60);
  // Still uncollected after 60 frames: collection comes after a delay, within the 120 frames that
  // follow.
  EXPECT_TRUE(far->gameObject().activeSelf());
  WaitFor([&] { return !far->gameObject().activeSelf(); }, 120);
  EXPECT_FALSE(far->gameObject().activeSelf());
  // The drop was given a value of 10, yet the total rises by 1.
  EXPECT_EQ(gm->totalExpHave, exp + 1);
}

TEST_F(ObjectsTest, BarrelBlastHurtsTheEnemiesAroundIt) {
  StartLevel(2);
  Vec2 at = HeroAt() + Vec2{5, 0};
  // The creep stands 0.8 units from the barrel, while the hero is 5 units from it.
  GameObject* creep = Spawn("JumboJosh", at + Vec2{0.8f, 0});
  ASSERT_NE(creep, nullptr);
  auto* enemy = creep->GetComponent<EnemyBase>();
  ASSERT_NE(enemy, nullptr);
  Frames(2);
  // Read after two active frames and before the blast, as the base for the damage check.
  const float health = enemy->health;
  std::string error;
  GameObject* barrel = engine::io::Prefab::InstantiateAt("objects/Barrel", at, 0, gm->objLevelMap, &error);
  ASSERT_NE(barrel, nullptr) << error;
  barrel->GetComponent<BarrelController>()->TakeDmg(1e6f, {1, 0, 0});
  Frames(45);
  EXPECT_FALSE(barrel->activeSelf());
  // Either outcome passes: the creep died, or it lost at least the rocket skill's damage. With 100
  // health and 40 damage, for example, 60 or less must remain, give or take the 0.001 rounding
  // margin.
  EXPECT_TRUE(enemy->isDead || enemy->health <= health - PlayerController::GetDmgSkillRocket() + 1e-3f)
      << "health " << enemy->health << " of " << health;
}

}  // namespace
}  // namespace game::testing
