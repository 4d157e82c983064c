/*
 * Exercises obstacles that shots and blasts push, damage and break: plain ones, bins, booster
 * boxes, barrels and the blast a barrel leaves. Objects come from MakeObstacle, the game is
 * advanced with Step or Seconds, and then positions, health, state fields and pools are read. The
 * advance between a hit and its check matters, because pushes, the isDead flag of a box and
 * released drops take frames to appear. Tests that expect a drop or blast set up its pool before
 * the box or barrel breaks.
 */
#include <gtest/gtest.h>

#include "LevelObjectsFixture.h"
#include "engine/anim/Animator.h"
#include "engine/io/Preferences.h"
#include "game/core/StaticValue.h"
#include "game/hero/PlayerController.h"
#include "game/level/BarrelController.h"
#include "game/level/BarrelExplosion.h"
#include "game/level/BinGift.h"
#include "game/level/BoosterController.h"
#include "game/level/ObstacleBase.h"

namespace game::testing {
namespace {

using engine::runtime::Vec3;

class ObstaclesTest : public LevelObjectsTest {};

// The direction is made a unit vector first and then only its x is used, so its length does not
// scale the push. {3, 4, 0} has length 5, x becomes 0.6 and the bin moves 0.3 * 0.6 = 0.18, while
// {2, 0, 0} still moves 0.3.
TEST_F(ObstaclesTest, PushMovesAlongXOnlyByTheKindsDistance) {
  struct Case {
    const char* what;
    Vec3 direction;
    float expectedDx;
  };
  // The last two rows have no usable length. 0.000005 is treated like zero instead of being
  // stretched to a unit vector, which would push the full 0.3.
  const Case cases[] = {
      {"right", {2, 0, 0}, 0.3f},
      {"diagonal keeps only x of the unit vector", {3, 4, 0}, 0.3f * 0.6f},
      {"left", {-1, 0, 0}, -0.3f},
      {"straight up pushes nothing sideways", {0, 5, 0}, 0.0f},
      {"zero direction", {0, 0, 0}, 0.0f},
      {"below the threshold", {0.000005f, 0, 0}, 0.0f},
  };
  for (const Case& c : cases) {
    auto* bin = MakeObstacle<BinGift>({1, -1});
    Step();
    // One damage out of 100 leaves the bin active, so the position can still be followed after the
    // hit.
    bin->TakeDmg(1, c.direction);
    Seconds(0.1f);
    EXPECT_NEAR(bin->transform().position().x, 1 + c.expectedDx, 1e-4f) << c.what;
    EXPECT_FLOAT_EQ(bin->transform().position().y, -1) << c.what;
  }
}

// A hit of 500 neither disables the base obstacle nor sets isDead. It moves by forceSpeed along
// the unit direction: 0 + 0.7 * 1 = 0.7.
TEST_F(ObstaclesTest, BaseObstacleIsOnlyPushedByItsForceSpeed) {
  auto* wall = MakeObstacle<ObstacleBase>({0, 0}, "Obstacle");
  wall->forceSpeed = 0.7f;
  Step();
  wall->TakeDmg(500, {1, 0, 0});
  Seconds(0.1f);
  EXPECT_NEAR(wall->transform().position().x, 0.7f, 1e-4f);
  EXPECT_TRUE(wall->gameObject().activeSelf());
  EXPECT_FALSE(wall->isDead);
}

// Only y is limited, to the range -4 to 1.1: 3 comes back as 1.1 and -6 as -4. x and z pass
// through unchanged, as does a y already inside the band.
TEST_F(ObstaclesTest, ConvertPointClampsIntoTheWalkableBand) {
  auto* wall = MakeObstacle<ObstacleBase>({0, 0});
  EXPECT_FLOAT_EQ(wall->ConvertPoint({2, 3, 1}).y, 1.1f);
  EXPECT_FLOAT_EQ(wall->ConvertPoint({2, -6, 1}).y, -4.0f);
  Vec3 inside = wall->ConvertPoint({2, 0.5f, 1});
  EXPECT_FLOAT_EQ(inside.x, 2);
  EXPECT_FLOAT_EQ(inside.y, 0.5f);
  EXPECT_FLOAT_EQ(inside.z, 1);
}

// Damage adds up over shots and the bin breaks on reaching zero: 100 - 40 - 59.5 leaves 0.5, and
// the last 0.5 uses it up. No step follows that shot, so TakeDmg itself has to switch the object
// off.
TEST_F(ObstaclesTest, BinBreaksAfterOneHundredDamageInTotal) {
  auto* bin = MakeObstacle<BinGift>({0, 0});
  bin->health = 5;  // map values do not count: a bin always starts at 100
  Step();
  EXPECT_FLOAT_EQ(bin->health, 100);
  bin->TakeDmg(40, {1, 0, 0});
  bin->TakeDmg(59.5f, {1, 0, 0});
  Step();
  EXPECT_TRUE(bin->gameObject().activeSelf());
  bin->TakeDmg(0.5f, {1, 0, 0});
  EXPECT_FALSE(bin->gameObject().activeSelf());
}

class BoosterBoxTest : public LevelObjectsTest {
 protected:
  // Type and health are set in the callback so that the box already has them when it wakes, the
  // moment maxHealth is taken from health. Tests that look at animation states also pass a
  // controller.
  BoosterController* MakeBox(ObstacleType type, float health = 100, const char* controller = nullptr) {
    return MakeObstacle<BoosterController>({3, -2}, "BinGift", controller, [&](BoosterController& box) {
      box.obstacleType = type;
      box.health = health;
    });
  }
};

// The look depends on the health left after the hit, measured against maxHealth. Measured against
// the 60 before the shot, the 40 left in the first row would be 67 % and give Hit instead of Hit2.
TEST_F(BoosterBoxTest, DamagedLookBelowHalfHealth) {
  struct Case {
    float healthBefore, hit;
    EnemyState expected;
  };
  const Case cases[] = {
      {60, 20, EnemyState::Hit2},  // 40 % left
      {60, 5, EnemyState::Hit},    // 55 % left
      {51, 1, EnemyState::Hit2},   // exactly half is already the damaged look
  };
  for (const Case& c : cases) {
    auto* box = MakeBox(ObstacleType::Fridge);
    EXPECT_FLOAT_EQ(box->maxHealth, 100);  // the health it woke with
    // Changed only after waking, so maxHealth stays at 100 while the current health drops.
    box->health = c.healthBefore;
    box->TakeDmg(c.hit, {1, 0, 0});
    EXPECT_EQ(box->nextEnemyState, c.expected) << c.healthBefore << " hit by " << c.hit;
    EXPECT_FALSE(box->isDead);
  }
}

// Death has two stages. TakeDmg requests Dead, turns the collider off and moves the object to
// layer 0 straight away; isDead follows when the next step takes up the requested state.
TEST_F(BoosterBoxTest, KillingShotDisablesTheBoxAtOnceAndMarksItDeadNextFrame) {
  MakePools({{EffectEnum::DropX2Damage, {{"name", "Drop"}}}});
  auto* box = MakeBox(ObstacleType::Fridge, 30);
  Step();
  box->TakeDmg(30, {1, 0, 0});
  EXPECT_EQ(box->nextEnemyState, EnemyState::Dead);
  EXPECT_FALSE(box->m_collider2D->enabled());
  EXPECT_EQ(box->gameObject().layer(), 0);
  EXPECT_FALSE(box->isDead);
  Step();
  EXPECT_TRUE(box->isDead);
  // Further shots do nothing.
  box->TakeDmg(10, {1, 0, 0});
  // Health rests at 0 after 30 - 30; the later shot of 10 must not take it to -10.
  EXPECT_FLOAT_EQ(box->health, 0);
}

// Each kind of box has its own pool, and what it releases appears at the box's position. The shots
// have a zero direction, so no push can move the box away from (3, -2) before it breaks.
TEST_F(BoosterBoxTest, BrokenBoxReleasesThePickupOfItsKindWhereItStood) {
  const std::pair<ObstacleType, EffectEnum> cases[] = {
      {ObstacleType::Fridge, EffectEnum::DropX2Damage},
      {ObstacleType::Payphone, EffectEnum::DropX2MoveSpeed},
      {ObstacleType::Electric, EffectEnum::DropX2AttackSpeed},
      {ObstacleType::HealBox, EffectEnum::DropX2Health},
      {ObstacleType::DeathBox, EffectEnum::DeathBoxDrop},
      {ObstacleType::BarrelExplosion, EffectEnum::BarrelExplosion},
  };
  std::vector<std::pair<EffectEnum, nlohmann::json>> templates;
  for (const auto& [type, pool] : cases) templates.push_back({pool, {{"name", std::string(EnumName(pool))}}});
  MakePools(templates, 1);
  for (const auto& [type, pool] : cases) {
    auto* box = MakeBox(type, 10);
    Step();
    // 15 against 10 health also covers a killing shot that goes past zero.
    box->TakeDmg(15, {0, 0, 0});
    Seconds(0.5f);
    std::vector<GameObject*> inUse = InUse(EnumName(pool));
    // Fatal on a mismatch, because inUse[0] is read next and an empty list has no such element.
    ASSERT_EQ(inUse.size(), 1u) << EnumName(pool);
    GameObject* released = inUse[0];
    EXPECT_FLOAT_EQ(released->transform().position().x, 3) << EnumName(pool);
    EXPECT_FLOAT_EQ(released->transform().position().y, -2) << EnumName(pool);
    // A drop left active could take part in the next case, whose box stands on the same spot.
    released->SetActive(false);
  }
}

// With an animator the content waits for the Die state: three steps after the shot the pool is
// still untouched, and half a second later one drop is out. Calling Explosion by hand then must
// leave the count at one.
TEST_F(BoosterBoxTest, BreakAnimationEndReleasesTheContentOnce) {
  MakePools({{EffectEnum::DropX2Health, {{"name", "Drop"}}}}, 2);
  auto* box = MakeBox(ObstacleType::HealBox, 10, "Animator/BoosterBox_Animator");
  engine::anim::Animator* animator = box->m_animatior;
  ASSERT_NE(animator, nullptr);
  ASSERT_NE(animator->runtimeAnimatorController(), nullptr);
  Step();
  box->TakeDmg(10, {0, 0, 0});
  Step(3);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Die"));
  EXPECT_TRUE(InUse("DropX2Health").empty());  // still breaking
  Seconds(0.5f);
  EXPECT_EQ(InUse("DropX2Health").size(), 1u);
  box->Explosion();  // a second call does not release again
  EXPECT_EQ(InUse("DropX2Health").size(), 1u);
}

// A hit reaction times out by itself. 90 health left gives Hit, and after the delay the box asks
// for Idle. The second shot then shows that a new reaction can start and that its look is chosen
// afresh from the health left.
TEST_F(BoosterBoxTest, HitReactionEndsAfterItsDelaySoTheNextShotStartsAnother) {
  auto* box = MakeBox(ObstacleType::Payphone, 100, "Animator/BoosterBox_Animator");
  engine::anim::Animator* animator = box->m_animatior;
  ASSERT_NE(animator, nullptr);
  Step();
  box->TakeDmg(10, {1, 0, 0});
  Step(2);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Hit"));
  EXPECT_EQ(box->currentEnemyState, EnemyState::Hit);
  Seconds(0.2f);  // past timeDelayAttack (0.15 s)
  EXPECT_EQ(box->nextEnemyState, EnemyState::Idle);
  box->TakeDmg(50, {1, 0, 0});  // 40 % left
  Step(2);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Hit2"));
}

TEST_F(BoosterBoxTest, FirstDeathBoxEverStoresItsFlag) {
  MakePools({{EffectEnum::DeathBoxDrop, {{"name", "Drop"}}}}, 2);
  // The key has to be absent beforehand, or a value left from earlier would pass the check below
  // without the box writing anything.
  ASSERT_FALSE(engine::io::Preferences::HasKey(StaticValue::DeadBox));
  auto* box = MakeBox(ObstacleType::DeathBox, 1);
  Step();
  box->TakeDmg(1, {0, 0, 0});
  Seconds(0.5f);
  EXPECT_EQ(engine::io::Preferences::GetInt(StaticValue::DeadBox, 0), 1);
  // Stored at once: a new run reads it back.
  engine::io::Preferences::Close();
  std::string error;
  ASSERT_TRUE(engine::io::Preferences::Open(dataDir, &error)) << error;
  EXPECT_TRUE(engine::io::Preferences::HasKey(StaticValue::DeadBox));
}

class BarrelTest : public LevelObjectsTest {
 protected:
  // Unlike a bin, which goes back to 100 at its start, a barrel keeps the health given here: with
  // 50, shots of 20 and 30 use it up.
  BarrelController* MakeBarrel(Vec2 at, float health) {
    return MakeObstacle<BarrelController>(at, "BinGift", "Animator/Barrel_Animator",
                                          [&](BarrelController& b) { b.health = health; });
  }
};

TEST_F(BarrelTest, ShotsRequestHitsAndTheKillingShotBlowsItUpHalfASecondLater) {
  MakePools({{EffectEnum::BarrelExplosion, {{"name", "Blast"}}}}, 2);
  auto* barrel = MakeBarrel({-2, 0.5f}, 50);
  Step();
  barrel->TakeDmg(20, {1, 0, 0});
  EXPECT_EQ(barrel->nextEnemyState, EnemyState::Hit);
  Step();
  EXPECT_EQ(barrel->currentEnemyState, EnemyState::Hit);
  // The argument is the state that has just ended, not the one wanted: the end of Hit leads to
  // Idle.
  barrel->ChangeNewState(EnemyState::Hit);
  EXPECT_EQ(barrel->nextEnemyState, EnemyState::Idle);

  barrel->TakeDmg(30, {1, 0, 0});
  barrel->TakeDmg(30, {1, 0, 0});           // a second shot in the same frame lights no second fuse
  barrel->ChangeNewState(EnemyState::Hit);  // nor does an ending hit reaction undo the death
  EXPECT_EQ(barrel->nextEnemyState, EnemyState::Dead);
  Step();
  EXPECT_TRUE(barrel->isDead);
  // The fuse is checked from both sides of half a second: still standing after 0.4 s, gone after
  // 0.55 s.
  Seconds(0.4f);
  EXPECT_TRUE(barrel->gameObject().activeSelf());
  Seconds(0.15f);
  EXPECT_FALSE(barrel->gameObject().activeSelf());
  // The blast is expected at -2 + 0.3 = -1.7, so the killing shots must not have pushed the barrel
  // any further.
  std::vector<GameObject*> blasts = InUse("BarrelExplosion");
  ASSERT_EQ(blasts.size(), 1u);
  // Where the barrel stood after the first shot pushed it.
  EXPECT_FLOAT_EQ(blasts[0]->transform().position().x, -2 + 0.3f);
  EXPECT_FLOAT_EQ(blasts[0]->transform().position().y, 0.5f);
}

class BlastTest : public LevelObjectsTest {
 protected:
  // A live blast of radius 2 at `at`, as the pool hands it out.
  BarrelExplosion* MakeBlast(Vec2 at) {
    GameObject* obj = GameObject::Create("BarrelExplosion");
    // Kept inactive while it is put together, so that the blast wakes with its body, collider and
    // position in place. Switching it on at the end is what starts it.
    obj->SetActive(false);
    obj->transform().SetPosition(at);
    auto* body = obj->AddComponent<engine::physics::Rigidbody2D>();
    body->SetBodyType(engine::physics::RigidbodyType2D::Kinematic);
    auto* circle = obj->AddComponent<engine::physics::CircleCollider2D>();
    circle->SetRadius(2);
    circle->SetIsTrigger(true);
    auto* blast = obj->AddComponent<BarrelExplosion>();
    obj->SetActive(true);
    return blast;
  }
};

// The tag decides who is hurt: Obstacle and BinGift are, while the untagged bin is spared although
// it stands well inside the radius of 2. The bin at x 6 is out of reach.
TEST_F(BlastTest, HurtsShootableObstaclesInsideAndPushesThemTowardTheCentre) {
  auto* tagged = MakeObstacle<BinGift>({1, 0}, "Obstacle");
  auto* breakable = MakeObstacle<BinGift>({-1, 0}, "BinGift");
  auto* far = MakeObstacle<BinGift>({6, 0}, "BinGift");
  auto* untagged = MakeObstacle<BinGift>({0, 1}, "Untagged");
  Step();
  MakeBlast({0, 0});
  Seconds(0.2f);
  const float rocket = PlayerController::GetDmgSkillRocket();
  // With a rocket damage of 0 the health checks below could not tell a hit from a miss.
  ASSERT_GT(rocket, 0);
  EXPECT_FLOAT_EQ(tagged->health, 100 - rocket);
  EXPECT_FLOAT_EQ(breakable->health, 100 - rocket);
  EXPECT_FLOAT_EQ(far->health, 100);
  EXPECT_FLOAT_EQ(untagged->health, 100);
  // Toward the blast: the one on the right moves left, the one on the left moves right.
  EXPECT_NEAR(tagged->transform().position().x, 1 - 0.3f, 1e-4f);
  EXPECT_NEAR(breakable->transform().position().x, -1 + 0.3f, 1e-4f);
}

// A blast turns its own collider off, so a bin placed within its radius after 0.2 s keeps its full
// health. The same bin is hurt once the object is switched off and on again, which shows that
// activation brings the collider back.
TEST_F(BlastTest, OnlyTheFirstTenthOfASecondHurts) {
  auto* blast = MakeBlast({0, 0});
  Seconds(0.2f);
  EXPECT_FALSE(blast->m_collider->enabled());
  auto* late = MakeObstacle<BinGift>({0.5f, 0}, "BinGift");
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(late->health, 100);
  // Each activation is a new blast.
  blast->gameObject().SetActive(false);
  blast->gameObject().SetActive(true);
  Seconds(0.2f);
  EXPECT_LT(late->health, 100);
}

}  // namespace
}  // namespace game::testing
