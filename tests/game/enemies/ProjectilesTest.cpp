// Enemy shots and blasts: what stops them, what they hurt, and the blasts' short hurting window.

#include "engine/io/Preferences.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Haptics.h"
#include "game/enemies/projectiles/BombExplosion.h"
#include "game/enemies/projectiles/BulletBombController.h"
#include "game/enemies/projectiles/BulletDrone.h"
#include "game/enemies/projectiles/BulletJuanController.h"
#include "game/enemies/projectiles/SpiderRocketExplosion.h"
#include "tests/game/enemies/EnemiesTestSupport.h"

namespace game::testing {
namespace {

// Sends single shots, bombs and blasts into a small stepped world and checks what ends them and
// how much health the hero loses. SetUp places the hero and keeps his position in h, from which
// the tests lay out walls and shots as offsets. A shot comes from its prefab through Shot or is
// built in code by BareShot, and both activate it once it is in place. The tests then step time
// and compare the hero's health with a reading taken beforehand.
class ProjectilesTest : public EnemyWorld {
 protected:
  void SetUp() override {
    EnemyWorld::SetUp();
    MakeHero({0, 0});
    h = hero->transform().position();
  }

  // Returns null when the prefab does not load; the loader's own error text goes into the test
  // failure.
  template <class T>
  T* Shot(const char* prefab, Vec2 at) {
    std::string error;
    GameObject* obj = engine::io::Prefab::Instantiate(prefab, nullptr, &error);
    EXPECT_NE(obj, nullptr) << error;
    if (!obj) return nullptr;
    // Moved while inactive, because activation is what starts a blast's hurting window, and it has
    // to start at the final position.
    obj->SetActive(false);
    obj->transform().SetPosition(at);
    obj->SetActive(true);
    engine::physics::Physics2D::SyncTransforms();
    return obj->GetComponent<T>();
  }
  // A bare shot of type T made in code, for the kinds whose prefab is not this slice's.
  template <class T>
  T* BareShot(Vec2 at) {
    GameObject* obj = GameObject::Create(T::kName);
    obj->SetActive(false);
    obj->transform().SetPosition(at);
    // Added while the object is still inactive, so the component first becomes active with its
    // position already set.
    T* c = obj->AddComponent<T>();
    obj->SetActive(true);
    engine::physics::Physics2D::SyncTransforms();
    return c;
  }

  Vec2 h;
};

struct DroneShot : BulletDrone {
  static constexpr const char* kName = "BulletDrone";
};
struct Bomb : BulletBombController {
  static constexpr const char* kName = "BulletBomb";
};

TEST_F(ProjectilesTest, GunnerShotFliesThroughUntaggedWallsLeavingAnImpactAndStopsAtTheHero) {
  FillPool("EffectBulletJuan", 6);
  MakeBox("Crate", 0, {h.x + 3, h.y + 0.8f}, {0.4f, 2});  // untagged and solid
  auto* shot = Shot<BulletJuanController>("BulletJuan", {h.x + 6, h.y + 0.8f});
  ASSERT_NE(shot, nullptr);
  float before = hero->currentHealth;
  shot->Shoot(Vec3(-1, 0, 0), 12);
  StepSeconds(0.55f);  // past the crate, not yet at the hero
  EXPECT_TRUE(shot->gameObject().activeSelf());
  EXPECT_LT(shot->transform().position().x, h.x + 3);
  // This one is the crate's impact. The shot flies on, so reaching the hero half a second later
  // makes two, the first still being active.
  EXPECT_EQ(ActiveCount("EffectBulletJuan"), 1);
  StepSeconds(0.5f);
  EXPECT_FALSE(shot->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(hero->currentHealth, before - 12);
  EXPECT_EQ(ActiveCount("EffectBulletJuan"), 2);
}

TEST_F(ProjectilesTest, GunnerShotStopsAtObstaclesAndEndsAfterItsFlightTime) {
  FillPool("EffectBulletJuan", 6);
  MakeBox("Barrel", 8, {h.x + 3, h.y + 0.8f}, {0.5f, 1}, true, "Obstacle");
  auto* shot = Shot<BulletJuanController>("BulletJuan", {h.x + 6, h.y + 0.8f});
  float before = hero->currentHealth;
  shot->Shoot(Vec3(-1, 0, 0), 12);
  StepSeconds(0.6f);
  EXPECT_FALSE(shot->gameObject().activeSelf());
  // The barrel stands halfway to the hero, so unchanged health shows that the shot ended there and
  // not at him.
  EXPECT_FLOAT_EQ(hero->currentHealth, before);

  // Fired away from the hero and five units up, it meets nothing laid out here, so its own timer
  // has to end it. The checks fall 0.1 s before and 0.1 s after timeDisable.
  auto* away = Shot<BulletJuanController>("BulletJuan", {h.x + 6, h.y + 5});
  away->Shoot(Vec3(1, 0, 0), 12);
  StepSeconds(away->timeDisable - 0.1f);
  EXPECT_TRUE(away->gameObject().activeSelf());
  StepSeconds(0.2f);
  EXPECT_FALSE(away->gameObject().activeSelf());
}

TEST_F(ProjectilesTest, DroneShotPassesObstaclesAndIsTurnedToItsDirection) {
  FillPool("EffectBulletDrone", 4);
  MakeBox("Barrel", 8, {h.x + 2, h.y + 0.8f}, {0.5f, 1}, true, "Obstacle");
  auto* shot = BareShot<DroneShot>({h.x + 4, h.y + 0.8f});
  float before = hero->currentHealth;
  shot->Shoot(Vec3(-1, 0, 0), 9);
  EXPECT_FLOAT_EQ(shot->angle, 180);
  EXPECT_FLOAT_EQ(shot->transform().rotation(), 180);
  StepSeconds(0.4f);  // 2.4 units at 6 per second: through the barrel
  EXPECT_TRUE(shot->gameObject().activeSelf());
  // Another 2.4 units make 4.8 in all, more than the 4 that separate the shot from the hero.
  StepSeconds(0.4f);
  EXPECT_FALSE(shot->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(hero->currentHealth, before - 9);
  EXPECT_EQ(ActiveCount("EffectBulletDrone"), 1);
}

TEST_F(ProjectilesTest, BlastHurtsOnlyInItsFirstTenthOfASecond) {
  auto* blast = Shot<BombExplosion>("EffectBulletBomb", {h.x + 6, h.y});
  ASSERT_NE(blast, nullptr);
  blast->damage = 20;
  float before = hero->currentHealth;
  StepSeconds(0.2f);
  hero->transform().SetPosition({h.x + 6, h.y});  // walks in too late
  engine::physics::Physics2D::SyncTransforms();
  StepSeconds(0.2f);
  EXPECT_FLOAT_EQ(hero->currentHealth, before);

  // Set off again where the hero stands: hurts once, with the damage it last carried.
  blast->gameObject().SetActive(false);
  blast->gameObject().SetActive(true);
  StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(hero->currentHealth, before - 20);
  // One pulse for both blasts together, although the first one touched nobody.
  EXPECT_EQ(engine::platform::Haptics::pulseCount(), 1);
}

TEST_F(ProjectilesTest, BlastWithVibrationOffGivesNoPulseButTheSameDamage) {
  engine::io::Preferences::SetInt("Vibrate", 0);
  // The boss blast, whose prefabs come with the bosses, on a bare object.
  GameObject* obj = GameObject::Create("SpiderRocketExplosion");
  obj->SetActive(false);
  obj->transform().SetPosition(h);
  obj->AddComponent<SpiderRocketExplosion>()->damage = 15;
  obj->SetActive(true);
  engine::physics::Physics2D::SyncTransforms();
  float before = hero->currentHealth;
  StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(hero->currentHealth, before - 15);
  EXPECT_EQ(engine::platform::Haptics::pulseCount(), 0);
}

TEST_F(ProjectilesTest, BombSetsOffABlastOnAnyTouchAndEndsOnTheHero) {
  FillPoolFromPrefab("EffectBulletBomb", 4);
  MakeBox("Rock", 0, {h.x + 3, h.y + 0.5f}, {0.5f, 0.5f}, true);
  auto* bomb = BareShot<Bomb>({h.x + 3, h.y + 0.5f});
  bomb->m_dmg = 25;
  // The second argument is the damage for the other shots here; it is 0 for this bomb, yet the
  // loss checked below is the 25 held in m_dmg.
  bomb->Shoot(Vec3(h.x, h.y, 0), 0);
  Step(2);
  EXPECT_TRUE(bomb->gameObject().activeSelf()) << "a rock does not stop it";
  EXPECT_EQ(ActiveCount("EffectBulletBomb"), 1);
  // Read after the blast at the rock, so the loss measured belongs to the touch on the hero.
  float before = hero->currentHealth;
  bomb->transform().SetPosition({h.x, h.y + 0.5f});
  engine::physics::Physics2D::SyncTransforms();
  Step(2);
  EXPECT_FALSE(bomb->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(hero->currentHealth, before - 25);

  auto* late = BareShot<Bomb>({h.x + 9, h.y + 5});
  late->Shoot(Vec3(), 0);
  StepSeconds(late->duration + 0.1f);
  EXPECT_FALSE(late->gameObject().activeSelf());
}

}  // namespace
}  // namespace game::testing
