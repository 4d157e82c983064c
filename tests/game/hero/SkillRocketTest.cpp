// The skill rocket: the hero's rocket state and recoil, the rocket in flight with its trail, the
// blast's damage and its 0.1 s window, and the button's 8 s cooldown.

#include <string>
#include <vector>

#include "HeroTestSupport.h"
#include "engine/io/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GunData.h"
#include "game/enemies/EnemyBase.h"
#include "game/hero/BulletRocketChild.h"
#include "game/hero/BulletRocketController.h"
#include "game/hero/RocketExplosion.h"
#include "game/level/ObstacleBase.h"
#include "game/ui/SkillRocketController.h"

namespace game::testing {
namespace {

using engine::runtime::Vec3;

// An enemy with its awake, enable and update hooks emptied, so it stays where it is put and simply
// notes the damage it receives.
class RecordingEnemy : public EnemyBase {
 public:
  void OnAwake() override {}
  void OverrideEnable() override {}
  void OnUpdate() override {}
  void TakeDmg(float dmg, Vec3, bool isPlayerBuller) override {
    ++hits;
    lastDmg = dmg;
    fromHero = isPlayerBuller;
  }
  int hits = 0;
  // The start value -1 separates "never hit" from a hit that dealt 0.
  float lastDmg = -1;
  bool fromHero = false;
};

// Counts hits as well as damage, because an unbreakable obstacle is still hit by the blast, with a
// damage of 0.
class RecordingObstacle : public ObstacleBase {
 public:
  void TakeDmg(float dmg, Vec3) override {
    ++hits;
    lastDmg = dmg;
  }
  int hits = 0;
  float lastDmg = -1;
};

// Fixture with one pooled rocket, two pooled blasts and a hero. The tests keep direct pointers to
// the pooled objects, so they can watch what the game code takes out and puts back.
class SkillRocketTest : public HeroWorld {
 protected:
  void SetUp() override {
    HeroWorld::SetUp();
    std::string error;
    ASSERT_TRUE(engine::io::Resources::Load(GunData::kResourcePath, guns, &error)) << error;
    rocketDamage = guns.GetGunElementData(GunType::Rocket)->baseDamage.at(0);
    hero = MakeHero();
    for (int i = 0; i < 2; ++i) {
      GameObject* blast = GameObject::Create("EffectRocket");
      blast->SetActive(false);
      auto* e = blast->AddComponent<RocketExplosion>();
      // A wide radius of 2 lets several targets stand around a single blast without touching each
      // other.
      e->colliderRadius = 2;
      pooling->AddToPool("EffectRocket", blast);
      blasts.push_back(blast);
    }
    GameObject* rocket = GameObject::Create("BulletRocket");
    // The rocket is completed while inactive: the trail child is connected and the lifetime and
    // radius are set before it enters the pool, since the first activation starts a flight.
    rocket->SetActive(false);
    GameObject* trail = GameObject::Create("Trail", rocket);
    auto* child = trail->AddComponent<BulletRocketChild>();
    rocketController = rocket->AddComponent<BulletRocketController>();
    rocketController->childController = child;
    rocketController->timeDisable = 1.5f;
    rocketController->colliderRadius = 0.15f;
    pooling->AddToPool("BulletRocket", rocket);
    rocketObj = rocket;
  }

  GameObject* MakeEnemy(Vec2 at, const char* name = "Enemy") {
    GameObject* obj = MakeBox(name, kEnemyLayer, at, {0.8f, 1.6f}, true);
    obj->AddComponent<RecordingEnemy>();
    return obj;
  }
  // Breakable and unbreakable obstacles share layer 8 here, and the tag tells them apart.
  GameObject* MakeObstacle(Vec2 at, const char* tag) {
    GameObject* obj = MakeBox("Obstacle", 8, at, {0.9f, 1.0f}, true);
    obj->SetTag(tag);
    obj->AddComponent<RecordingObstacle>();
    return obj;
  }
  int ActiveBlasts() const {
    int n = 0;
    for (GameObject* b : blasts) n += b->activeSelf() ? 1 : 0;
    return n;
  }
  // Fires the pooled rocket from `from` to the right at 20 units a second.
  void Fire(Vec2 from) {
    // The position is set before activation so the rocket appears at its start point, and Shoot
    // follows once it is active.
    rocketObj->transform().SetPosition(from);
    rocketObj->SetActive(true);
    rocketController->Shoot({20, 0, 0}, true);
  }

  GunData guns;
  float rocketDamage = 0;
  PlayerController* hero = nullptr;
  GameObject* rocketObj = nullptr;
  BulletRocketController* rocketController = nullptr;
  std::vector<GameObject*> blasts;
};

TEST_F(SkillRocketTest, TheRocketStateHoldsTheHeroStillAndEndsWithItsState) {
  const Vec2 start = hero->transform().position();
  hero->UsingSkillRocket();
  EXPECT_TRUE(hero->isUsingSkill);
  EXPECT_TRUE(hero->isRunnigSkillRocket);
  // The stick and the fire button stay held to the end of the test, so the hero would walk if the
  // rocket state did not block it.
  Stick(1, 0);
  HoldFire(true);
  StepSeconds(0.5f);
  EXPECT_EQ(hero->transform().position(), start) << "no walking while the rocket is out";
  // Two flags with different lifetimes: isUsingSkill covers the rocket state and is cleared here,
  // while isRunnigSkillRocket marks the cooldown and stays set. Walking depends on the first, so
  // the held stick now moves the hero.
  hero->OutStateSkillRocket();
  EXPECT_FALSE(hero->isUsingSkill);
  EXPECT_TRUE(hero->isRunnigSkillRocket) << "the cooldown still runs";
  StepSeconds(0.3f);
  EXPECT_GT(hero->transform().position().x, start.x);
}

TEST_F(SkillRocketTest, ADeadHeroOrOneCoolingDownFiresNothing) {
  // The two guards are tried one at a time: first death with no cooldown, then a running cooldown
  // with a living hero.
  hero->isDead = true;
  hero->UsingSkillRocket();
  EXPECT_FALSE(hero->isUsingSkill);
  EXPECT_FALSE(hero->isRunnigSkillRocket);
  hero->isDead = false;
  hero->isRunnigSkillRocket = true;
  hero->UsingSkillRocket();
  EXPECT_FALSE(hero->isUsingSkill);
}

TEST_F(SkillRocketTest, ShootRocketLaunchesAPooledRocketAndPushesTheHeroBack) {
  hero->forceSpeedRocket = 4;
  const Vec2 start = hero->transform().position();
  // As in the game: the rocket state holds the gun while its animation fires the rocket.
  hero->UsingSkillRocket();
  hero->ShootRocket();
  EXPECT_TRUE(rocketObj->activeSelf());
  // directionForceShoot holds the direction of fire, not of the push; the hero moves the opposite
  // way.
  EXPECT_EQ(hero->directionForceShoot, (Vec3{1, 0, 0}));
  StepSeconds(0.1f);
  EXPECT_GT(rocketObj->transform().position().x, start.x + 1) << "flying right at the rocket's speed";
  // Together with the 0.1 s above this makes 0.7 s, longer than the recoil, so the hero has come
  // to rest 4 * 0.5 = 2 units to the left.
  StepSeconds(0.6f);
  // timeForceShoot (0.5 s) of recoil at forceSpeedRocket.
  EXPECT_NEAR(hero->transform().position().x, start.x - 4 * hero->timeForceShoot, 0.15f);
}

TEST_F(SkillRocketTest, TheRocketBurstsOnEnemiesAndBreakablesAndPassesEverythingElse) {
  struct Case {
    const char* what;
    int layer;
    const char* tag;
    bool bursts;
  };
  // The two obstacles differ only in their tag, which shows that the layer alone does not set off
  // the rocket.
  const Case cases[] = {
      {"enemy", kEnemyLayer, "Untagged", true},
      {"breakable obstacle", 8, "BinGift", true},
      {"unbreakable obstacle", 8, "Obstacle", false},
      {"pickup", 0, "Untagged", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* target = MakeBox(c.what, c.layer, {6, 0}, {0.8f, 1.6f}, true);
    target->SetTag(c.tag);
    if (c.layer == kEnemyLayer) target->AddComponent<RecordingEnemy>();
    if (c.layer == 8) target->AddComponent<RecordingObstacle>();
    // Blasts from the previous case are switched off so that ActiveBlasts counts this case alone.
    for (GameObject* b : blasts) b->SetActive(false);
    Fire({2, 0});
    // In 0.35 s the rocket covers 20 * 0.35 = 7 units, from x = 2 to 9, well past the target at 6.
    // The lifetime of 1.5 s has not run out, so a burst here can only come from the hit.
    StepSeconds(0.35f);
    EXPECT_EQ(rocketObj->activeSelf(), !c.bursts);
    EXPECT_EQ(ActiveBlasts(), c.bursts ? 1 : 0);
    rocketObj->SetActive(false);
    // The target must be gone before the next one is placed on the same spot; Step flushes the
    // destruction.
    GameObject::Destroy(target);
    Step();
  }
}

TEST_F(SkillRocketTest, ARocketThatHitsNothingBurstsWhereItsLifetimeEnds) {
  Fire({2, 0});
  // 1.4 s falls just short of the 1.5 s lifetime, and the 0.2 s that follow go past it.
  StepSeconds(1.4f);
  EXPECT_EQ(ActiveBlasts(), 0);
  StepSeconds(0.2f);
  EXPECT_FALSE(rocketObj->activeSelf());
  ASSERT_EQ(ActiveBlasts(), 1);
  // Either pooled blast may have been handed out, so the active one is looked up.
  GameObject* blast = blasts[0]->activeSelf() ? blasts[0] : blasts[1];
  // The expected x is 2 + 20 * 1.5 = 32. The tolerance of 0.5 allows for a frame more or less,
  // which is about 0.33 units at this speed.
  EXPECT_NEAR(blast->transform().position().x, 2 + 20 * 1.5f, 0.5f);
}

TEST_F(SkillRocketTest, TheTrailHangsInTheAirAfterTheBurstThenReturnsToItsRocket) {
  BulletRocketChild* trail = rocketController->childController;
  MakeEnemy({6, 0});
  Fire({2, 0});
  StepSeconds(0.35f);
  ASSERT_FALSE(rocketObj->activeSelf());
  EXPECT_TRUE(trail->isDetached());
  EXPECT_TRUE(trail->gameObject().activeInHierarchy()) << "the smoke stays in the world";
  const Vec2 left = trail->transform().position();
  // Counted from the shot, the trail is looked at after 0.35, 1.35 and 1.95 s: detached at the
  // first, unmoved at the second, and back under the rocket at the third.
  StepSeconds(1.0f);
  EXPECT_EQ(trail->transform().position(), left);
  StepSeconds(0.6f);
  EXPECT_FALSE(trail->isDetached());
  EXPECT_EQ(trail->transform().parent(), &rocketObj->transform());
  EXPECT_EQ(trail->transform().localPosition(), Vec2(0, 0));
}

TEST_F(SkillRocketTest, TheBlastDealsTheRocketGunsBaseDamageInItsFirstTenthOfASecond) {
  // The hero's own numbers play no part.
  hero->damage = 999;
  // The upgrade level and the hero's damage are both set to values that would change the result if
  // the blast used them.
  pooling->gunDataUpgrade.listGunUpgrade.at(static_cast<std::size_t>(GunType::Rocket)).gunLevel = 5;
  auto* near = MakeEnemy({1, 0})->GetComponent<RecordingEnemy>();
  auto* breakable = MakeObstacle({-1, 0.5f}, "BinGift")->GetComponent<RecordingObstacle>();
  auto* hard = MakeObstacle({0, -1.2f}, "Obstacle")->GetComponent<RecordingObstacle>();
  // At x = 5 with a half width of 0.4, this enemy's near edge is at 4.6, outside the blast radius
  // of 2. The other three targets lie within it.
  auto* far = MakeEnemy({5, 0})->GetComponent<RecordingEnemy>();
  blasts[0]->transform().SetPosition({0, 0});
  blasts[0]->SetActive(true);
  // Three frames, so the 0.1 s damage window is still open when the hits are read.
  StepSeconds(0.05f);
  EXPECT_EQ(near->hits, 1);
  EXPECT_FLOAT_EQ(near->lastDmg, rocketDamage);
  EXPECT_TRUE(near->fromHero);
  EXPECT_EQ(breakable->hits, 1);
  EXPECT_FLOAT_EQ(breakable->lastDmg, rocketDamage);
  EXPECT_EQ(hard->hits, 1);
  // The unbreakable obstacle is told of the hit but receives 0 instead of the rocket's damage.
  EXPECT_FLOAT_EQ(hard->lastDmg, 0);
  EXPECT_EQ(far->hits, 0);
  // Walking in after the window closed does nothing.
  StepSeconds(0.1f);
  // 0.15 s after activation the window has closed. This enemy stands in the middle of the blast,
  // so only the timing spares it.
  auto* late = MakeEnemy({0.5f, 0}, "Late")->GetComponent<RecordingEnemy>();
  StepSeconds(0.2f);
  EXPECT_EQ(late->hits, 0);
  EXPECT_EQ(near->hits, 1) << "one hit per activation";
  // The next activation hurts again.
  blasts[0]->SetActive(false);
  // Switching the blast off and on opens a fresh window and forgets who was already hit, so `near`
  // takes its second hit and `late` its first.
  blasts[0]->SetActive(true);
  StepSeconds(0.05f);
  EXPECT_EQ(near->hits, 2);
  EXPECT_EQ(late->hits, 1);
}

// Adds the rocket button to the rocket world. The button and the hero each keep their own cooldown
// state, and these tests follow how the two go together.
class RocketButtonTest : public SkillRocketTest {
 protected:
  void SetUp() override {
    SkillRocketTest::SetUp();
    GameObject* obj = GameObject::Create("BtnRocket");
    obj->SetActive(false);
    GameObject* ring = GameObject::Create("CoolDown", obj);
    GameObject* time = GameObject::Create("TxtTime", obj);
    button = obj->AddComponent<SkillRocketController>();
    button->imgSlider = ring->AddComponent<engine::ui::Image>();
    button->txtTime = time->AddComponent<engine::ui::Text>();
    // The countdown text starts hidden, and the image and text are assigned before the button is
    // activated, so its start code already finds them.
    time->SetActive(false);
    obj->SetActive(true);
    Step();
  }
  // Holds the button down for exactly one frame. The release is set after that frame and is in
  // place when the caller steps again.
  static void PressRocket() {
    engine::ui::VirtualInput::SetButton("Rocket", true, engine::ui::VirtualInput::kKeyboard);
    Step();
    engine::ui::VirtualInput::SetButton("Rocket", false, engine::ui::VirtualInput::kKeyboard);
  }
  SkillRocketController* button = nullptr;
};

TEST_F(RocketButtonTest, APressFiresAndTheButtonCountsDownEightSeconds) {
  PressRocket();
  EXPECT_TRUE(hero->isUsingSkill);
  EXPECT_TRUE(hero->isRunnigSkillRocket);
  EXPECT_TRUE(button->isCoolingDown());
  EXPECT_TRUE(button->txtTime->gameObject().activeSelf());
  EXPECT_EQ(button->txtTime->text(), "8");
  EXPECT_FLOAT_EQ(button->imgSlider->fillAmount(), 0);
  // The rocket state ends early here, which shows that the countdown runs on without it.
  hero->OutStateSkillRocket();
  // Each second the number drops by one and the ring fills an eighth more.
  for (int shown = 7; shown >= 1; --shown) {
    SCOPED_TRACE(shown);
    StepSeconds(1.0f);
    EXPECT_EQ(button->txtTime->text(), std::to_string(shown));
    EXPECT_NEAR(button->imgSlider->fillAmount(), (8 - shown) * 0.125f, 1e-4f);
    EXPECT_TRUE(hero->isRunnigSkillRocket);
  }
  StepSeconds(1.0f);
  EXPECT_FALSE(hero->isRunnigSkillRocket);
  EXPECT_FALSE(button->isCoolingDown());
  EXPECT_FALSE(button->txtTime->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(button->imgSlider->fillAmount(), 1);
  PressRocket();
  EXPECT_TRUE(hero->isUsingSkill) << "ready again after 8 s";
}

TEST_F(RocketButtonTest, PressesDuringTheCooldownAreIgnored) {
  PressRocket();
  hero->OutStateSkillRocket();
  StepSeconds(3.0f);
  // The text is saved rather than written out as a number, so the check does not depend on where
  // in the countdown the press falls.
  const std::string shown = button->txtTime->text();
  PressRocket();
  EXPECT_FALSE(hero->isUsingSkill);
  EXPECT_EQ(button->txtTime->text(), shown) << "the countdown was not restarted";
  // A little over 8 s have now passed since the first press but only 5.1 s since the second. Had
  // the second press restarted the cooldown, the flag would still be set.
  StepSeconds(5.1f);
  EXPECT_FALSE(hero->isRunnigSkillRocket) << "8 s from the first press";
}

TEST_F(RocketButtonTest, PressingForADeadHeroFiresNothingAndAnswersAgainAtOnce) {
  hero->isDead = true;
  PressRocket();
  EXPECT_FALSE(hero->isUsingSkill);
  EXPECT_FALSE(hero->isRunnigSkillRocket);
  // The button starts its countdown without regard to whether the hero fired, while the hero's own
  // cooldown flag stays clear.
  EXPECT_TRUE(button->isCoolingDown()) << "the button still pops and counts";
  hero->isDead = false;
  StepSeconds(1.0f);
  // The button is still counting from the first press, yet this one works, because it is the
  // hero's flag that blocks a press. The text shows 8 again, not 7.
  PressRocket();
  EXPECT_TRUE(hero->isUsingSkill);
  EXPECT_EQ(button->txtTime->text(), "8") << "the countdown starts over";
}

}  // namespace
}  // namespace game::testing
