#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/runtime/Math.h"
#include "tests/engine/tween/TweenFixture.h"

namespace engine::tween {
namespace {

using runtime::Color;
using runtime::Vec2;
using runtime::Vec3;

using TweenTest = TweenFixture;

TEST_F(TweenTest, FloatTweenRunsToItsEndAndEndsItself) {
  Prop p;
  p.v = 2;
  int completes = 0, kills = 0;
  TweenHandle h = Linear(p, 6, 1.0f).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
  EXPECT_TRUE(h.IsActive());
  EXPECT_EQ(Active(), 1);
  Step(0.25f);
  EXPECT_FLOAT_EQ(p.v, 3);
  Step(0.25f);
  EXPECT_FLOAT_EQ(p.v, 4);
  Step(0.3f, 3);  // overshoots the end: lands exactly on it
  EXPECT_FLOAT_EQ(p.v, 6);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(Active(), 0);
  int writes = p.writes;
  Step(0.25f, 4);
  EXPECT_EQ(p.writes, writes);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndCanBeChanged) {
  Prop a, b, c;
  Tweens::To(a.Get(), a.Set(), 1.0f, 1.0f);
  Tweens::To(b.Get(), b.Set(), 1.0f, 1.0f).SetEase(Ease::InCubic);
  Tweens::To(c.Get(), c.Set(), 1.0f, 1.0f).SetEase([](float t) { return t * t * t * t; });
  Step(0.5f);
  EXPECT_FLOAT_EQ(a.v, 0.75f);
  EXPECT_FLOAT_EQ(b.v, 0.125f);
  EXPECT_FLOAT_EQ(c.v, 0.0625f);
}

TEST_F(TweenTest, VectorAndColourTweensMoveEveryComponent) {
  Vec2 v2{0, 10};
  Vec3 v3{1, 1, 1};
  Color col = Color::Black();
  Tweens::To([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{4, 2}, 2.0f).SetEase(Ease::Linear);
  Tweens::To([&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3{3, -1, 5}, 2.0f).SetEase(Ease::Linear);
  Tweens::To([&] { return col; }, [&](Color c) { col = c; }, Color{1, 0.5f, 0, 0}, 2.0f)
      .SetEase(Ease::Linear);
  Step(1.0f);
  EXPECT_EQ(v2, (Vec2{2, 6}));
  EXPECT_EQ(v3, (Vec3{2, 0, 3}));
  EXPECT_EQ(col, (Color{0.5f, 0.25f, 0, 0.5f}));
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  Prop p;
  bool started = false;
  Linear(p, 10, 1.0f).SetDelay(0.5f).OnStart([&] { started = true; });
  Step(0.25f);
  EXPECT_FALSE(started);
  EXPECT_EQ(p.writes, 0);
  p.v = 6;     // someone else moves the property during the delay
  Step(0.5f);  // 0.25 s of delay left, then 0.25 s of tween
  EXPECT_TRUE(started);
  EXPECT_FLOAT_EQ(p.v, 7);
}

TEST_F(TweenTest, ZeroDurationLandsOnTheEndAtOnce) {
  Prop p;
  int completes = 0;
  Linear(p, 3, 0.0f).OnComplete([&] { ++completes; });
  Step(0.016f);
  EXPECT_FLOAT_EQ(p.v, 3);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(Active(), 0);
}

struct LoopCase {
  const char* name;
  LoopType type;
  int loops;
  std::vector<float> expectedEachQuarter;  // value after each 0.25 s step, duration 0.5 s, 0 -> 2
};

TEST_F(TweenTest, Loops) {
  const LoopCase cases[] = {
      {"restart", LoopType::Restart, 2, {1, 0 /* wrapped to the start */, 1, 2, 2}},
      {"yoyo", LoopType::Yoyo, 2, {1, 2, 1, 0, 0}},
      {"yoyo3", LoopType::Yoyo, 3, {1, 2, 1, 0, 1, 2, 2}},
      {"incremental", LoopType::Incremental, 3, {1, 2, 3, 4, 5, 6, 6}},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    Prop p;
    int steps = 0, completes = 0;
    TweenHandle h =
        Linear(p, 2, 0.5f).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
          ++completes;
        });
    for (size_t i = 0; i < c.expectedEachQuarter.size(); ++i) {
      Step(0.25f);
      EXPECT_FLOAT_EQ(p.v, c.expectedEachQuarter[i]) << "step " << i;
    }
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(h.IsActive());
  }
}

TEST_F(TweenTest, RestartWrapMidFrameContinuesIntoTheNextLoop) {
  Prop p;
  Linear(p, 4, 1.0f).SetLoops(3, LoopType::Restart);
  Step(1.25f);
  EXPECT_FLOAT_EQ(p.v, 1);
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  Prop p;
  bool completed = false;
  TweenHandle h = Linear(p, 1, 0.1f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
  for (int i = 0; i < 1000; ++i) {
    Step(0.037f);
    ASSERT_GE(p.v, 0.0f);
    ASSERT_LE(p.v, 1.0f);
  }
  EXPECT_FALSE(completed);
  EXPECT_TRUE(h.IsActive());
  EXPECT_EQ(h.Duration(), INFINITY);
  h.Complete();  // ends on the end value of a forward loop
  EXPECT_TRUE(completed);
  EXPECT_FLOAT_EQ(p.v, 1);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, RelativeAndFrom) {
  Prop rel, from, fromRel;
  rel.v = 5;
  from.v = 5;
  fromRel.v = 5;
  Linear(rel, 2, 1.0f).SetRelative();
  Linear(from, 1, 1.0f).From();
  EXPECT_FLOAT_EQ(from.v, 1);  // From jumps to the given value at once
  Linear(fromRel, -4, 1.0f).From(true);
  EXPECT_FLOAT_EQ(fromRel.v, 1);
  Step(0.5f);
  EXPECT_FLOAT_EQ(rel.v, 6);
  EXPECT_FLOAT_EQ(from.v, 3);
  EXPECT_FLOAT_EQ(fromRel.v, 3);
  Step(0.5f);
  EXPECT_FLOAT_EQ(rel.v, 7);
  EXPECT_FLOAT_EQ(from.v, 5);
  EXPECT_FLOAT_EQ(fromRel.v, 5);
}

TEST_F(TweenTest, ScaledTweensStopAtTimeScaleZeroUnscaledOnesRun) {
  Prop scaled, unscaled;
  Linear(scaled, 1, 1.0f);
  Linear(unscaled, 1, 1.0f).SetUpdate(true);
  // Paused game: the loop passes a scaled time of 0 and the real frame time.
  for (int i = 0; i < 5; ++i) TweenManager::Instance().Update(0.0f, 0.1f);
  EXPECT_FLOAT_EQ(scaled.v, 0);
  EXPECT_NEAR(unscaled.v, 0.5f, 1e-5f);
  // Slow motion: each clock drives its own tweens.
  TweenManager::Instance().Update(0.05f, 0.1f);
  EXPECT_NEAR(scaled.v, 0.05f, 1e-5f);
  EXPECT_NEAR(unscaled.v, 0.6f, 1e-5f);
  // Bad frame times count as nothing.
  TweenManager::Instance().Update(NAN, -1.0f);
  EXPECT_NEAR(scaled.v, 0.05f, 1e-5f);
  EXPECT_NEAR(unscaled.v, 0.6f, 1e-5f);
}

TEST_F(TweenTest, KillByTargetAndId) {
  int a = 0, b = 0;
  Prop pa1, pa2, pb, pid;
  std::vector<std::string> events;
  Linear(pa1, 1, 1.0f).SetTarget(&a).OnComplete([&] { events.push_back("a1 complete"); });
  Linear(pa2, 1, 1.0f).SetTarget(&a).OnKill([&] { events.push_back("a2 kill"); });
  Linear(pb, 1, 1.0f).SetTarget(&b);
  Linear(pid, 1, 1.0f).SetId(42);
  Step(0.5f);
  EXPECT_TRUE(TweenManager::Instance().IsTweening(&a));
  EXPECT_EQ(TweenManager::Instance().Kill(&a), 2);
  EXPECT_FALSE(TweenManager::Instance().IsTweening(&a));
  EXPECT_EQ(events, (std::vector<std::string>{"a2 kill"}));
  EXPECT_EQ(TweenManager::Instance().Kill(&a), 0);
  EXPECT_EQ(TweenManager::Instance().KillById(42, true), 1);
  EXPECT_FLOAT_EQ(pid.v, 1);  // completed: jumped to the end
  Step(0.25f);
  EXPECT_FLOAT_EQ(pa1.v, 0.5f);
  EXPECT_FLOAT_EQ(pa2.v, 0.5f);
  EXPECT_FLOAT_EQ(pb.v, 0.75f);
  EXPECT_EQ(Active(), 1);
  EXPECT_EQ(TweenManager::Instance().Kill(&b, true), 1);
  EXPECT_FLOAT_EQ(pb.v, 1);
}

TEST_F(TweenTest, PauseAndPlay) {
  Prop p;
  TweenHandle h = Linear(p, 1, 1.0f);
  Step(0.25f);
  h.Pause();
  EXPECT_FALSE(h.IsPlaying());
  Step(0.25f, 4);
  EXPECT_FLOAT_EQ(p.v, 0.25f);
  h.Play();
  Step(0.25f);
  EXPECT_FLOAT_EQ(p.v, 0.5f);
}

// Reserving records up front: that many tweens at once take no new record, the reserved ones
// work like any other, and asking for fewer than the pool holds changes nothing.
TEST_F(TweenTest, ReservedRecordsServeTweensWithoutGrowingThePool) {
  TweenManager& m = TweenManager::Instance();
  const int target = m.PoolSize() + 40;
  m.Reserve(target);
  EXPECT_EQ(m.PoolSize(), target);
  std::vector<Prop> props(40);
  std::vector<TweenHandle> handles;
  for (Prop& p : props) handles.push_back(Linear(p, 1, 1.0f));
  EXPECT_EQ(m.PoolSize(), target);
  Step(0.5f);
  for (const Prop& p : props) EXPECT_FLOAT_EQ(p.v, 0.5f);
  handles[3].Kill();
  Step(0.5f);
  EXPECT_FLOAT_EQ(props[3].v, 0.5f) << "killed halfway";
  EXPECT_FLOAT_EQ(props[4].v, 1.0f);
  m.Reserve(target - 10);
  EXPECT_EQ(m.PoolSize(), target);
}

// Ended tweens may stay listed until enough of them pile up; a record reused meanwhile must
// still move once per frame, in creation order, and count once.
TEST_F(TweenTest, RecordReusedWhileItsEndedEntryIsListedMovesOncePerFrame) {
  std::vector<Prop> props(12);
  std::vector<int> order;
  std::vector<TweenHandle> handles;
  for (int i = 0; i < 12; ++i)
    handles.push_back(Linear(props[i], 1, 1.0f).OnUpdate([&order, i] { order.push_back(i); }));
  Step(0.1f);
  handles[2].Kill();  // its record goes back to the pool, its entry may linger
  Prop late;
  int lateUpdates = 0;
  Linear(late, 1, 1.0f).OnUpdate([&] {
    ++lateUpdates;
    order.push_back(99);
  });
  EXPECT_EQ(Active(), 12);
  order.clear();
  Step(0.25f);
  EXPECT_EQ(lateUpdates, 1);
  EXPECT_FLOAT_EQ(late.v, 0.25f);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 99}));
  EXPECT_FLOAT_EQ(props[2].v, 0.1f) << "killed";
  EXPECT_EQ(TweenManager::Instance().KillAll(), 12);
  EXPECT_EQ(Active(), 0);
}

TEST_F(TweenTest, StaleHandlesAreHarmless) {
  Prop p, q;
  TweenHandle old = Linear(p, 1, 0.1f);
  Step(0.2f);
  EXPECT_FALSE(old.IsActive());
  // The next tween reuses the pooled record; the old handle must not reach it.
  int before = TweenManager::Instance().PoolSize();
  TweenHandle fresh = Linear(q, 1, 1.0f);
  EXPECT_EQ(TweenManager::Instance().PoolSize(), before);
  old.Kill();
  old.Pause().SetLoops(5).SetEase(Ease::InBack).OnComplete([] { FAIL() << "stale callback ran"; });
  old.Complete();
  EXPECT_TRUE(fresh.IsActive());
  Step(0.5f);
  EXPECT_FLOAT_EQ(q.v, 0.5f);
  TweenHandle none;
  none.Kill();
  EXPECT_FALSE(none.IsActive());
}

TEST_F(TweenTest, CallbacksMayCreateAndKillTweensDuringUpdate) {
  Prop a, b, c, follow;
  TweenHandle hb, hc;
  int bKills = 0;
  // a completes first and kills b (updated later in the same frame) and starts a follow-up.
  Linear(a, 1, 0.5f).OnComplete([&] {
    hb.Kill();
    Linear(follow, 1, 1.0f);
  });
  hb = Linear(b, 1, 1.0f).OnKill([&] { ++bKills; });
  // c kills itself from its own update, then tries to complete itself.
  hc = Linear(c, 1, 1.0f).OnUpdate([&] {
    if (c.v >= 0.5f) {
      hc.Kill();
      hc.Complete();
    }
  });
  Step(0.25f);
  Step(0.25f);
  EXPECT_FLOAT_EQ(a.v, 1);
  EXPECT_FLOAT_EQ(b.v, 0.25f);  // killed before its turn this frame
  EXPECT_EQ(bKills, 1);
  EXPECT_FLOAT_EQ(c.v, 0.5f);
  EXPECT_FALSE(hc.IsActive());
  EXPECT_FLOAT_EQ(follow.v, 0);  // created mid-frame: first moves next frame
  EXPECT_EQ(Active(), 1);
  Step(0.25f);
  EXPECT_FLOAT_EQ(follow.v, 0.25f);
  EXPECT_FLOAT_EQ(b.v, 0.25f);
}

TEST_F(TweenTest, CompletionCallbackMayRestartItsOwnProperty) {
  Prop p;
  int rounds = 0;
  std::function<void()> again = [&] {
    if (++rounds < 3) Linear(p, p.v + 1, 0.5f).OnComplete(again);
  };
  Linear(p, 1, 0.5f).OnComplete(again);
  Step(0.5f, 6);
  EXPECT_EQ(rounds, 3);
  EXPECT_FLOAT_EQ(p.v, 3);
  EXPECT_EQ(Active(), 0);
}

TEST_F(TweenTest, KillAllFromACallbackAndCompleteAll) {
  Prop a, b, c;
  Linear(a, 1, 0.25f).OnComplete([] { TweenManager::Instance().KillAll(); });
  Linear(b, 1, 1.0f);
  Step(0.25f);
  EXPECT_EQ(Active(), 0);
  EXPECT_FLOAT_EQ(b.v, 0);

  int completes = 0;
  Linear(c, 5, 1.0f).OnComplete([&] {
    ++completes;
    Linear(a, 9, 1.0f);  // created by a completion during KillAll: left alone
  });
  EXPECT_EQ(TweenManager::Instance().KillAll(true), 1);
  EXPECT_FLOAT_EQ(c.v, 5);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(Active(), 1);
}

// A bullet: physics writes x every frame while a tween owns only y.
TEST_F(TweenTest, SingleAxisTweenLeavesTheOtherAxisToItsOwner) {
  Vec2 pos{0, 1};
  auto get = [&] { return pos; };
  auto set = [&](Vec2 v) { pos = v; };
  Tweens::ToAxis(get, set, Axis::Y, 3.0f, 1.0f).SetEase(Ease::Linear);
  Tweens::ToAxis(get, set, Axis::X, 100.0f, 0.0f).SetDelay(10.0f);  // pending x tween: must not interfere
  for (int frame = 1; frame <= 4; ++frame) {
    pos.x += 2.0f;  // physics step
    Step(0.25f);
    EXPECT_FLOAT_EQ(pos.x, 2.0f * frame);
    EXPECT_FLOAT_EQ(pos.y, 1.0f + 0.5f * frame);
  }
}

TEST_F(TweenTest, JumpArcPeaksAtItsHeight) {
  Vec2 pos{1, 0};
  Tweens::Jump([&] { return pos; }, [&](Vec2 v) { pos = v; }, Vec2{5, 2}, 3.0f, 1, 1.0f)
      .SetEase(Ease::Linear);
  float peakY = -1, peakX = 0;
  for (int i = 0; i < 100; ++i) {
    Step(0.01f);
    if (pos.y > peakY) {
      peakY = pos.y;
      peakX = pos.x;
    }
  }
  Step(0.01f);  // float frame times can leave the last step a hair short
  // Ground line from y 0 to 2 plus a hop of 3: highest where 2t + 12t(1 - t) peaks, t = 7/12.
  float t = 7.0f / 12.0f;
  EXPECT_NEAR(peakY, 2 * t + 12 * t * (1 - t), 1e-3f);
  EXPECT_NEAR(peakX, 1 + 4 * t, 0.05f);
  EXPECT_EQ(pos, (Vec2{5, 2}));
}

TEST_F(TweenTest, MultipleJumpsTouchDownBetweenHops) {
  Vec2 pos{0, 0};
  Tweens::Jump([&] { return pos; }, [&](Vec2 v) { pos = v; }, Vec2{4, 0}, 1.0f, 2, 1.0f)
      .SetEase(Ease::Linear);
  Step(0.25f);
  EXPECT_FLOAT_EQ(pos.x, 1);
  EXPECT_FLOAT_EQ(pos.y, 1);  // top of the first hop
  Step(0.25f);
  EXPECT_FLOAT_EQ(pos.x, 2);
  EXPECT_NEAR(pos.y, 0, 1e-6f);  // landed
  Step(0.125f);
  EXPECT_FLOAT_EQ(pos.y, 0.75f);
}

TEST_F(TweenTest, PathTweenStartsFromTheCurrentPointAtConstantSpeed) {
  Vec2 pos{0, 0};
  const Vec2 points[] = {{2, 0}, {2, 2}};
  bool done = false;
  Tweens::Path([&] { return pos; }, [&](Vec2 v) { pos = v; }, points, 2.0f)
      .SetEase(Ease::Linear)
      .OnComplete([&] { done = true; });
  Step(0.5f);
  EXPECT_NEAR(pos.x, 1, 1e-5f);
  EXPECT_NEAR(pos.y, 0, 1e-5f);
  Step(1.0f);
  EXPECT_NEAR(pos.x, 2, 1e-5f);
  EXPECT_NEAR(pos.y, 1, 1e-5f);
  Step(0.5f);
  EXPECT_EQ(pos, (Vec2{2, 2}));
  EXPECT_TRUE(done);
}

TEST_F(TweenTest, FloatAndDelayedCall) {
  std::vector<float> seen;
  Tweens::Float(10, 20, 1.0f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
  int calls = 0;
  Tweens::DelayedCall(0.5f, [&] { ++calls; });
  Tweens::DelayedCall(
      0.5f, [&] { ++calls; }, true);
  Step(0.25f);
  EXPECT_EQ(calls, 0);
  TweenManager::Instance().Update(0.0f, 0.25f);  // only the unscaled call is due
  EXPECT_EQ(calls, 1);
  Step(0.5f);
  EXPECT_EQ(calls, 2);
  // The frame with a stopped scaled clock wrote nothing.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FLOAT_EQ(seen[0], 12.5f);
  EXPECT_FLOAT_EQ(seen[1], 17.5f);
}

TEST_F(TweenTest, NonFiniteInputsAreTamed) {
  Prop p;
  p.v = 4;
  Linear(p, NAN, 1.0f);
  Prop q;
  Linear(q, 1, NAN).SetDelay(INFINITY);
  Step(0.5f);
  EXPECT_FLOAT_EQ(p.v, 4);
  EXPECT_FLOAT_EQ(q.v, 1);
}

}  // namespace
}  // namespace engine::tween
