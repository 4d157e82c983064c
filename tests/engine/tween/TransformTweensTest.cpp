/*
 * Checks the tween shortcuts for transforms by stepping time and comparing poses partway and at
 * the end. The tweens write to live game objects, so the fixture resets the runtime and scenes as
 * well as the tween state.
 */
#include "engine/tween/TransformTweens.h"

#include <gtest/gtest.h>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SceneManager.h"
#include "tests/engine/tween/TweenFixture.h"

namespace engine::tween {
namespace {

using runtime::GameObject;
using runtime::Transform;
using runtime::Vec2;

class TransformTweensTest : public TweenFixture {
 protected:
  void SetUp() override {
    TweenFixture::SetUp();
    runtime::Runtime::Instance().Reset();
    runtime::SceneManager::Reset();
    // A linear default makes every expected value a plain fraction of the way from start to end.
    Tweens::SetDefaultEase(Ease::Linear);
  }
  void TearDown() override {
    TweenFixture::TearDown();
    runtime::Runtime::Instance().Reset();
  }
};

TEST_F(TransformTweensTest, MovesInWorldOrLocalSpace) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform().SetPosition({10, 0});
  GameObject* child = GameObject::Create("child", parent);
  Transform& t = child->transform();
  t.SetLocalPosition({0, 0});
  DOMove(t, Vec2{14, 4}, 1.0f);
  Step(0.5f);
  EXPECT_EQ(t.position(), (Vec2{12, 2}));
  // Ends the unfinished world move, which would otherwise keep writing the same position as the
  // local move started next.
  TweenManager::Instance().Kill(&t);
  DOLocalMove(t, Vec2{0, 0}, 1.0f);
  Step(1.0f);
  EXPECT_EQ(t.position(), (Vec2{10, 0}));
}

TEST_F(TransformTweensTest, AxisMovesShareTheTransform) {
  Transform& t = GameObject::Create("bullet")->transform();
  DOMoveY(t, 2.0f, 1.0f);
  // Each tween must write only its own axis; writing a whole position would undo the other's
  // progress.
  DOLocalMoveX(t, 8.0f, 1.0f);  // both axes tweened by two tweens at once
  Step(0.5f);
  EXPECT_EQ(t.position(), (Vec2{4, 1}));
  Step(0.5f);
  EXPECT_EQ(t.position(), (Vec2{8, 2}));
}

TEST_F(TransformTweensTest, ScaleRotateJumpAndPath) {
  Transform& a = GameObject::Create("a")->transform();
  Transform& b = GameObject::Create("b")->transform();
  Transform& c = GameObject::Create("c")->transform();
  DOScale(a, 3.0f, 1.0f);
  DORotate(a, 90.0f, 1.0f);
  // A single jump peaks at its height of 2 halfway through, while x has covered 2 of 4.
  DOJump(b, Vec2{4, 0}, 2.0f, 1, 1.0f);
  const Vec2 points[] = {{0, 2}, {2, 2}};
  DOPath(c, points, 1.0f);
  Step(0.5f);
  EXPECT_EQ(a.localScale(), (Vec2{2, 2}));
  EXPECT_FLOAT_EQ(a.rotation(), 45.0f);
  EXPECT_EQ(b.position(), (Vec2{2, 2}));
  // The path also includes the object's starting point (0, 0), so its length is 4 and halfway is
  // the first listed point.
  EXPECT_EQ(c.position(), (Vec2{0, 2}));
  // The uniform scale is still running towards 3 and also writes x. The tween started later has
  // the last word on x, hence (0, 3).
  DOScaleX(a, 0.0f, 0.5f);
  Step(0.5f);
  EXPECT_EQ(a.localScale(), (Vec2{0, 3}));
  EXPECT_EQ(c.position(), (Vec2{2, 2}));
}

TEST_F(TransformTweensTest, KillByTransformStopsOnlyItsTweens) {
  Transform& a = GameObject::Create("a")->transform();
  Transform& b = GameObject::Create("b")->transform();
  DOMoveX(a, 4.0f, 1.0f);
  DOScale(a, 2.0f, 1.0f);
  DOMoveX(b, 4.0f, 1.0f);
  Step(0.25f);
  EXPECT_EQ(TweenManager::Instance().Kill(&a), 2);
  Step(0.25f);
  EXPECT_FLOAT_EQ(a.position().x, 1);
  EXPECT_FLOAT_EQ(b.position().x, 2);
  // Passing true finishes the tween before removing it, so b jumps from 2 to 4, whereas a stayed
  // at 1.
  EXPECT_EQ(TweenManager::Instance().Kill(&b, true), 1);
  EXPECT_FLOAT_EQ(b.position().x, 4);
}

}  // namespace
}  // namespace engine::tween
