/*
 * Checks that destroying a game object also ends the tween running on its transform, so that a
 * later tween update has nothing left to write to.
 */
#include <gtest/gtest.h>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

namespace engine::tween {
namespace {

TEST(DestroyedTargetTest, DestroyingAnObjectEndsTheTweensOnItsTransform) {
  // Both singletons outlive a single test, so they are cleared first; a leftover tween would spoil
  // the zero count below.
  runtime::Runtime::Instance().Reset();
  TweenManager::Instance().KillAll();
  runtime::GameObject* go = runtime::GameObject::Create("mover");
  DOMove(go->transform(), {10, 0}, 1.0f);
  TweenManager::Instance().Update(0.1f, 0.1f);
  EXPECT_TRUE(TweenManager::Instance().IsTweening(&go->transform()));
  runtime::GameObject::Destroy(go);
  runtime::Runtime::Instance().FlushDestroyed();
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
  TweenManager::Instance().Update(0.1f, 0.1f);  // would write the freed transform
}

}  // namespace
}  // namespace engine::tween
