#include <gtest/gtest.h>

#include "AnimTestRigs.h"
#include "engine/anim/GhostTrail.h"
#include "engine/anim/HurtFlash.h"

namespace engine::anim {
namespace {

TEST(HurtFlashTest, BlinksCountTimesAtTheIntervalThenStops) {
  HurtFlash flash;
  flash.flashColor = {1, 0, 0, 0.9f};
  flash.flashCount = 3;
  flash.interval = 0.125f;
  EXPECT_FALSE(flash.active());
  EXPECT_EQ(flash.current().a, 0);
  flash.Flash();
  // Sampled mid-phase: on, off, on, off, on, then done.
  const bool expected[] = {true, false, true, false, true, false};
  float t = 0.0625f;
  flash.Update(t);
  for (bool on : expected) {
    EXPECT_EQ(flash.current().a > 0, on) << "at " << t;
    if (on) {
      EXPECT_EQ(flash.current(), flash.flashColor);
    }
    flash.Update(0.125f);
    t += 0.125f;
  }
  EXPECT_FALSE(flash.active());
}

TEST(HurtFlashTest, FlashRestartsAndStopEndsAtOnce) {
  HurtFlash flash;
  flash.interval = 0.1f;
  flash.Flash();
  flash.Update(0.15f);  // off phase
  EXPECT_EQ(flash.current().a, 0);
  flash.Flash();  // a new hit starts over, on
  EXPECT_GT(flash.current().a, 0);
  flash.Stop();
  EXPECT_FALSE(flash.active());
  flash.flashCount = 0;
  flash.Flash();
  EXPECT_FALSE(flash.active());
}

TEST(GhostTrailTest, CapturesPastPosesThatFadeAndStayBehind) {
  auto data = testing::ReadRig(testing::kArmRig);
  Skeleton sk(data);
  sk.UpdateWorldTransform();
  GhostTrail trail;
  trail.enabled = true;
  trail.maxGhosts = 3;
  trail.spawnInterval = 0.125f;
  trail.fadeTime = 0.5f;
  trail.color.a = 0.8f;
  // The figure moves one unit right per step; a copy is taken every step.
  for (int i = 0; i < 5; ++i)
    trail.Update(0.125f, sk, runtime::Affine2::TRS({static_cast<float>(i), 0}, 0, {1, 1}));
  ASSERT_EQ(trail.count(), 3);  // capped: the oldest slots are reused
  // Oldest first: taken at x = 2, 3, 4; the body attachment sits on the hip at (x, 1).
  for (int i = 0; i < 3; ++i) {
    const auto& items = trail.ItemsOf(i);
    ASSERT_FALSE(items.empty());
    EXPECT_NEAR(items[0].transform.tx, 2.0f + i, 1e-5f);
    EXPECT_NEAR(items[0].transform.ty, 1.0f, 1e-5f);
  }
  EXPECT_LT(trail.AlphaOf(0), trail.AlphaOf(1));
  EXPECT_LT(trail.AlphaOf(1), trail.AlphaOf(2));
  EXPECT_FLOAT_EQ(trail.AlphaOf(2), 0.8f);  // just taken

  trail.enabled = false;
  trail.Update(0.25f, sk, {});
  EXPECT_EQ(trail.count(), 2);  // the oldest (age 0.5) has faded out
  trail.Update(0.25f, sk, {});
  EXPECT_EQ(trail.count(), 0);
}

}  // namespace
}  // namespace engine::anim
