/*
 * Steps frames over an object with DisableWithTime to show that it goes inactive once its time has
 * passed, counted in scaled time and from zero at each activation.
 */
#include <gtest/gtest.h>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "game/core/DisableWithTime.h"
#include "support/GameFixture.h"

namespace game::testing {
namespace {

using engine::runtime::GameObject;

TEST_F(GameFixture, PooledEffectSwitchesItselfOffAfterItsTimeOnEveryUse) {
  GameObject* fx = GameObject::Create("Effect");
  // Inactive first, so that the first activation already sees the time set below.
  fx->SetActive(false);
  fx->AddComponent<DisableWithTime>()->time = 0.5f;
  for (int use = 0; use < 2; ++use) {
    fx->SetActive(true);
    Step(20);  // 0.33 s
    EXPECT_TRUE(fx->activeSelf()) << "use " << use;
    Step(12);  // past 0.5 s
    EXPECT_FALSE(fx->activeSelf()) << "use " << use;
  }
}

TEST_F(GameFixture, PooledEffectWaitsInScaledTime) {
  GameObject* fx = GameObject::Create("Effect");
  fx->SetActive(false);
  fx->AddComponent<DisableWithTime>()->time = 0.2f;
  engine::runtime::Time::SetTimeScale(0);
  fx->SetActive(true);
  // About a second, five times the limit, yet at scale 0 none of it counts.
  Step(60);
  EXPECT_TRUE(fx->activeSelf());
  engine::runtime::Time::SetTimeScale(1);
  Step(15);
  EXPECT_FALSE(fx->activeSelf());
}

}  // namespace
}  // namespace game::testing
