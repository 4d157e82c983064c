// The hero in the real play scene: it appears at the level's start, walks and turns with the
// stick, fires the AK from the pools, stops at the map's walls, and dies and revives through
// the level's revive offer.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/ui/VirtualInput.h"
#include "game/core/GameManager.h"
#include "game/hero/BulletAKController.h"
#include "game/hero/PlayerController.h"
#include "support/GameRun.h"

namespace game::testing {
namespace {

using engine::ui::VirtualInput;

class HeroTest : public GameRun {
 protected:
  // Boots at level index 2 and plays until the hero has appeared, may move and the camera has
  // pulled back out (the end of the appear sequence).
  PlayerController* Play() {
    LaunchOptions o = Options();
    o.level = 2;
    Boot(o);
    for (int i = 0; i < 1200; ++i) {
      Frames(1);
      PlayerController* hero = PlayerController::THIS;
      const auto* cam = engine::render::Camera::main();
      if (hero && hero->gameObject().activeInHierarchy() && !hero->isLockMove && GameManager::THIS &&
          GameManager::THIS->isLevelReady() && cam && cam->orthographicSize > 4.99f)
        return hero;
    }
    return nullptr;
  }
  static int FlyingBullets() {
    return static_cast<int>(engine::runtime::GameObject::FindObjectsOfType<BulletAKController>().size());
  }
  static void Stick(float x, float y) {
    VirtualInput::SetAxis("Horizontal", x, VirtualInput::kBot);
    VirtualInput::SetAxis("Vertical", y, VirtualInput::kBot);
  }
  static void Fire(bool down) { VirtualInput::SetButton("Fire1", down, VirtualInput::kBot); }
};

TEST_F(HeroTest, TheHeroAppearsAtTheStartWithFullHealth) {
  PlayerController* hero = Play();
  ASSERT_NE(hero, nullptr) << "the hero never became playable";
  EXPECT_NEAR(hero->transform().position().x, hero->startPoint.x, 0.5f);
  EXPECT_FLOAT_EQ(hero->currentHealth, hero->maxHealth);
  EXPECT_FALSE(hero->isDead);
  EXPECT_TRUE(hero->IsFacingRight());
  EXPECT_GT(hero->damage, 0);
}

TEST_F(HeroTest, WalksWithTheStickAndStopsAtTheMapsWalls) {
  PlayerController* hero = Play();
  ASSERT_NE(hero, nullptr);
  const float x0 = hero->transform().position().x;
  Stick(1, 0);
  Frames(30);
  EXPECT_GT(hero->transform().position().x, x0 + 1);
  // Down and left into the corner of the map: the walls hold the hero inside the band.
  Stick(-1, -1);
  Frames(240);
  Stick(0, 0);
  EXPECT_GE(hero->transform().position().x, -0.1f);
  EXPECT_GE(hero->transform().position().y, -4.2f);
  EXPECT_FALSE(hero->IsFacingRight());
}

TEST_F(HeroTest, HoldingFireSendsAkBulletsFromThePool) {
  PlayerController* hero = Play();
  ASSERT_NE(hero, nullptr);
  Fire(true);
  Frames(30);
  EXPECT_GT(FlyingBullets(), 0);
  Fire(false);
  Frames(90);
  EXPECT_EQ(FlyingBullets(), 0);  // spent or expired, back in the pool
}

TEST_F(HeroTest, TheFirstDeathOffersTheReviveAndTheReviveRestoresHalfHealth) {
  PlayerController* hero = Play();
  ASSERT_NE(hero, nullptr);
  hero->TakeDmg(hero->maxHealth * 2);
  EXPECT_TRUE(hero->isDead);
  Frames(180);  // the camera closes in over 2 s, then the offer pauses the game
  EXPECT_FLOAT_EQ(engine::runtime::Time::timeScale(), 0);
  GameManager::THIS->WatchedAdsReviveComplete();
  Frames(5);
  EXPECT_FALSE(hero->isDead);
  EXPECT_NEAR(hero->currentHealth, hero->maxHealth / 2, 1e-3f);
  EXPECT_TRUE(hero->isCannotTakeDmg);
  Frames(150);
  EXPECT_FALSE(hero->isCannotTakeDmg);
}

}  // namespace
}  // namespace game::testing
