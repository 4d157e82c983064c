// The hero's animation-state behaviours: gun-prefixed names and the shooting state's speed.

#include "HeroTestSupport.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/SkeletonAnimation.h"
#include "game/core/GunType.h"
#include "game/hero/BaseFMS.h"
#include "game/hero/ShootFMS.h"

namespace game::testing {
namespace {

// States whose behaviours name animations of the engine's test rig.
constexpr const char* kController = R"({
  "parameters": [{"name": "Shoot", "type": "Bool"}, {"name": "Go", "type": "Trigger"}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "behaviours": [{"type": "BaseFMS", "animationClip": "Idle", "isChangeAnimationName": true, "loop": true}],
     "transitions": [{"to": "Shoot", "conditions": [{"parameter": "Shoot", "mode": "If"}]},
                     {"to": "Plain", "conditions": [{"parameter": "Go", "mode": "If"}]}]},
    {"name": "Shoot", "behaviours": [{"type": "ShootFMS", "animationClip": "Attack_Run", "isChangeAnimationName": true, "loop": true}],
     "transitions": [{"to": "Idle", "conditions": [{"parameter": "Go", "mode": "If"}]}]},
    {"name": "Plain", "behaviours": [{"type": "BaseFMS", "animationClip": "AK/Run", "loop": false}]}
  ]
})";

// Fixture for a hero plus a separate figure whose Animator drives a skeleton. The state behaviours
// take the gun and the attack speeds from the hero, so each test sets fields on `hero`, updates
// `animator` and reads the outcome from the skeleton's track 0.
class HeroStateBehaviourTest : public HeroWorld {
 protected:
  // The figure stays inactive until its components are added and the skeleton asset is named, so
  // activation finds a complete object. The controller goes in after that, and no state is entered
  // until a test calls Update, which leaves room to change the gun or speeds first.
  void SetUp() override {
    HeroWorld::SetUp();
    hero = MakeHero();
    GameObject* figure = GameObject::Create("Figure");
    figure->SetActive(false);
    animator = figure->AddComponent<engine::anim::Animator>();
    GameObject* body = GameObject::Create("Body", figure);
    skeleton = body->AddComponent<engine::anim::SkeletonAnimation>();
    skeleton->skeletonDataAsset = "test_figure";
    figure->SetActive(true);
    std::string error;
    auto controller = engine::anim::AnimatorController::ReadString(kController, "test", &error);
    ASSERT_TRUE(controller) << error;
    animator->SetRuntimeAnimatorController(controller);
    animator->SetSkeletonData(skeleton->skeleton().dataPtr());
  }
  // Returns an empty string both when track 0 has no entry and when the entry's animation has an
  // empty name.
  std::string Track0() {
    auto* e = skeleton->animationState().GetCurrent(0);
    return e ? e->animation().name() : std::string();
  }
  PlayerController* hero = nullptr;
  engine::anim::Animator* animator = nullptr;
  engine::anim::SkeletonAnimation* skeleton = nullptr;
};

TEST_F(HeroStateBehaviourTest, TheGunDecidesThePrefix) {
  struct Case {
    GunType gun;
    const char* prefix;
  };
  const Case cases[] = {{GunType::AK, "AK/"},
                        {GunType::Bizon, "Bizon/"},
                        {GunType::Rocket, ""},
                        {GunType::GatlingGun, "GatlingGun/"},
                        {GunType::AWP, "AWP/"},
                        {GunType::ElectroGun, "ElectroGun/"},
                        {GunType::PulseRifle, "PulseRifle/"},
                        {GunType::ShortGun, "ShortGun/"},
                        {GunType::BigJoe, "BigJoe/"},
                        {GunType::LaserGun, "LaserGun/"},
                        {GunType::FlameGun, "FlameGun/"}};
  for (const Case& c : cases) EXPECT_EQ(BaseFMS::GunPrefix(static_cast<int>(c.gun)), c.prefix);
  // Numbers just past either end of the table above give an empty prefix, the same result as
  // Rocket.
  EXPECT_EQ(BaseFMS::GunPrefix(11), "");
  EXPECT_EQ(BaseFMS::GunPrefix(-1), "");
}

TEST_F(HeroStateBehaviourTest, EnteringAStatePlaysItsPrefixedAnimationOnTrackZero) {
  // An update of zero seconds is enough to enter the default state, Idle. Its flag is set, so the
  // clip "Idle" becomes "AK/" + "Idle".
  animator->Update(0);
  EXPECT_EQ(Track0(), "AK/Idle");
  auto* entry = skeleton->animationState().GetCurrent(0);
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->loop);
  EXPECT_FLOAT_EQ(entry->timeScale, 1);
}

TEST_F(HeroStateBehaviourTest, WithoutThePrefixFlagTheNameIsPlayedAsWritten) {
  animator->Update(0);
  // Go leads from Idle to Plain, whose behaviour leaves out isChangeAnimationName. Its clip
  // already contains a slash, so adding the prefix anyway would show up as "AK/AK/Run".
  animator->SetTrigger("Go");
  animator->Update(0.016f);
  EXPECT_EQ(Track0(), "AK/Run");
  EXPECT_FALSE(skeleton->animationState().GetCurrent(0)->loop);
}

TEST_F(HeroStateBehaviourTest, TheRocketGunPlaysTheEmptyName) {
  // The gun must change before the first update, because that update enters Idle and picks the
  // name. The result is an empty name, not the bare clip "Idle".
  hero->indexGunUsing = static_cast<int>(GunType::Rocket);
  animator->Update(0);
  EXPECT_EQ(Track0(), "");
  // Track0 is also empty when nothing plays, so the name chosen by the behaviour is read directly
  // as well.
  auto* base = animator->GetBehaviour<BaseFMS>();
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->realAnimation, "");
}

TEST_F(HeroStateBehaviourTest, TheShootingStatePlaysAtTheHerosRelativeAttackSpeed) {
  // The playback rate is attackSpeed / startAttackSpeed, here 10 / 5 = 2. It is applied to both
  // the track entry and the animator.
  hero->startAttackSpeed = 5;
  hero->attackSpeed = 10;
  animator->Update(0);
  animator->SetBool("Shoot", true);
  animator->Update(0.016f);
  EXPECT_EQ(Track0(), "AK/Attack_Run");
  EXPECT_FLOAT_EQ(skeleton->animationState().GetCurrent(0)->timeScale, 2);
  EXPECT_FLOAT_EQ(animator->speed, 2);
  // Leaving restores the entry's time scale but not the state machine's speed.
  auto* entry = skeleton->animationState().GetCurrent(0);
  // `entry` was fetched before this transition because track 0 may hold Idle's entry afterwards,
  // while the check concerns the one that played the shooting clip.
  animator->SetTrigger("Go");
  animator->Update(0.016f);
  EXPECT_FLOAT_EQ(entry->timeScale, 1);
  EXPECT_FLOAT_EQ(animator->speed, 2);
}

}  // namespace
}  // namespace game::testing
