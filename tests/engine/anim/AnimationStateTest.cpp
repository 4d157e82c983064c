#include "engine/anim/AnimationState.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "AnimTestRigs.h"
#include "engine/runtime/Log.h"

namespace engine::anim {
namespace {

using runtime::Vec2;
using testing::kArmRig;
using testing::ReadRig;

constexpr float kEps = 1e-4f;

class AnimationStateTest : public ::testing::Test {
 protected:
  AnimationStateTest() : data(ReadRig(kArmRig)), skeleton(data), state(data) {}

  void Step(float dt) {
    state.Update(dt);
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
  }
  float ArmRotation() { return skeleton.FindBone("arm")->local().rotation; }
  float HipX() { return skeleton.FindBone("hip")->local().x; }

  // Records every notification as "<kind>:<animation>[:<event>@<time>]".
  void Record() {
    state.AddStartListener([this](TrackEntry& e) { log.push_back("start:" + e.animation().name()); });
    state.AddInterruptListener([this](TrackEntry& e) { log.push_back("interrupt:" + e.animation().name()); });
    state.AddEndListener([this](TrackEntry& e) { log.push_back("end:" + e.animation().name()); });
    state.AddCompleteListener([this](TrackEntry& e) { log.push_back("complete:" + e.animation().name()); });
    state.AddEventListener([this](TrackEntry& e, const Event& ev) {
      log.push_back("event:" + e.animation().name() + ":" + ev.name() + "@" +
                    std::to_string(ev.time).substr(0, 4));
    });
  }

  std::shared_ptr<SkeletonData> data;
  Skeleton skeleton;
  AnimationState state;
  std::vector<std::string> log;
};

TEST_F(AnimationStateTest, PoseFollowsKeysRelativeToSetup) {
  state.SetAnimation(0, "raise", false);
  Step(0.5f);
  EXPECT_NEAR(ArmRotation(), 90 + 45, kEps);
  // hand: 1 unit from the arm (0.5, 1) at 135 degrees.
  auto hand = skeleton.FindBone("hand")->worldPosition();
  EXPECT_NEAR(hand.x, 0.5f - std::sqrt(0.5f), kEps);
  EXPECT_NEAR(hand.y, 1 + std::sqrt(0.5f), kEps);
  Step(2.0f);  // past the end: holds the last key
  EXPECT_NEAR(ArmRotation(), 180, kEps);
  EXPECT_TRUE(state.GetCurrent(0)->IsComplete());
}

TEST_F(AnimationStateTest, LoopingWrapsTimeAndScaleMultipliesSetup) {
  TrackEntry* e = state.SetAnimation(0, "walk", true);
  Step(1.25f);
  EXPECT_NEAR(e->AnimationTime(), 0.25f, kEps);
  EXPECT_NEAR(HipX(), 0.5f, kEps);
  EXPECT_NEAR(skeleton.FindBone("hand")->local().scaleX, 1.5f, kEps);
  e->timeScale = 2;
  Step(0.25f);  // 0.5 s of animation
  EXPECT_NEAR(e->AnimationTime(), 0.75f, kEps);
}

TEST_F(AnimationStateTest, UnknownAnimationIsReportedOncePerNameAndChangesNothing) {
  static std::vector<std::string> lines;
  lines.clear();
  runtime::Log::SetEnabled(true);
  runtime::Log::SetSink([](std::string_view, std::string_view line) { lines.emplace_back(line); });
  state.SetAnimation(0, "walk", true);
  EXPECT_EQ(state.SetAnimation(0, "AK/Nope", true), nullptr);
  EXPECT_EQ(state.SetAnimation(0, "AK/Nope", false), nullptr);
  EXPECT_EQ(state.AddAnimation(0, "", false, 0), nullptr);
  runtime::Log::SetSink(nullptr);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("AK/Nope"), std::string::npos);
  EXPECT_EQ(state.GetCurrent(0)->animation().name(), "walk");
}

TEST_F(AnimationStateTest, MixingBlendsLinearlyByMixTime) {
  state.data().defaultMix = 0.4f;
  state.SetAnimation(0, "raise", false);
  Step(1);  // arm at 180
  TrackEntry* shoot = state.SetAnimation(0, "shoot", false);
  EXPECT_FLOAT_EQ(shoot->mixDuration, 0.4f);
  Step(0.1f);  // weight 0.25: from 180 towards -45 the short way round (through 270)
  EXPECT_NEAR(ArmRotation(), 180 + 135 * 0.25f, 1e-3f);
  Step(0.1f);  // weight 0.5
  EXPECT_NEAR(ArmRotation(), 180 + 135 * 0.5f, 1e-3f);
  EXPECT_EQ(shoot->mixingFrom()->animation().name(), "raise");
  Step(0.2f);
  EXPECT_EQ(shoot->mixingFrom(), nullptr);
  EXPECT_NEAR(ArmRotation(), -45, kEps);
}

TEST_F(AnimationStateTest, MixingOutAPropertyTheNewAnimationDoesNotKeyReturnsItToSetup) {
  ASSERT_TRUE(state.data().SetMix("walk", "raise", 1.0f));
  EXPECT_FALSE(state.data().SetMix("walk", "nope", 1.0f));
  state.SetAnimation(0, "walk", true);
  Step(0.5f);  // hip x = 1
  state.SetAnimation(0, "raise", false);
  Step(0.25f);  // walk keeps playing underneath: hip x = 1.5 from walk, weight 0.25 towards setup 0
  EXPECT_NEAR(HipX(), 1.5f * 0.75f, kEps);
  EXPECT_NEAR(ArmRotation(), 90 + 22.5f * 0.25f, kEps);  // raise at 0.25 s, weight 0.25 over setup
}

TEST_F(AnimationStateTest, PerPairMixOverridesDefaultAndZeroMixSwitchesAtOnce) {
  state.data().defaultMix = 0.3f;
  state.data().SetMix("raise", "walk", 0);
  state.SetAnimation(0, "raise", false);
  Step(0.5f);
  TrackEntry* walk = state.SetAnimation(0, "walk", true);
  EXPECT_FLOAT_EQ(walk->mixDuration, 0);
  Step(0.5f);
  EXPECT_NEAR(ArmRotation(), 90, kEps);  // raise gone entirely
  EXPECT_NEAR(HipX(), 1, kEps);
}

TEST_F(AnimationStateTest, TrackOneOverridesOnlyWhatItKeys) {
  state.SetAnimation(0, "walk", true);
  state.SetAnimation(1, "shoot", true);
  Step(0.5f);
  EXPECT_NEAR(HipX(), 1, kEps);           // track 0 still drives the hip
  EXPECT_NEAR(ArmRotation(), -45, kEps);  // track 1 owns the arm
  // A half-weight layer lands half-way between the layers.
  state.GetCurrent(1)->alpha = 0.5f;
  Step(0);
  EXPECT_NEAR(ArmRotation(), 90 + (-135) * 0.5f, kEps);
  state.ClearTrack(1);
  Step(0);
  EXPECT_NEAR(ArmRotation(), 90, kEps);
  EXPECT_EQ(state.GetCurrent(1), nullptr);
}

TEST_F(AnimationStateTest, LowerTrackWritesAgainWhatTheLayerAboveStopsKeying) {
  state.SetAnimation(0, "raise", false);
  state.SetAnimation(1, "shoot", true);
  Step(0.5f);
  EXPECT_NEAR(ArmRotation(), -45, kEps);  // the layer owns the arm
  state.SetAnimation(1, "walk", true);    // keys the hip, not the arm
  Step(0.25f);
  EXPECT_NEAR(ArmRotation(), 90 + 67.5f, kEps);  // raise at 0.75 s shows through again
  EXPECT_NEAR(HipX(), 0.5f, kEps);
  state.GetCurrent(1)->alpha = 0.5f;  // no longer fully over the hip: track 0 (setup) beneath
  Step(0);
  EXPECT_NEAR(HipX(), 0.25f, kEps);
}

TEST_F(AnimationStateTest, EmptyAnimationFadesATrackOutThenClearsIt) {
  state.SetAnimation(0, "walk", true);
  state.SetAnimation(1, "shoot", true);
  Step(0.1f);
  state.SetEmptyAnimation(1, 0.2f);
  Step(0.1f);  // half-way out: arm between -45 and track 0's 90
  EXPECT_NEAR(ArmRotation(), 90 - 135 * 0.5f, 1e-3f);
  Step(0.1f);
  EXPECT_NEAR(ArmRotation(), 90, kEps);
  EXPECT_EQ(state.GetCurrent(1), nullptr);
}

TEST_F(AnimationStateTest, SlotColourAndAttachmentTimelinesAndTheirReset) {
  skeleton.SetSkin("Gun/AK");
  state.SetAnimation(1, "shoot", false);
  Step(0.125f);
  Slot* gun = skeleton.FindSlot("gun");
  EXPECT_NEAR(gun->color().a, 0.75f, kEps);
  EXPECT_EQ(gun->attachment()->type, Attachment::Type::Ellipse);  // "flash"
  Step(0.25f);
  EXPECT_FLOAT_EQ(gun->attachment()->width, 0.8f);  // back to the AK's "gun" at 0.25
  state.ClearTracks();
  Step(0);
  EXPECT_FLOAT_EQ(gun->color().a, 1);  // an animated slot returns to setup once nothing keys it
}

// A still pose (the end of a non-looping animation, or no time passing) is not evaluated again;
// anything that changes what the tracks show, or a pose written from outside, must still land.
struct ArmFigure {
  ArmFigure() : data(ReadRig(kArmRig)), skeleton(data), state(data) {}
  void Step(float dt) {
    state.Update(dt);
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
  }
  float ArmRotation() { return skeleton.FindBone("arm")->local().rotation; }
  float HipX() { return skeleton.FindBone("hip")->local().x; }
  std::shared_ptr<SkeletonData> data;
  Skeleton skeleton;
  AnimationState state;
};

TEST(AnimationStateStillTest, AStillPoseGivesWayToWhatChangesAfterIt) {
  struct Case {
    const char* name;
    void (*change)(ArmFigure&);
    float arm, hipX;
  };
  const Case cases[] = {
      {"new animation on the track", [](ArmFigure& t) { t.state.SetAnimation(0, "shoot", false); }, 90 - 135,
       0},
      {"animation on a track above",
       [](ArmFigure& t) { t.state.SetAnimation(1, "walk", true)->trackTime = 0.5f; }, 180, 1},
      {"seek", [](ArmFigure& t) { t.state.GetCurrent(0)->trackTime = 0.5f; }, 90 + 45, 0},
      {"weight below one", [](ArmFigure& t) { t.state.GetCurrent(0)->alpha = 0.5f; }, 90 + 45, 0},
      {"track cleared", [](ArmFigure& t) { t.state.ClearTrack(0); }, 90, 0},
      {"delayed", [](ArmFigure& t) { t.state.GetCurrent(0)->delay = 1; }, 90, 0},
      {"bones written from outside",
       [](ArmFigure& t) {
         t.skeleton.FindBone("arm")->local().rotation = 7;
         t.skeleton.FindBone("hip")->local().x = 3;
       },
       180, 0},
      {"timeline added to the animation",
       [](ArmFigure& t) {
         Timeline tr(Timeline::Type::Translate, t.data->FindBone("hip"));
         const float v[2] = {0.5f, 0};
         tr.AddKey(0, v, Curve::Linear());
         const_cast<Animation*>(t.data->FindAnimation("raise"))->AddTimeline(std::move(tr));
       },
       180, 0.5f},
  };
  for (const Case& c : cases) {
    ArmFigure t;
    t.state.SetAnimation(0, "raise", false);
    t.Step(2);  // past the end: holds 180
    t.Step(0.5f);
    t.Step(0);
    ASSERT_NEAR(t.ArmRotation(), 180, kEps) << c.name;
    const Vec2 handBefore = t.skeleton.FindBone("hand")->worldPosition();
    c.change(t);
    t.Step(0);
    EXPECT_NEAR(t.ArmRotation(), c.arm, kEps) << c.name;
    EXPECT_NEAR(t.HipX(), c.hipX, kEps) << c.name;
    // The hand (what a muzzle or hit point reads) follows: 1 along the arm from (hip x + 0.5, 1).
    const float r = (c.arm) * runtime::kDeg2Rad;
    const Vec2 hand = t.skeleton.FindBone("hand")->worldPosition();
    EXPECT_NEAR(hand.x, c.hipX + 0.5f + std::cos(r), kEps) << c.name;
    EXPECT_NEAR(hand.y, 1 + std::sin(r), kEps) << c.name;
    if (c.arm != 180 || c.hipX != 0) {
      EXPECT_TRUE(hand.x != handBefore.x || hand.y != handBefore.y) << c.name;
    }
    t.Step(0);  // and it holds
    EXPECT_NEAR(t.ArmRotation(), c.arm, kEps) << c.name;
    EXPECT_NEAR(t.HipX(), c.hipX, kEps) << c.name;
  }
}

// Slot values an animation writes are posed again even when the rig does not flag the slot as
// animated (a rig built in code), and also when it does.
TEST(AnimationStateSlotTest, KeyedSlotColourIsWrittenAgainAfterAnOutsideChange) {
  for (bool flagged : {false, true}) {
    auto data = std::make_shared<SkeletonData>();
    BoneData root;
    root.name = "root";
    data->AddBone(root);
    SlotData slot;
    slot.name = "s";
    data->AddSlot(slot);
    if (flagged) data->MarkSlotAnimated(0);
    Timeline tint(Timeline::Type::Color, 0);
    const float red[4] = {1, 0, 0, 1};
    tint.AddKey(0, red, Curve::Linear());
    data->AddAnimation("tint", 1)->AddTimeline(std::move(tint));
    Skeleton sk(data);
    AnimationState state(data);
    state.SetAnimation(0, "tint", false);
    state.Update(2);
    state.Apply(sk);
    state.Apply(sk);
    sk.FindSlot("s")->color() = {0, 0, 1, 1};
    state.Apply(sk);
    EXPECT_EQ(sk.FindSlot("s")->color(), (runtime::Color{1, 0, 0, 1})) << "flagged " << flagged;
  }
}

TEST_F(AnimationStateTest, EventsFireOncePerLoopInTimeOrderWithPayload) {
  Record();
  std::vector<int> payload;
  TrackEntry* e = state.SetAnimation(0, "walk", true);
  e->onEvent = [&](TrackEntry&, const Event& ev) { payload.push_back(ev.intValue); };
  Step(0.125f);
  Step(0.25f);   // 0.375: step@0.25
  Step(0.375f);  // 0.75 exactly: a key at the step's end fires now
  Step(0.5f);    // 1.25: complete, then step@0.25 of the second loop
  std::vector<std::string> expected = {"start:walk", "event:walk:step@0.25", "event:walk:step@0.75",
                                       "complete:walk", "event:walk:step@0.25"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(payload, (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(data->FindEvent("step")->stringValue, "dust");
}

TEST_F(AnimationStateTest, ALargeStepFiresEachLoopsEventsAndCompletions) {
  Record();
  state.SetAnimation(0, "walk", true);
  Step(0.5f);
  log.clear();
  Step(2.0f);  // 0.5 -> 2.5: crosses two loop ends
  std::vector<std::string> expected = {"event:walk:step@0.75", "complete:walk", "event:walk:step@0.25",
                                       "event:walk:step@0.75", "complete:walk", "event:walk:step@0.25"};
  EXPECT_EQ(log, expected);
}

// An animation without events queues nothing on most steps: completions still come at each loop
// end reached (a step landing exactly on it included), and once for an entry that does not loop.
TEST_F(AnimationStateTest, AnAnimationWithoutEventsCompletesAtEachLoopEndReached) {
  struct Case {
    const char* name;
    bool loop;
    std::vector<float> steps;
    std::vector<int> completions;  // after each step, counted from the start
  };
  const Case cases[] = {
      {"looping, landing on the ends",
       true,
       {0.25f, 0.25f, 0.25f, 0.25f, 0.5f, 0.5f, 0},
       {0, 0, 0, 1, 1, 2, 2}},
      {"looping, crossing two ends", true, {0.5f, 2.0f, 0.25f}, {0, 2, 2}},
      {"held", false, {0.5f, 0.5f, 0.5f, 3.0f}, {0, 1, 1, 1}},
      {"paused at the start", true, {0, 0, 1.0f}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    AnimationState st(data);
    int completions = 0;
    st.SetAnimation(0, "raise", c.loop)->onComplete = [&](TrackEntry&) { ++completions; };
    for (size_t i = 0; i < c.steps.size(); ++i) {
      st.Update(c.steps[i]);
      EXPECT_EQ(completions, c.completions[i]) << c.name << ", step " << i;
    }
  }
}

TEST_F(AnimationStateTest, NonLoopingEntryCompletesOnceAndHoldsItsEventsToOnePass) {
  Record();
  state.SetAnimation(0, "shoot", false);
  Step(5);
  Step(5);
  std::vector<std::string> expected = {"start:shoot", "event:shoot:fire@0.10", "complete:shoot"};
  EXPECT_EQ(log, expected);
}

// A track with nothing queued, mixing or waiting takes a short way through Update. A twin whose
// track also holds an entry queued too far ahead to start takes the full way: both must give the
// same notifications, track times and pose, frame by frame, as entries start late, loop, hold
// their last frame or run backwards.
TEST(AnimationStateShortWayTest, ALoneTrackAdvancesAsOneWithAQueueBehindIt) {
  struct Case {
    const char* name;
    const char* animation;
    bool loop;
    float timeScale;
    float delay;  // on an empty track: the entry starts after it
  };
  const Case cases[] = {
      {"looping with events", "walk", true, 1, 0},
      {"looping, scaled", "walk", true, 0.6f, 0},
      {"held after its end", "shoot", false, 1, 0},
      {"starting late", "walk", true, 1, 0.3f},
      {"paused", "walk", true, 0, 0},
      {"backwards", "raise", true, -1, 0},
      {"no events, looping", "raise", true, 1.5f, 0.1f},
  };
  auto data = ReadRig(kArmRig);
  for (const Case& c : cases) {
    AnimationState lone(data), twin(data);
    Skeleton a(data), b(data);
    std::vector<std::string> logA, logB;
    for (auto [st, log] : {std::pair{&lone, &logA}, std::pair{&twin, &logB}}) {
      st->AddStartListener([log](TrackEntry& e) { log->push_back("start:" + e.animation().name()); });
      st->AddCompleteListener([log](TrackEntry& e) { log->push_back("complete:" + e.animation().name()); });
      st->AddEventListener([log](TrackEntry& e, const Event& ev) {
        log->push_back("event:" + e.animation().name() + ":" + ev.name() + "@" + std::to_string(e.trackTime));
      });
      TrackEntry* e = st->AddAnimation(0, c.animation, c.loop, c.delay);
      e->timeScale = c.timeScale;
    }
    twin.AddAnimation(0, "shoot", false, 1e6f);
    for (int frame = 0; frame < 40; ++frame) {
      const std::string label = std::string(c.name) + ", frame " + std::to_string(frame);
      const float dt = frame % 7 == 3 ? 0.4f : 0.07f;
      lone.Update(dt);
      twin.Update(dt);
      ASSERT_TRUE(lone.GetCurrent(0) && twin.GetCurrent(0)) << label;
      EXPECT_EQ(std::bit_cast<uint32_t>(lone.GetCurrent(0)->trackTime),
                std::bit_cast<uint32_t>(twin.GetCurrent(0)->trackTime))
          << label;
      EXPECT_EQ(lone.GetCurrent(0)->delay, twin.GetCurrent(0)->delay) << label;
      EXPECT_EQ(logA, logB) << label;
      lone.Apply(a);
      twin.Apply(b);
      for (size_t i = 0; i < a.bones().size(); ++i)
        EXPECT_EQ(a.bones()[i].local().rotation, b.bones()[i].local().rotation) << label << ": bone " << i;
      EXPECT_EQ(a.FindBone("hip")->local().x, b.FindBone("hip")->local().x) << label;
    }
    EXPECT_FALSE(logA.empty()) << c.name;
  }
}

TEST_F(AnimationStateTest, QueuedEntriesStartAtThePreviousEndAndNotifyInOrder) {
  Record();
  state.SetAnimation(0, "shoot", false);
  TrackEntry* q = state.AddAnimation(0, "raise", false, 0);
  EXPECT_FLOAT_EQ(q->delay, 0.5f);
  Step(0.375f);
  EXPECT_EQ(state.GetCurrent(0)->animation().name(), "shoot");
  Step(0.25f);  // shoot ends at 0.5, raise has played 0.125
  ASSERT_EQ(state.GetCurrent(0), q);
  EXPECT_NEAR(q->trackTime, 0.125f, kEps);
  EXPECT_NEAR(ArmRotation(), 90 + 11.25f, kEps);
  std::vector<std::string> expected = {"start:shoot",     "event:shoot:fire@0.10", "complete:shoot",
                                       "interrupt:shoot", "start:raise",           "end:shoot"};
  EXPECT_EQ(log, expected);
}

TEST_F(AnimationStateTest, QueueWithExplicitDelayAndOnAnEmptyTrack) {
  TrackEntry* a = state.AddAnimation(0, "walk", true, 0.3f);  // empty track: waits 0.3 s
  Step(0.2f);
  EXPECT_NEAR(HipX(), 0, kEps);  // not started, nothing applied
  Step(0.2f);
  EXPECT_NEAR(a->trackTime, 0.1f, kEps);
  EXPECT_NEAR(HipX(), 0.2f, kEps);
  TrackEntry* b = state.AddAnimation(0, "raise", false, 0.25f);  // 0.25 s into walk
  Step(0.2f);
  EXPECT_EQ(state.GetCurrent(0), b);
  EXPECT_NEAR(b->trackTime, 0.05f, kEps);
}

TEST_F(AnimationStateTest, ReplacingAnEntryBeforeItPlayedDoesNotMixFromIt) {
  state.data().defaultMix = 0.2f;
  state.SetAnimation(0, "walk", true);
  Step(0.5f);
  state.SetAnimation(0, "raise", false);
  TrackEntry* again = state.SetAnimation(0, "raise", false);  // same frame, as a re-entered state does
  ASSERT_NE(again->mixingFrom(), nullptr);
  EXPECT_EQ(again->mixingFrom()->animation().name(), "walk");
  EXPECT_EQ(again->mixingFrom()->mixingFrom(), nullptr);
}

TEST_F(AnimationStateTest, CallbacksMaySetAnimationsAndEntryCallbacksRunBeforeListeners) {
  Record();
  TrackEntry* e = state.SetAnimation(0, "shoot", false);
  e->onComplete = [&](TrackEntry&) {
    log.push_back("own-complete");
    state.SetAnimation(0, "walk", true);
  };
  Step(0.6f);
  // The listener of the completion still runs; the notes the callback caused follow it.
  std::vector<std::string> expected = {"start:shoot",    "event:shoot:fire@0.10", "own-complete",
                                       "complete:shoot", "interrupt:shoot",       "start:walk"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(state.GetCurrent(0)->animation().name(), "walk");
  log.clear();
  Step(0.3f);
  EXPECT_EQ(log, (std::vector<std::string>{"event:walk:step@0.25", "end:shoot"}));
}

// An entry's own callback may keep, replace or clear itself while it runs; a large capture (kept
// on the heap) behaves like a small one.
TEST_F(AnimationStateTest, AnEventCallbackKeepsReplacesOrClearsItself) {
  enum class Does { Keep, Replace, Clear };
  for (Does does : {Does::Keep, Does::Replace, Does::Clear}) {
    SCOPED_TRACE(static_cast<int>(does));
    AnimationState fresh(data);
    TrackEntry* e = fresh.SetAnimation(0, "walk", true);
    int first = 0, second = 0;
    std::array<char, 64> bulk{};  // past any small-buffer storage
    e->onEvent = [&, bulk, does](TrackEntry& entry, const Event&) {
      first += 1 + bulk[0];
      if (does == Does::Replace) entry.onEvent = [&](TrackEntry&, const Event&) { ++second; };
      if (does == Does::Clear) entry.onEvent = nullptr;
    };
    for (int i = 0; i < 30; ++i) fresh.Update(0.1f);  // three loops of two step events
    EXPECT_EQ(first, does == Does::Keep ? 6 : 1);
    EXPECT_EQ(second, does == Does::Replace ? 5 : 0);
    EXPECT_EQ(static_cast<bool>(e->onEvent), does != Does::Clear);
  }
}

TEST_F(AnimationStateTest, ClearTrackEndsTheEntryAndDropsItsQueue) {
  Record();
  state.SetAnimation(0, "walk", true);
  state.AddAnimation(0, "raise", false, 0);
  Step(0.1f);
  state.ClearTrack(0);
  Step(0.1f);
  std::vector<std::string> expected = {"start:walk", "end:walk"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(state.GetCurrent(0), nullptr);
  EXPECT_NEAR(HipX(), 0, kEps);  // setup pose
}

TEST_F(AnimationStateTest, RemovedListenerStopsHearing) {
  int starts = 0;
  auto id = state.AddStartListener([&](TrackEntry&) { ++starts; });
  state.SetAnimation(0, "walk", true);
  Step(0);
  state.RemoveListener(id);
  state.SetAnimation(0, "raise", true);
  Step(0);
  EXPECT_EQ(starts, 1);
}

TEST_F(AnimationStateTest, StateTimeScaleAndInvalidInputs) {
  state.timeScale = 0.5f;
  TrackEntry* e = state.SetAnimation(0, "walk", true);
  Step(1);
  EXPECT_NEAR(e->trackTime, 0.5f, kEps);
  Step(std::nanf(""));
  EXPECT_NEAR(e->trackTime, 0.5f, kEps);
  EXPECT_EQ(state.SetAnimation(-1, "walk", true), nullptr);
  EXPECT_EQ(state.SetAnimation(AnimationState::kMaxTracks, "walk", true), nullptr);
}

}  // namespace
}  // namespace engine::anim
