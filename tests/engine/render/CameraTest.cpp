#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/CameraFollower.h"
#include "engine/runtime/RuntimeFixture.h"

namespace engine::render {
namespace {

using runtime::GameObject;
using runtime::Vec2;

TEST(CameraView, ConvertsBetweenWorldAndReferenceScreen) {
  CameraView v;
  v.center = {10, 2};
  v.orthographicSize = 5;  // 10 world units tall: 108 px per unit
  EXPECT_FLOAT_EQ(v.pixelsPerUnit(), 108);
  EXPECT_NEAR(v.halfWidth(), 5 * 16.0f / 9.0f, 1e-5f);

  struct Case {
    Vec2 world, screen;
  } cases[] = {
      {{10, 2}, {960, 540}},   {{11, 2}, {1068, 540}},
      {{10, 7}, {960, 0}},  // top edge
      {{10, -3}, {960, 1080}}, {{10 - v.halfWidth(), 2}, {0, 540}},
  };
  for (const Case& c : cases) {
    Vec2 s = v.WorldToScreen(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
    Vec2 m = v.WorldToScreenMatrix().Apply(c.world);
    EXPECT_NEAR(m.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(m.y, c.screen.y, 1e-3f);
    Vec2 back = v.ScreenToWorld(c.screen);
    EXPECT_NEAR(back.x, c.world.x, 1e-4f);
    EXPECT_NEAR(back.y, c.world.y, 1e-4f);
  }
  runtime::Rect r = v.visibleWorldRect();
  EXPECT_NEAR(r.x + r.w, 10 + v.halfWidth(), 1e-4f);
  EXPECT_FLOAT_EQ(r.y, -3);
  // Zooming in to 3.5 shows less world.
  v.orthographicSize = 3.5f;
  EXPECT_NEAR(v.WorldToScreen({11, 2}).x, 960 + 1080 / 7.0f, 1e-3f);
}

class FollowerTest : public runtime::testing::RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    GameObject* camObj = GameObject::Create("Main Camera");
    camera = camObj->AddComponent<Camera>();
    follower = camObj->AddComponent<CameraFollower>();
    hero = GameObject::Create("Hero");
  }
  Vec2 CameraPos() { return camera->transform().position(); }
  void Run(int frames, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) Step(dt);
  }
  Camera* camera = nullptr;
  CameraFollower* follower = nullptr;
  GameObject* hero = nullptr;
};

TEST_F(FollowerTest, FollowsWithDampingAndCentresAtOnce) {
  EXPECT_EQ(CameraFollower::Instance(), follower);
  EXPECT_EQ(Camera::main(), camera);
  hero->transform().SetPosition({20, 4});
  follower->AddTarget(&hero->transform());
  Step();
  Vec2 after1 = CameraPos();
  EXPECT_GT(after1.x, 0);
  EXPECT_LT(after1.x, 20);  // damped, not snapped
  Run(120);
  EXPECT_NEAR(CameraPos().x, 20, 0.01f);
  EXPECT_NEAR(CameraPos().y, 4, 0.01f);

  hero->transform().SetPosition({-5, 0});
  follower->CenterOnTargets();
  EXPECT_EQ(CameraPos(), Vec2(-5, 0));
}

TEST_F(FollowerTest, WeightedTargetsAndRemoval) {
  GameObject* ally = GameObject::Create("Ally");
  hero->transform().SetPosition({0, 0});
  ally->transform().SetPosition({12, 6});
  follower->AddTarget(&hero->transform(), 3, 1);
  follower->AddTarget(&ally->transform(), 1, 1);
  follower->AddTarget(&ally->transform(), 1, 1);  // twice is still once
  EXPECT_EQ(follower->targets().size(), 2u);
  follower->CenterOnTargets();
  EXPECT_NEAR(CameraPos().x, 3, 1e-4f);  // (0*3 + 12*1) / 4
  EXPECT_NEAR(CameraPos().y, 3, 1e-4f);

  follower->RemoveTarget(&hero->transform());
  follower->CenterOnTargets();
  EXPECT_NEAR(CameraPos().x, 12, 1e-4f);

  // A destroyed target is dropped, never read after it is freed.
  GameObject::Destroy(ally);
  Run(2);
  EXPECT_TRUE(follower->targets().empty());

  follower->AddTarget(&hero->transform());
  follower->RemoveAllTargets();
  EXPECT_TRUE(follower->targets().empty());
}

TEST_F(FollowerTest, DestroyedTargetsLeaveEveryFollowerWhetherEnabledOrNot) {
  GameObject* ally = GameObject::Create("Ally");
  hero->transform().SetPosition({0, 0});
  ally->transform().SetPosition({12, 6});
  follower->AddTarget(&hero->transform());
  follower->AddTarget(&ally->transform());

  // Destroyed but not yet freed: no longer followed from that moment.
  GameObject::Destroy(ally);
  follower->CenterOnTargets();
  EXPECT_EQ(CameraPos(), Vec2(0, 0));
  ASSERT_EQ(follower->targets().size(), 1u);
  EXPECT_EQ(follower->targets()[0].transform, &hero->transform());

  // A follower switched off while its target is freed must not keep the freed object.
  GameObject* other = GameObject::Create("Other camera");
  auto* idle = other->AddComponent<CameraFollower>();
  GameObject* scout = GameObject::Create("Scout");
  scout->transform().SetPosition({30, 2});
  idle->AddTarget(&hero->transform(), 1, 1);
  idle->AddTarget(&scout->transform(), 1, 1, 0, {0, 4});
  idle->SetEnabled(false);
  GameObject::Destroy(scout);
  Step();
  // Freed objects stay unread while their entries wait for the follower's next pass.
  EXPECT_EQ(idle->TargetsMidPoint(), Vec2(0, 0));
  idle->SetEnabled(true);
  Step();
  ASSERT_EQ(idle->targets().size(), 1u);
  EXPECT_EQ(idle->targets()[0].transform, &hero->transform());

  // A follower freed before its target: freeing the target later touches only live followers.
  GameObject* ghost = GameObject::Create("Ghost");
  idle->AddTarget(&ghost->transform());
  GameObject::Destroy(other);
  Step();
  GameObject::Destroy(ghost);
  Step();
  hero->transform().SetPosition({5, 1});
  follower->CenterOnTargets();
  EXPECT_EQ(CameraPos(), Vec2(5, 1));
}

TEST_F(FollowerTest, RightBoundaryKeepsTheViewEdgeInsideAndOffsetShiftsTheView) {
  float halfW = 5 * 16.0f / 9.0f;
  follower->SetRightBoundary(100);
  follower->AddTarget(&hero->transform());
  hero->transform().SetPosition({99, 0});
  follower->CenterOnTargets();
  EXPECT_NEAR(CameraPos().x, 100 - halfW, 1e-4f);
  // Still held while damping chases a target beyond it.
  hero->transform().SetPosition({140, 0});
  Run(200);
  EXPECT_NEAR(CameraPos().x + halfW, 100, 1e-3f);

  // Offset: 0.3 of the half view to the right of the target.
  follower->useRightBoundary = false;
  follower->offsetX = 0.3f;
  hero->transform().SetPosition({10, 0});
  follower->CenterOnTargets();
  EXPECT_NEAR(CameraPos().x, 10 + 0.3f * halfW, 1e-4f);

  // Zooming in widens what the boundary allows.
  follower->offsetX = 0;
  follower->SetRightBoundary(100);
  camera->orthographicSize = 3.5f;
  hero->transform().SetPosition({200, 0});
  follower->CenterOnTargets();
  EXPECT_NEAR(CameraPos().x, 100 - 3.5f * 16.0f / 9.0f, 1e-4f);

  // Left and right closer together than the view: centred between them.
  follower->useLeftBoundary = true;
  follower->leftBoundary = 98;
  follower->CenterOnTargets();
  EXPECT_NEAR(CameraPos().x, 99, 1e-4f);
}

TEST_F(FollowerTest, ShakesMoveTheViewThenEndOrStop) {
  follower->AddTarget(&hero->transform());
  follower->CenterOnTargets();
  ASSERT_GE(follower->shakePresets.size(), 18u);
  follower->Shake(7);
  float biggest = 0;
  Run(6);
  EXPECT_TRUE(follower->isShaking());
  for (int i = 0; i < 20; ++i) {
    Step();
    biggest = std::max(biggest, camera->shakeOffset.Length());
  }
  EXPECT_GT(biggest, 0.05f);
  EXPECT_LE(biggest, 0.5f * 1.42f);
  // The camera object stays put; only the view is offset.
  EXPECT_EQ(CameraPos(), Vec2(0, 0));
  Run(60);  // preset 7 lasts 1 s
  EXPECT_FALSE(follower->isShaking());
  EXPECT_EQ(camera->shakeOffset, Vec2(0, 0));

  // Shakes run in real time, so they end even while the game is paused.
  runtime::Time::SetTimeScale(0);
  follower->Shake(2);
  Run(3);
  EXPECT_NE(camera->shakeOffset, Vec2(0, 0));
  Run(30);
  EXPECT_FALSE(follower->isShaking());
  runtime::Time::SetTimeScale(1);

  follower->Shake(15);
  Run(3);
  follower->StopShake();
  EXPECT_FALSE(follower->isShaking());
  EXPECT_EQ(camera->view().center, Vec2(0, 0));

  follower->Shake(-1);
  follower->Shake(1000);
  EXPECT_FALSE(follower->isShaking());
}

}  // namespace
}  // namespace engine::render
