#include <gtest/gtest.h>

#include "RuntimeFixture.h"
#include "engine/runtime/CoroutineScheduler.h"

namespace engine::runtime::testing {
namespace {

struct Host : Component {
  std::vector<std::string> log;
  bool flag = false;

  Routine Seconds(float s) {
    log.push_back("begin");
    co_await WaitForSeconds{s};
    log.push_back("after " + std::to_string(static_cast<int>(s * 10)));
  }
  Routine Realtime(float s) {
    co_await WaitForSecondsRealtime{s};
    log.push_back("realtime");
  }
  Routine Frames() {
    for (int i = 0; i < 3; ++i) {
      log.push_back("frame " + std::to_string(i));
      co_await NextFrame{};
    }
    log.push_back("frames done");
  }
  Routine Until() {
    co_await WaitUntil{[this] { return flag; }};
    log.push_back("until");
  }
  Routine Inner() {
    log.push_back("inner start");
    co_await NextFrame{};
    log.push_back("inner end");
  }
  Routine Outer() {
    log.push_back("outer start");
    co_await Inner();
    log.push_back("outer after inner");
    co_await Inner();
    log.push_back("outer end");
  }
  Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }
  Routine Tagged(std::string tag, int frames) {
    for (int i = 0; i < frames; ++i) {
      log.push_back(tag);
      co_await NextFrame{};
    }
  }
  Routine EndOfFrames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await WaitForEndOfFrame{};
      log.push_back("end of frame");
    }
  }
  Routine FixedSteps(int n) {
    for (int i = 0; i < n; ++i) {
      co_await WaitForFixedUpdate{};
      log.push_back("fixed");
    }
  }
  Routine Timed(std::string tag, float s) {
    co_await WaitForSeconds{s};
    log.push_back(tag);
  }
  Routine TimedThenStop(std::string tag, float s, CoroutineId* victim) {
    co_await WaitForSeconds{s};
    log.push_back(tag);
    StopCoroutine(*victim);
  }
  // Starts a zero wait from Update, before that frame's coroutine pass.
  bool startInUpdate = false;
  void Update() override {
    if (!startInUpdate) return;
    startInUpdate = false;
    StartCoroutine(Timed("from update", 0));
  }
  Routine StopsItself() {
    log.push_back("a");
    StopAllCoroutines();
    log.push_back("b");  // runs on: a routine stops at its next wait
    co_await NextFrame{};
    log.push_back("never");
  }
};

class CoroutineFixture : public RuntimeFixture {
 protected:
  Host* host = nullptr;
  void SetUp() override {
    RuntimeFixture::SetUp();
    host = GameObject::Create("host")->AddComponent<Host>();
  }
  static void StepFor(float seconds, float dt = 0.1f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) Step(dt);
  }
};

using Lines = std::vector<std::string>;

TEST_F(CoroutineFixture, RunsAtOnceUntilFirstWaitThenResumesAfterScaledSeconds) {
  Step(0.1f);
  host->StartCoroutine(host->Seconds(0.5f));
  EXPECT_EQ(host->log, (Lines{"begin"}));
  StepFor(0.4f);
  EXPECT_EQ(host->log.size(), 1u);
  StepFor(0.1f);
  EXPECT_EQ(host->log, (Lines{"begin", "after 5"}));
  EXPECT_EQ(CoroutineScheduler::Instance().ActiveCount(), 0);
}

TEST_F(CoroutineFixture, ScaledWaitsStopAtTimeScaleZeroRealtimeWaitsDoNot) {
  Step(0.1f);
  host->StartCoroutine(host->Seconds(0.3f));
  host->StartCoroutine(host->Realtime(0.3f));
  Time::SetTimeScale(0);
  StepFor(1.0f);
  EXPECT_EQ(host->log, (Lines{"begin", "realtime"}));
  Time::SetTimeScale(1);
  StepFor(0.3f);
  EXPECT_EQ(host->log, (Lines{"begin", "realtime", "after 3"}));
}

TEST_F(CoroutineFixture, NextFrameResumesOncePerFrame) {
  Step();
  host->StartCoroutine(host->Frames());
  EXPECT_EQ(host->log, (Lines{"frame 0"}));
  Step();
  EXPECT_EQ(host->log, (Lines{"frame 0", "frame 1"}));
  Step();
  Step();
  EXPECT_EQ(host->log.back(), "frames done");
}

TEST_F(CoroutineFixture, WaitUntilChecksEachFrame) {
  Step();
  host->StartCoroutine(host->Until());
  Step();
  Step();
  EXPECT_TRUE(host->log.empty());
  host->flag = true;
  Step();
  EXPECT_EQ(host->log, (Lines{"until"}));
}

TEST_F(CoroutineFixture, NestedRoutinesResumeTheirCallerWhenDone) {
  Step();
  host->StartCoroutine(host->Outer());
  EXPECT_EQ(host->log, (Lines{"outer start", "inner start"}));
  Step();
  EXPECT_EQ(host->log,
            (Lines{"outer start", "inner start", "inner end", "outer after inner", "inner start"}));
  Step();
  EXPECT_EQ(host->log.back(), "outer end");
  EXPECT_EQ(CoroutineScheduler::Instance().ActiveCount(), 0);
}

TEST_F(CoroutineFixture, StopOneStopAllAndDeactivationEndRoutines) {
  Step();
  CoroutineId a = host->StartCoroutine(host->Frames());
  host->StartCoroutine(host->Outer());
  EXPECT_TRUE(CoroutineScheduler::Instance().IsRunning(a));
  host->StopCoroutine(a);
  EXPECT_FALSE(CoroutineScheduler::Instance().IsRunning(a));
  EXPECT_EQ(CoroutineScheduler::Instance().ActiveCount(), 1);
  host->StopCoroutine(a);  // stale id is harmless
  host->gameObject().SetActive(false);
  EXPECT_EQ(CoroutineScheduler::Instance().ActiveCount(), 0);
  host->log.clear();
  Step();
  EXPECT_TRUE(host->log.empty());
  // An inactive object refuses new routines.
  EXPECT_FALSE(host->StartCoroutine(host->Frames()).valid());
}

// Routines of several owners interleaved in the table: stopping one owner's ends exactly its
// own, whether they ended on their own before or not, and the others run on.
TEST_F(CoroutineFixture, StopAllEndsOnlyTheOwnersRoutinesAmongOthers) {
  Host* other = GameObject::Create("other")->AddComponent<Host>();
  Step();
  host->StartCoroutine(host->Tagged("h1", 1));  // ends on its own after one frame
  other->StartCoroutine(other->Tagged("o1", 10));
  host->StartCoroutine(host->Tagged("h2", 10));
  other->StartCoroutine(other->Tagged("o2", 10));
  host->StartCoroutine(host->Tagged("h3", 10));
  Step();
  EXPECT_EQ(CoroutineScheduler::Instance().ActiveCount(), 4);
  host->StopAllCoroutines();
  EXPECT_EQ(CoroutineScheduler::Instance().ActiveCount(), 2);
  host->log.clear();
  other->log.clear();
  Step();
  EXPECT_TRUE(host->log.empty());
  EXPECT_EQ(other->log, (Lines{"o1", "o2"}));
  // The stopped owner starts afresh and stops afresh; the other is untouched both times.
  host->StartCoroutine(host->Tagged("h4", 10));
  other->StartCoroutine(other->Tagged("o3", 10));
  host->StopAllCoroutines();
  EXPECT_EQ(CoroutineScheduler::Instance().ActiveCount(), 3);
  other->StopAllCoroutines();
  EXPECT_EQ(CoroutineScheduler::Instance().ActiveCount(), 0);
}

// End-of-frame and fixed-step waits resume in their phases, also after a waiter of the same kind
// was stopped and no other waited for a while.
TEST_F(CoroutineFixture, EndOfFrameAndFixedWaitsResumeAfterStoppedWaiters) {
  Step();
  CoroutineId a = host->StartCoroutine(host->EndOfFrames(5));
  CoroutineId b = host->StartCoroutine(host->FixedSteps(5));
  Step();
  EXPECT_EQ(host->log, (Lines{"fixed", "end of frame"}));
  host->StopCoroutine(a);
  host->StopCoroutine(b);
  Step();
  Step();
  host->log.clear();
  host->StartCoroutine(host->EndOfFrames(2));
  host->StartCoroutine(host->FixedSteps(2));
  Step();
  Step();
  EXPECT_EQ(host->log, (Lines{"fixed", "end of frame", "fixed", "end of frame"}));
}

// The scheduler forgets every routine on a reset; owners from before still start, stop and end
// theirs normally.
TEST_F(CoroutineFixture, OwnersKeepWorkingAfterASchedulerReset) {
  Step();
  host->StartCoroutine(host->Tagged("before", 10));
  host->StartCoroutine(host->Tagged("before", 10));
  CoroutineScheduler::Instance().Reset();
  EXPECT_EQ(CoroutineScheduler::Instance().ActiveCount(), 0);
  host->StopAllCoroutines();  // nothing of its own is left
  host->log.clear();
  host->StartCoroutine(host->Tagged("after", 10));
  host->StartCoroutine(host->Tagged("after", 10));
  Step();
  EXPECT_EQ(host->log, (Lines{"after", "after", "after", "after"}));
  host->StopAllCoroutines();
  EXPECT_EQ(CoroutineScheduler::Instance().ActiveCount(), 0);
  host->StartCoroutine(host->Tagged("again", 1));
  EXPECT_EQ(CoroutineScheduler::Instance().ActiveCount(), 1);
}

// Timed waits that end in the same frame resume in slot order, whatever order they end in, among
// frame waits; a stopped wait never resumes, also when its slot is reused at once.
TEST_F(CoroutineFixture, TimedWaitsResumeInSlotOrderAmongFrameWaits) {
  Step(0.1f);
  CoroutineId a = host->StartCoroutine(host->Timed("a", 0.3f));  // slot 0
  host->StartCoroutine(host->Tagged("f", 3));                    // slot 1
  host->StartCoroutine(host->Timed("b", 0.1f));                  // slot 2, ends at 0.2
  host->StartCoroutine(host->Timed("c", 0.2f));                  // slot 3, ends at 0.3
  host->StopCoroutine(a);
  host->StartCoroutine(host->Timed("d", 0.4f));  // reuses slot 0, ends at 0.5
  host->log.clear();
  Step(0.15f);
  EXPECT_EQ(host->log, (Lines{"f", "b"}));
  Step(0.3f);
  EXPECT_EQ(host->log, (Lines{"f", "b", "d", "f", "c"}));
  Step(0.1f);
  EXPECT_EQ(CoroutineScheduler::Instance().ActiveCount(), 0);
}

// A routine resumed by the pass stops a later one that is due in the same pass: it does not run.
TEST_F(CoroutineFixture, TimedWaitStoppedEarlierInThePassDoesNotResume) {
  Step(0.1f);
  CoroutineId victim{};
  host->StartCoroutine(host->TimedThenStop("stopper", 0.1f, &victim));  // ends last, runs first
  victim = host->StartCoroutine(host->Timed("victim", 0.05f));
  host->StartCoroutine(host->Timed("last", 0.01f));
  Step(0.2f);
  EXPECT_EQ(host->log, (Lines{"stopper", "last"}));
  EXPECT_EQ(CoroutineScheduler::Instance().ActiveCount(), 0);
}

// A wait that has already ended when its frame's pass runs, but began in that frame, resumes
// in the next frame.
TEST_F(CoroutineFixture, TimedWaitBegunThisFrameResumesNextFrame) {
  Step();
  host->startInUpdate = true;
  Step();
  EXPECT_TRUE(host->log.empty());
  EXPECT_EQ(CoroutineScheduler::Instance().ActiveCount(), 1);
  Step();
  EXPECT_EQ(host->log, (Lines{"from update"}));
  EXPECT_EQ(CoroutineScheduler::Instance().ActiveCount(), 0);
}

TEST_F(CoroutineFixture, DisablingTheComponentKeepsRoutinesRunning) {
  Step();
  host->StartCoroutine(host->Frames());
  host->SetEnabled(false);
  Step();
  EXPECT_EQ(host->log, (Lines{"frame 0", "frame 1"}));
}

TEST_F(CoroutineFixture, SelfStopEndsAtNextWait) {
  Step();
  host->StartCoroutine(host->StopsItself());
  Step();
  EXPECT_EQ(host->log, (Lines{"a", "b"}));
  EXPECT_EQ(CoroutineScheduler::Instance().ActiveCount(), 0);
}

TEST_F(CoroutineFixture, ExceptionEndsOnlyThatRoutine) {
  Step();
  host->StartCoroutine(host->Throws());
  host->StartCoroutine(host->Frames());
  Step();
  Step();
  EXPECT_EQ(CoroutineScheduler::Instance().ActiveCount(), 1);
  EXPECT_EQ(host->log, (Lines{"frame 0", "frame 1", "frame 2"}));
}

TEST_F(CoroutineFixture, DestroyedOwnerEndsRoutines) {
  Step();
  host->StartCoroutine(host->Frames());
  GameObject::Destroy(&host->gameObject());
  Step();
  EXPECT_EQ(CoroutineScheduler::Instance().ActiveCount(), 0);
}

TEST_F(CoroutineFixture, FramesAreRecycledAfterWarmUp) {
  Step();
  for (int i = 0; i < 4; ++i) {
    host->StartCoroutine(host->Frames());
    Step();
    Step();
    Step();
  }
  std::size_t warm = FramePool::heapBlocks();
  for (int i = 0; i < 50; ++i) {
    host->StartCoroutine(host->Frames());
    Step();
    Step();
    Step();
  }
  EXPECT_EQ(FramePool::heapBlocks(), warm);
}

}  // namespace
}  // namespace engine::runtime::testing
