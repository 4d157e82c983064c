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

// A timeline eased out and back within one loop: steps that reached their end must follow the
// time back, and callbacks passed fire again when crossed again.
TEST_F(SequenceTest, AnEaseThatTurnsBackRewindsEndedStepsAndRecrossesCallbacks) {
  Prop a, b;
  int crossings = 0;
  // Over the 3 s loop the timeline runs to its end by 1 s, back to 0.5 s by 2 s, then to the end.
  auto curve = [](float t) {
    if (t < 1.0f / 3) return 3 * t;
    if (t < 2.0f / 3) return 11.0f / 6 - 2.5f * t;
    return 2.5f * t - 1.5f;
  };
  Tweens::NewSequence()
      .Append(Linear(a, 1, 1.0f))
      .AppendCallback([&] { ++crossings; })
      .Append(Linear(b, 1, 2.0f))
      .SetEase(curve);
  struct Frame {
    float dt, a, b;
    int crossings;
  };
  const Frame frames[] = {
      {0.6f, 1, 0.4f, 1},     // 1.8 s of the timeline: a ended, the callback passed, b part-way
      {0.4f, 1, 1, 1},        // 3 s: b ended too
      {0.9f, 0.75f, 0, 2},    // back to 0.75 s: the callback crossed again, b at its start
      {0.05f, 0.625f, 0, 2},  // still going back
      {0.45f, 1, 0.25f, 3},   // forward to 1.5 s
      {0.7f, 1, 1, 3},        // the end
  };
  for (const Frame& f : frames) {
    Step(f.dt);
    EXPECT_NEAR(a.v, f.a, 1e-4f);
    EXPECT_NEAR(b.v, f.b, 1e-4f);
    EXPECT_EQ(crossings, f.crossings);
  }
  EXPECT_EQ(Active(), 0);
}

// One frame that jumps over whole steps still ends each of them, in order, with their callbacks.
TEST_F(SequenceTest, AFrameThatJumpsOverStepsEndsEachInOrder) {
  Prop a, b, c;
  std::vector<std::string> log;
  Sequence s = Tweens::NewSequence()
                   .Append(Linear(a, 1, 1.0f).OnComplete([&] { log.push_back("a"); }))
                   .Append(Linear(b, 2, 1.0f).OnStart([&] { log.push_back("b start"); }).OnComplete([&] {
                     log.push_back("b");
                   }))
                   .AppendCallback([&] { log.push_back("at 2"); })
                   .Append(Linear(c, 4, 2.0f).OnStart([&] { log.push_back("c start"); }));
  Step(0.5f);
  Step(2.5f);  // to 3 s
  EXPECT_FLOAT_EQ(a.v, 1);
  EXPECT_FLOAT_EQ(b.v, 2);
  EXPECT_FLOAT_EQ(c.v, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b start", "b", "at 2", "c start"}));
  EXPECT_EQ(a.writes, 2);
  EXPECT_EQ(b.writes, 1);  // read its start and ended in that one frame
  Step(0.5f);
  EXPECT_FLOAT_EQ(c.v, 3);
  EXPECT_EQ(a.writes, 2);  // ended steps are not written again
  EXPECT_EQ(b.writes, 1);
  s.Complete();
  EXPECT_FLOAT_EQ(c.v, 4);
}

// Pooled records come back as new sequences: one that reuses the record of a sequence killed
// part-way must play from its own start.
TEST_F(SequenceTest, AReusedRecordPlaysItsNewSequenceFromTheStart) {
  uint32_t first = 0;
  bool reused = false;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    Prop a, b;
    int begins = 0;
    Sequence s = Tweens::NewSequence()
                     .AppendCallback([&] { ++begins; })
                     .Append(Linear(a, 1, 1.0f))
                     .Append(Linear(b, 1, 1.0f));
    if (round == 0) {
      first = s.ref().index;
    } else {
      reused = reused || s.ref().index == first;
    }
    Step(0.25f);
    EXPECT_EQ(begins, 1);
    EXPECT_FLOAT_EQ(a.v, 0.25f);
    EXPECT_EQ(b.writes, 0);
    Step(1.0f);  // a ended, b part-way
    EXPECT_FLOAT_EQ(a.v, 1);
    EXPECT_FLOAT_EQ(b.v, 0.25f);
    s.Kill();
  }
  EXPECT_TRUE(reused);
}

// A restart loop replays steps that had ended, and steps not reached in a loop stay at their start.
TEST_F(SequenceTest, LoopsReplayEndedStepsEachTime) {
  Prop a, b;
  int aStarts = 0;
  Tweens::NewSequence()
      .Append(Linear(a, 1, 1.0f).OnStart([&] { ++aStarts; }))
      .Append(Linear(b, 1, 1.0f))
      .SetLoops(3);
  const float expected[][2] = {{0.75f, 0}, {1, 0.5f}, {0.25f, 0}, {1, 0},
                               {1, 0.75f}, {0.5f, 0}, {1, 0.25f}, {1, 1}};
  for (const auto& e : expected) {
    Step(0.75f);
    EXPECT_FLOAT_EQ(a.v, e[0]);
    EXPECT_FLOAT_EQ(b.v, e[1]);
  }
  EXPECT_EQ(aStarts, 1);
  EXPECT_EQ(Active(), 0);
}

// A callback that logs when called and when its capture is released (moved-from copies stay quiet).
struct LoggedCallback {
  std::vector<std::string>* fired;
  std::vector<std::string>* released;
  const char* name;
  bool live = true;
  LoggedCallback(std::vector<std::string>* f, std::vector<std::string>* r, const char* n)
      : fired(f), released(r), name(n) {}
  LoggedCallback(LoggedCallback&& o) noexcept : fired(o.fired), released(o.released), name(o.name) {
    o.live = false;
  }
  LoggedCallback& operator=(LoggedCallback&&) = delete;
  ~LoggedCallback() {
    if (live) released->push_back(name);
  }
  void operator()() { fired->push_back(name); }
};

// Callbacks inserted out of time order each fire at their own time, in time order, and their
// captures are released in that order when the sequence ends, round after round on reused records.
TEST_F(SequenceTest, CallbacksInsertedOutOfOrderFireByTimeAndAreReleasedWithTheirRecord) {
  const std::vector<std::string> byTime{"at 0.5", "at 1", "at 1.5", "at 2"};
  uint32_t first = 0;
  bool reused = false;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::string> fired, released;
    Prop p;
    Sequence s = Tweens::NewSequence().Append(Linear(p, 1, 2.0f));
    if (round % 2 == 0) {
      s.InsertCallback(1.5f, LoggedCallback(&fired, &released, "at 1.5"))
          .InsertCallback(0.5f, LoggedCallback(&fired, &released, "at 0.5"))
          .AppendCallback(LoggedCallback(&fired, &released, "at 2"))
          .InsertCallback(1.0f, LoggedCallback(&fired, &released, "at 1"));
    } else {
      s.AppendCallback(LoggedCallback(&fired, &released, "at 2"))
          .InsertCallback(1.0f, LoggedCallback(&fired, &released, "at 1"))
          .InsertCallback(1.5f, LoggedCallback(&fired, &released, "at 1.5"))
          .InsertCallback(0.5f, LoggedCallback(&fired, &released, "at 0.5"));
    }
    if (round == 0) {
      first = s.ref().index;
    } else {
      reused = reused || s.ref().index == first;
    }
    Step(0.75f);
    EXPECT_EQ(fired, (std::vector<std::string>{"at 0.5"}));
    Step(0.5f);
    EXPECT_EQ(fired, (std::vector<std::string>{"at 0.5", "at 1"}));
    EXPECT_TRUE(released.empty());
    Step(1.0f);  // past the end: the rest fire, the sequence ends and its record is recycled
    EXPECT_EQ(fired, byTime);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(released, byTime);
    EXPECT_FLOAT_EQ(p.v, 1);
  }
  EXPECT_TRUE(reused);
}

}  // namespace
}  // namespace engine::tween
