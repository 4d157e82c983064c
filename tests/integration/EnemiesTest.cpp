// The enemies in the real game: every creep and enemy shot the pools are built with.

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/runtime/GameObject.h"
#include "game/core/ObjectPooling.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/projectiles/BombExplosion.h"
#include "game/enemies/projectiles/BulletGreen.h"
#include "game/enemies/projectiles/BulletJuanController.h"
#include "support/GameRun.h"

namespace game::testing {
namespace {

using engine::runtime::GameObject;

// Waits for the object pools of a booted game to fill, then takes objects out by pool name and
// checks what they are built from. BootToPools comes first in both tests, since the lookups go
// through the ObjectPooling singleton. Creeps are checked for identity, rig, gauge and animator
// after running briefly, while shots and effects are checked for their component and for switching
// themselves off.
class EnemiesRun : public GameRun {
 protected:
  // Stops stepping once the pools report ready, or after 600 frames. The two asserts then tell a
  // missing pooling object from one that is still filling.
  void BootToPools() {
    Boot();
    for (int i = 0; i < 600 && !(ObjectPooling::THIS && ObjectPooling::THIS->poolsReady()); ++i) Frames(1);
    ASSERT_NE(ObjectPooling::THIS, nullptr);
    ASSERT_TRUE(ObjectPooling::THIS->poolsReady());
  }
};

struct CreepKind {
  const char* pool;
  CreepID id;
};
// Pairs each pool name with the enemyID its creep must carry once active. The name also labels
// failures through SCOPED_TRACE.
constexpr CreepKind kCreeps[] = {
    {"JumboJosh", CreepID::JumboJosh},           {"Jumbo2", CreepID::Jumbo2}, {"Jumbo3", CreepID::Jumbo3},
    {"ToiletManCreep", CreepID::ToiletManCreep}, {"Juan", CreepID::Juan},     {"Green", CreepID::Green},
    {"CaptainFiddle", CreepID::CaptainFiddle}};

TEST_F(EnemiesRun, EveryWalkingCreepPoolHoldsItsRiggedTemplate) {
  BootToPools();
  for (const CreepKind& kind : kCreeps) {
    SCOPED_TRACE(kind.pool);
    EXPECT_GE(ObjectPooling::THIS->PoolSize(kind.pool), 1u);
    GameObject* obj = ObjectPooling::THIS->GetPooledObject(kind.pool);
    ASSERT_NE(obj, nullptr);
    auto* enemy = obj->GetComponent<EnemyBase>();
    ASSERT_NE(enemy, nullptr);
    obj->transform().SetPosition({40, -1});
    obj->SetActive(true);
    // Lets the creep's components run for 30 frames before their fields are read.
    Frames(30);
    EXPECT_EQ(enemy->enemyID, kind.id);
    ASSERT_NE(enemy->skeletonAnimation, nullptr) << "drawn with its rig";
    EXPECT_TRUE(enemy->skeletonAnimation->valid());
    EXPECT_NE(enemy->gauge, nullptr);
    ASSERT_NE(enemy->skeletonGauge, nullptr);
    EXPECT_FLOAT_EQ(enemy->skeletonGauge->alpha(), 0) << "the gauge shows only after a hit";
    EXPECT_NE(enemy->hurtFlashEffect, nullptr);
    EXPECT_NE(enemy->collider2DBox, nullptr);
    EXPECT_EQ(obj->layer(), 6);
    ASSERT_NE(enemy->m_animator, nullptr);
    EXPECT_NE(enemy->m_animator->runtimeAnimatorController(), nullptr);
    // Switched off again so this creep does not stay active while the next kinds are checked.
    obj->SetActive(false);
  }
}

TEST_F(EnemiesRun, EnemyShotsAndBlastsArePooled) {
  BootToPools();
  struct Shot {
    const char* pool;
    // A plain function pointer is enough because the lambdas capture nothing. The last two rows
    // accept any object, so for them only the pool lookup and the switch-off count.
    bool (*has)(GameObject&);
  } shots[] = {
      {"BulletJuan", [](GameObject& o) { return o.GetComponent<BulletJuanController>() != nullptr; }},
      {"GreenBullet", [](GameObject& o) { return o.GetComponent<BulletGreen>() != nullptr; }},
      {"EffectBulletBomb", [](GameObject& o) { return o.GetComponent<BombExplosion>() != nullptr; }},
      {"EffectBulletJuan", [](GameObject&) { return true; }},
      {"CaptainFiddleExplosion", [](GameObject&) { return true; }},
  };
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.pool);
    GameObject* obj = ObjectPooling::THIS->GetPooledObject(s.pool);
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(s.has(*obj));
    // Effects switch themselves off after their time.
    obj->SetActive(true);
    // 180 frames are three seconds at 60 frames per second, the longest an effect may stay active
    // here.
    Frames(180);
    // The two bullet kinds are exempt, so the switch-off is required of the three effect rows
    // only.
    if (!obj->GetComponent<BulletJuanController>() && !obj->GetComponent<BulletGreen>()) {
      EXPECT_FALSE(obj->activeSelf());
    }
  }
}

}  // namespace
}  // namespace game::testing
