// Creeps fighting the hero in the real play scene.

#include <gtest/gtest.h>

#include "engine/runtime/GameObject.h"
#include "engine/ui/VirtualInput.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "game/enemies/EnemyBase.h"
#include "game/hero/PlayerController.h"
#include "support/GameRun.h"

namespace game::testing {
namespace {

using engine::runtime::GameObject;

// Boots a level in the play scene, sets four pooled creeps around the hero and lets both sides
// fight while health and the enemy count are compared. BootLevel has to succeed first, because
// SpawnNearHero reads the hero and pool singletons directly. The creeps get six seconds to land
// hits before the hero starts firing.
class EnemiesFight : public GameRun {
 protected:
  // Steps up to 900 frames and returns true on the first one where the hero exists and its move
  // lock is off.
  bool BootLevel(int level) {
    LaunchOptions o = Options();
    o.level = level;
    Boot(o);
    for (int i = 0; i < 900; ++i) {
      Frames(1);
      if (GameManager::THIS && PlayerController::THIS && !PlayerController::THIS->isLockMove) return true;
    }
    return false;
  }
  EnemyBase* SpawnNearHero(const char* pool, float dx, float dy) {
    GameObject* obj = ObjectPooling::THIS->GetPooledObject(pool);
    if (!obj) return nullptr;
    engine::runtime::Vec2 h = PlayerController::THIS->transform().position();
    // Placed before it is switched on, so the creep's first active frame already starts at the
    // offset from the hero.
    obj->transform().SetPosition({h.x + dx, h.y + dy});
    obj->SetActive(true);
    return obj->GetComponent<EnemyBase>();
  }
};

TEST_F(EnemiesFight, CreepsAttackTheHeroAndFallToItsGun) {
  ASSERT_TRUE(BootLevel(2));
  PlayerController* hero = PlayerController::THIS;
  float before = hero->currentHealth;
  // These four are added by hand, so the count is raised to match: with one creep gone, left is 3
  // and the count must be counted - 1.
  GameManager::THIS->numberEnemySpawn += 4;
  int counted = GameManager::THIS->numberEnemySpawn;
  EnemyBase* josh = SpawnNearHero("JumboJosh", 2.5f, 0);
  EnemyBase* juan = SpawnNearHero("Juan", 6.5f, 0.3f);
  EnemyBase* green = SpawnNearHero("Green", 7.5f, -1.2f);
  EnemyBase* toilet = SpawnNearHero("ToiletManCreep", 4.0f, -1.0f);
  ASSERT_TRUE(josh && juan && green && toilet);
  Frames(60 * 6);
  EXPECT_LT(hero->currentHealth, before) << "the creeps landed hits";
  // The hero opens fire and holds it.
  for (int i = 0; i < 60 * 12; ++i) {
    engine::ui::VirtualInput::SetButton("Fire1", true);
    Frames(1);
  }
  int left = 0;
  for (EnemyBase* e : {josh, juan, green, toilet}) left += e->gameObject().activeSelf() ? 1 : 0;
  EXPECT_LT(left, 4);
  // Each creep gone was counted for the chapter exactly once.
  EXPECT_EQ(GameManager::THIS->numberEnemySpawn, counted - (4 - left));
}

}  // namespace
}  // namespace game::testing
