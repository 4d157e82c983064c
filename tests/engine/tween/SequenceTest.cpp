#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/tween/TweenFixture.h"

namespace engine::tween {
namespace {

using SequenceTest = TweenFixture;

TEST_F(SequenceTest, AppendPlaysInTurnAndLaterTweensReadTheirStartWhenReached) {
  Prop p;
  Sequence s = Tweens::NewSequence().Append(Linear(p, 2, 1.0f)).Append(Linear(p, 10, 1.0f));
  EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
  EXPECT_EQ(Active(), 1);  // the sequence counts once
  Step(0.5f);
  EXPECT_FLOAT_EQ(p.v, 1);
  Step(1.0f);  // first ends at 2; the second starts there, not at 0
  EXPECT_FLOAT_EQ(p.v, 6);
  Step(0.5f);
  EXPECT_FLOAT_EQ(p.v, 10);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(Active(), 0);
}

TEST_F(SequenceTest, JoinInsertAndChildDelays) {
  Prop a, b, c, d;
  Sequence s = Tweens::NewSequence()
                   .Append(Linear(a, 1, 1.0f))
                   .Join(Linear(b, 1, 2.0f))                          // with a, from 0
                   .Append(Linear(c, 1, 1.0f))                        // after b: at 2
                   .Insert(0.5f, Linear(d, 1, 1.0f).SetDelay(0.5f));  // at 0.5 + 0.5
  EXPECT_FLOAT_EQ(s.Duration(), 3.0f);
  Step(0.5f);
  EXPECT_FLOAT_EQ(a.v, 0.5f);
  EXPECT_FLOAT_EQ(b.v, 0.25f);
  EXPECT_EQ(d.writes, 0);
  Step(1.0f);  // 1.5
  EXPECT_FLOAT_EQ(a.v, 1);
  EXPECT_FLOAT_EQ(b.v, 0.75f);
  EXPECT_FLOAT_EQ(d.v, 0.5f);
  EXPECT_EQ(c.writes, 0);
  Step(1.0f);  // 2.5
  EXPECT_FLOAT_EQ(b.v, 1);
  EXPECT_FLOAT_EQ(d.v, 1);
  EXPECT_FLOAT_EQ(c.v, 0.5f);
}

TEST_F(SequenceTest, IntervalsAndCallbacksFireOnceInOrder) {
  std::vector<std::string> log;
  Prop p;
  Sequence s = Tweens::NewSequence()
                   .AppendCallback([&] { log.push_back("begin"); })
                   .AppendInterval(1.0f)
                   .AppendCallback([&] { log.push_back("after interval"); })
                   .Append(Linear(p, 1, 1.0f).OnStart([&] { log.push_back("tween start"); }))
                   .InsertCallback(1.5f, [&] { log.push_back("mid tween"); })
                   .AppendCallback([&] { log.push_back("end"); })
                   .OnComplete([&] { log.push_back("complete"); });
  EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
  Step(0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
  Step(0.5f);  // exactly at 1
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "after interval", "tween start"}));
  Step(0.75f);
  Step(0.75f);
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "after interval", "tween start", "mid tween", "end",
                                           "complete"}));
  EXPECT_FLOAT_EQ(p.v, 1);
}

TEST_F(SequenceTest, OneEaseOverTheWholeTimeline) {
  Prop a, b;
  Tweens::NewSequence().Append(Linear(a, 1, 1.0f)).Append(Linear(b, 1, 1.0f)).SetEase(Ease::InQuad);
  Step(1.0f);  // half of the timeline: eased to a quarter, inside the first tween
  EXPECT_FLOAT_EQ(a.v, 0.5f);
  EXPECT_EQ(b.writes, 0);
  Step(0.5f);  // 0.75 -> 0.5625 of 2 s = 1.125 s
  EXPECT_FLOAT_EQ(a.v, 1);
  EXPECT_FLOAT_EQ(b.v, 0.125f);
}

TEST_F(SequenceTest, RestartLoopsReplayChildrenAndCallbacks) {
  Prop a, b;
  int ticks = 0, completes = 0;
  Tweens::NewSequence()
      .Append(Linear(a, 1, 1.0f))
      .Append(Linear(b, 1, 1.0f))
      .InsertCallback(0.0f, [&] { ++ticks; })
      .SetLoops(3)
      .OnComplete([&] { ++completes; });
  Step(0.5f);
  EXPECT_EQ(ticks, 1);
  Step(2.0f);  // loop 2 at 0.5: b ran to its end, then both went back to the start
  EXPECT_EQ(ticks, 2);
  EXPECT_FLOAT_EQ(a.v, 0.5f);
  EXPECT_FLOAT_EQ(b.v, 0);
  Step(2.0f);
  EXPECT_EQ(ticks, 3);
  Step(2.0f);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(completes, 1);
  EXPECT_FLOAT_EQ(a.v, 1);
  EXPECT_FLOAT_EQ(b.v, 1);
}

TEST_F(SequenceTest, RestartingAfterTweensOfOneValueRestoresTheFirstStart) {
  Prop p;
  Tweens::NewSequence().Append(Linear(p, 2, 1.0f)).Append(Linear(p, 10, 1.0f)).SetLoops(2);
  Step(1.5f);
  EXPECT_FLOAT_EQ(p.v, 6);
  Step(0.5f);  // exactly the start of the second loop
  EXPECT_FLOAT_EQ(p.v, 0);
  Step(1.5f);
  EXPECT_FLOAT_EQ(p.v, 6);
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwards) {
  Prop a, b;
  std::vector<std::string> log;
  Tweens::NewSequence()
      .Append(Linear(a, 1, 1.0f))
      .AppendCallback([&] { log.push_back("middle"); })
      .Append(Linear(b, 1, 1.0f))
      .SetLoops(2, LoopType::Yoyo);
  Step(1.5f);
  EXPECT_FLOAT_EQ(a.v, 1);
  EXPECT_FLOAT_EQ(b.v, 0.5f);
  Step(1.0f);  // back at 1.5 on the way down
  EXPECT_FLOAT_EQ(b.v, 0.5f);
  EXPECT_FLOAT_EQ(a.v, 1);
  Step(1.0f);  // at 0.5 on the way down
  EXPECT_FLOAT_EQ(b.v, 0);
  EXPECT_FLOAT_EQ(a.v, 0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"middle", "middle"}));
  Step(1.0f);
  EXPECT_FLOAT_EQ(a.v, 0);
  EXPECT_EQ(Active(), 0);
}

TEST_F(SequenceTest, NestedSequencesAndKillingTheParent) {
  Prop a, b, c;
  int kills = 0;
  TweenHandle ha = Linear(a, 1, 1.0f).OnKill([&] { ++kills; });
  Sequence inner = Tweens::NewSequence().Append(ha).Append(Linear(b, 1, 1.0f));
  Sequence outer = Tweens::NewSequence().Append(Linear(c, 1, 1.0f)).Append(inner);
  EXPECT_FLOAT_EQ(outer.Duration(), 3.0f);
  Step(1.5f);
  EXPECT_FLOAT_EQ(c.v, 1);
  EXPECT_FLOAT_EQ(a.v, 0.5f);
  // Nested tweens belong to their sequence.
  ha.Kill();
  inner.Kill();
  Step(0.25f);
  EXPECT_FLOAT_EQ(a.v, 0.75f);
  outer.Kill();
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(ha.IsActive());
  EXPECT_FALSE(inner.IsActive());
  EXPECT_EQ(Active(), 0);
}

TEST_F(SequenceTest, RefusesTweensItCannotOwn) {
  Prop a, b, c;
  TweenHandle started = Linear(a, 1, 1.0f);
  Step(0.1f);
  Sequence first = Tweens::NewSequence();
  TweenHandle owned = Linear(b, 1, 1.0f);
  first.Append(owned).Append(started).Append(first);
  EXPECT_FLOAT_EQ(first.Duration(), 1.0f);
  Sequence second = Tweens::NewSequence().Append(owned).Append(first);
  EXPECT_FLOAT_EQ(second.Duration(), 1.0f);  // owned is first's; first itself could still nest
  Step(0.1f);
  // Once started, nothing more can be added.
  second.Append(Linear(c, 1, 1.0f));
  EXPECT_FLOAT_EQ(second.Duration(), 1.0f);
}

TEST_F(SequenceTest, CompleteJumpsToTheEndFiringWhatItPasses) {
  Prop a, b;
  int calls = 0;
  Sequence s = Tweens::NewSequence()
                   .Append(Linear(a, 1, 1.0f))
                   .AppendCallback([&] { ++calls; })
                   .Append(Linear(b, 5, 1.0f));
  Step(0.25f);
  s.Complete();
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(a.v, 1);
  EXPECT_FLOAT_EQ(b.v, 5);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CallbackMayKillItsOwnSequence) {
  Prop a, b;
  Sequence s;
  s = Tweens::NewSequence()
          .Append(Linear(a, 1, 1.0f))
          .AppendCallback([&] { s.Kill(); })
          .Append(Linear(b, 1, 1.0f));
  Step(1.5f);
  EXPECT_FLOAT_EQ(a.v, 1);
  EXPECT_EQ(b.writes, 0);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(Active(), 0);
}

}  // namespace
}  // namespace engine::tween
