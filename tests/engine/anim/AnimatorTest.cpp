/*
 * Drives an Animator through controllers written as inline JSON and checks which state it reports,
 * how far it has run, what it called and what it logged. ReadController turns the text into a
 * controller, the fixture installs kController, and the tests change parameters and then call
 * Update with chosen steps, because a change shows in the state at the next update. Behaviours
 * named in the JSON report through gJournal, which the fixture points at its own vector before a
 * test body runs. Two parameterised suites build controllers of their own: one for condition
 * modes, one for JSON that must be refused.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AnimTestRigs.h"
#include "engine/anim/StateMachineBehaviourRegistry.h"
#include "engine/runtime/Log.h"

namespace engine::anim {
namespace {

// Behaviours are created from their type name, so a test can't hand them its journal; this pointer
// is the way in. It is valid between SetUp and TearDown, and a TestRecordFMS callback outside that
// window would dereference null.
std::vector<std::string>* gJournal = nullptr;

// Writes "<call>:<tag>" for every callback, with the state's normalised time on request.
class TestRecordFMS : public StateMachineBehaviour {
 public:
  std::string tag;
  bool swapOnEnter = false;
  // The strings given to the visitor are the JSON keys of a behaviour entry. A value of the wrong
  // type is reported under that key, as UnknownBehaviourTypeIsSkippedWithOneReport expects for a
  // numeric tag.
  template <class V>
  void Visit(V& v) {
    v("tag", tag);
    v("swapOnEnter", swapOnEnter);
  }
  // The entry is written before the swap, so the journal still shows the behaviour that caused it.
  // Nothing reads this object after the swap, which replaces the controller it was created for.
  void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override {
    gJournal->push_back("enter:" + tag);
    if (swapOnEnter) animator.SetRuntimeAnimatorController(swapTo);
  }
  void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override {
    gJournal->push_back("update:" + tag);
  }
  void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { gJournal->push_back("exit:" + tag); }
  // Static because a controller can't be given as a JSON field. It outlives the test that sets it,
  // so that test must clear it again.
  static std::shared_ptr<const AnimatorController> swapTo;
};
std::shared_ptr<const AnimatorController> TestRecordFMS::swapTo;

// The order of entries matters here. Run comes first although Idle is the default, so a reader
// that ignored defaultState would fail. Attack lists its event at 0.5 before the one at 0.25, yet
// the tests expect them in time order. Dead has no transitions of its own, so a finished "Die"
// stays put until Play, Rebind or a new controller moves the animator on.
const char* kController = R"({
  "parameters": [
    {"name": "Speed", "type": "Float"},
    {"name": "Hp", "type": "Int", "default": 3},
    {"name": "Grounded", "type": "Bool", "default": true},
    {"name": "Attack", "type": "Trigger"},
    {"name": "Die", "type": "Trigger"},
    {"name": "Unused", "type": "Trigger"}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Run", "length": 0.5, "loop": true, "speed": 2,
     "transitions": [{"to": "Idle", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}]}]},
    {"name": "Idle", "length": 1, "loop": true, "behaviours": [{"type": "TestRecordFMS", "tag": "idle"}],
     "transitions": [{"to": "Run", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}]},
                     {"to": "Attack", "conditions": [{"parameter": "Attack", "mode": "If"}]},
                     {"to": "Hurt", "conditions": [{"parameter": "Hp", "mode": "Equals", "threshold": 1}]}]},
    {"name": "Attack", "length": 2, "behaviours": [{"type": "TestRecordFMS", "tag": "atk"}],
     "events": [{"time": 0.5, "function": "Hit", "int": 7}, {"time": 0.25, "function": "Swing"}],
     "transitions": [{"to": "Idle", "exitTime": 1}]},
    {"name": "Hurt", "length": 1, "loop": true, "events": [{"time": 0, "function": "Ouch"}],
     "transitions": [{"to": "Idle", "exitTime": 0.5,
                      "conditions": [{"parameter": "Grounded", "mode": "If"}]}]},
    {"name": "Dead", "length": 1, "behaviours": [{"type": "TestRecordFMS", "tag": "dead"}]}
  ],
  "anyStateTransitions": [
    {"to": "Dead", "conditions": [{"parameter": "Die", "mode": "If"}], "canTransitionToSelf": false}
  ]
})";

// Uses EXPECT because gtest's ASSERT macros need a function returning void; after a parse error
// the caller goes on with a null controller. The path given here is the one
// MissingHandlerIsReportedOnce looks for in the log line.
std::shared_ptr<const AnimatorController> ReadController(const std::string& text) {
  std::string error;
  auto c = AnimatorController::ReadString(text, "animators/Test.json", &error);
  EXPECT_TRUE(c) << error;
  return c;
}

class AnimatorTest : public ::testing::Test {
 protected:
  // The journal pointer and the behaviour type are in place before the controller is installed, so
  // the name "TestRecordFMS" resolves and callbacks have somewhere to write.
  void SetUp() override {
    gJournal = &journal;
    StateMachineBehaviourRegistry::Register<TestRecordFMS>("TestRecordFMS");
    animator.SetRuntimeAnimatorController(ReadController(kController));
  }
  // The registry, the log sink and gJournal are global and would leak into the next test. The sink
  // is cleared for every test, though just a few install one.
  void TearDown() override {
    StateMachineBehaviourRegistry::Unregister("TestRecordFMS");
    runtime::Log::SetSink(nullptr);
    gJournal = nullptr;
  }
  bool In(const char* state) const { return animator.GetCurrentAnimatorStateInfo().IsName(state); }
  float Time() const { return animator.GetCurrentAnimatorStateInfo().normalizedTime; }

  // gtest builds a new fixture object for each test, so the journal starts empty and the animator
  // carries no state over.
  std::vector<std::string> journal;
  Animator animator;
};

// One update of zero seconds both enters the default state and runs its first update callback. The
// state can be queried by its short name or with the "Base Layer." prefix, while shortNameHash
// covers the short name alone.
TEST_F(AnimatorTest, EntersTheDefaultStateWithBehaviourFieldsFromTheFile) {
  EXPECT_TRUE(In("Idle"));  // reported before the first update too
  animator.Update(0);
  EXPECT_TRUE(In("Idle"));
  EXPECT_TRUE(In("Base Layer.Idle"));
  EXPECT_FALSE(In("Run"));
  EXPECT_EQ(journal, (std::vector<std::string>{"enter:idle", "update:idle"}));
  ASSERT_TRUE(animator.GetBehaviour<TestRecordFMS>());
  EXPECT_EQ(animator.GetCurrentAnimatorStateInfo().shortNameHash, Animator::StringToHash("Idle"));
  EXPECT_EQ(animator.GetInteger("Hp"), 3);
  EXPECT_TRUE(animator.GetBool("Grounded"));
}

// An update that takes a transition calls exit and enter but no update callback for either state.
// The third update gives exit:idle and enter:atk, the fourth gives the first update:atk, and the
// fifth ends with enter:dead, not update:dead.
TEST_F(AnimatorTest, BehavioursRunEnterUpdateExitInOrderAcrossTransitions) {
  animator.Update(0);
  animator.Update(0.1f);
  animator.SetTrigger("Attack");
  animator.Update(0.1f);
  animator.Update(0.1f);
  animator.SetTrigger("Die");
  animator.Update(0.1f);
  std::vector<std::string> expected = {"enter:idle", "update:idle", "update:idle", "exit:idle",
                                       "enter:atk",  "update:atk",  "exit:atk",    "enter:dead"};
  EXPECT_EQ(journal, expected);
}

// A trigger can be read through GetBool while it is pending. Attack is cleared because the
// transition taken tests it; Unused appears in no transition, so it stays set until ResetTrigger.
TEST_F(AnimatorTest, TriggersAreConsumedOnlyByTheTransitionThatTestsThem) {
  animator.Update(0);
  animator.SetTrigger("Unused");
  animator.SetTrigger("Attack");
  EXPECT_TRUE(animator.GetBool("Attack"));
  animator.Update(0.1f);
  EXPECT_TRUE(In("Attack"));
  EXPECT_FALSE(animator.GetBool("Attack"));
  EXPECT_TRUE(animator.GetBool("Unused"));
  animator.ResetTrigger("Unused");
  EXPECT_FALSE(animator.GetBool("Unused"));
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndRespectTheSelfFlag) {
  animator.Update(0);
  animator.SetTrigger("Die");
  animator.SetTrigger("Attack");  // both hold; any-state wins
  animator.Update(0.1f);
  EXPECT_TRUE(In("Dead"));
  EXPECT_TRUE(animator.GetBool("Attack"));
  // Cleared so that the journal shows what the second Die does, without the entry into Dead.
  journal.clear();
  animator.SetTrigger("Die");
  animator.Update(0.1f);
  EXPECT_TRUE(In("Dead"));
  EXPECT_EQ(journal, (std::vector<std::string>{"update:dead"}));  // not re-entered
  EXPECT_TRUE(animator.GetBool("Die"));                           // untaken: not consumed
}

// canTransitionToSelf is left out here, and its default allows re-entry. Hit is a Bool, so taking
// the transition doesn't clear it and the condition holds again in the second update, giving
// exit:hurt and enter:hurt. A trigger would have fired once.
TEST_F(AnimatorTest, AnyStateTransitionMayReEnterItsStateWhenAllowed) {
  auto c = ReadController(R"({
    "parameters": [{"name": "Hit", "type": "Bool"}],
    "states": [{"name": "Idle"}, {"name": "Hurt", "behaviours": [{"type": "TestRecordFMS", "tag": "hurt"}]}],
    "anyStateTransitions": [{"to": "Hurt", "conditions": [{"parameter": "Hit", "mode": "If"}]}]
  })");
  animator.SetRuntimeAnimatorController(c);
  animator.SetBool("Hit", true);
  animator.Update(0.1f);
  animator.Update(0.1f);
  EXPECT_EQ(journal, (std::vector<std::string>{"enter:hurt", "exit:hurt", "enter:hurt"}));
}

// Attack doesn't loop and lasts 2 s. After 1.9 s it stands at 0.95, short of the exit time;
// another 0.2 s brings it to 1.05 and the transition to Idle is taken.
TEST_F(AnimatorTest, ExitTimeOfOneWaitsForTheWholeState) {
  animator.Update(0);
  animator.SetTrigger("Attack");
  animator.Update(0);
  ASSERT_TRUE(In("Attack"));
  animator.Update(1.9f);  // length 2: normalised 0.95
  EXPECT_TRUE(In("Attack"));
  EXPECT_NEAR(Time(), 0.95f, 1e-5f);
  animator.Update(0.2f);
  EXPECT_TRUE(In("Idle"));
}

// Hurt loops over 1 s with an exit time of 0.5, so its marks lie at 0.5, 1.5 and so on. The
// condition must hold in the update that crosses a mark; becoming true later in the loop doesn't
// make up for a missed one.
TEST_F(AnimatorTest, ExitTimeBelowOneIsCheckedOncePerLoop) {
  animator.Update(0);
  animator.SetBool("Grounded", false);
  animator.SetInteger("Hp", 1);
  animator.Update(0);
  ASSERT_TRUE(In("Hurt"));
  animator.Update(0.75f);  // passes 0.5 while not grounded
  animator.SetBool("Grounded", true);
  animator.Update(0.5f);  // 1.25: between loop marks
  EXPECT_TRUE(In("Hurt"));
  animator.Update(0.2f);  // 1.45
  EXPECT_TRUE(In("Hurt"));
  animator.Update(0.1f);  // 1.55 crosses 1.5
  // Hp is still 1, so Idle's transition back to Hurt already holds. Idle is seen here because the
  // update stops after one transition; another update would leave it again.
  EXPECT_TRUE(In("Idle"));
}

// Transition searches that found nothing are not repeated while the parameters stay unchanged:
// every way a parameter changes between two updates, or inside one before its search, counts.
TEST_F(AnimatorTest, AParameterChangedAfterFruitlessUpdatesDecidesTheNextOne) {
  struct Case {
    const char* what;
    std::function<void(Animator&)> reach;   // into the state, then updates that take nothing
    std::function<void(Animator&)> change;  // between updates
    float dt;
    const char* expected;
  };
  // With the defaults, Speed is 0, Hp is 3 and no trigger is set, so none of these three updates
  // finds a transition to take.
  auto idle = [](Animator& a) {
    for (int i = 0; i < 3; ++i) a.Update(0.1f);
  };
  // Both values of grounded leave the state waiting, for different reasons: with true the
  // condition holds but the time has not come, with false the condition itself fails.
  auto hurt = [](bool grounded) {
    return [grounded](Animator& a) {
      a.SetBool("Grounded", grounded);
      a.SetInteger("Hp", 1);
      a.Update(0);  // Idle -> Hurt
      a.Update(0.1f);
      a.Update(0.1f);  // 0.2: before the exit time at 0.5
    };
  };
  // The Hurt rows start at 0.2. A step of 0.4 ends at 0.6 and crosses the mark at 0.5, so Grounded
  // alone decides between Hurt and Idle. The step of 1.4 ends at 1.6 and crosses two marks, and
  // still has to stay in Hurt because the handler clears Grounded first. That handler is
  // registered after the key at 0 has passed, so its first call is at 1.
  const Case cases[] = {
      {"float crosses its threshold", idle, [](Animator& a) { a.SetFloat("Speed", 1); }, 0.1f, "Run"},
      {"trigger", idle, [](Animator& a) { a.SetTrigger("Attack"); }, 0.1f, "Attack"},
      {"any-state trigger", idle, [](Animator& a) { a.SetTrigger("Die"); }, 0.1f, "Dead"},
      {"int becomes equal", idle, [](Animator& a) { a.SetInteger("Hp", 1); }, 0.1f, "Hurt"},
      {"set and restored", idle,
       [](Animator& a) {
         a.SetFloat("Speed", 1);
         // Speed is above the threshold of 0.1 for a moment, but the search runs in the next
         // update and sees the final 0.
         a.SetFloat("Speed", 0);
       },
       0.1f, "Idle"},
      {"held condition withdrawn before the exit time", hurt(true),
       [](Animator& a) { a.SetBool("Grounded", false); }, 0.4f, "Hurt"},
      {"condition given before the exit time", hurt(false), [](Animator& a) { a.SetBool("Grounded", true); },
       0.4f, "Idle"},
      // The loop's key at 1 fires before the search of the update that also passes 0.5 and 1.5.
      {"withdrawn by a clip event of the same update", hurt(true),
       [](Animator& a) { a.RegisterEvent("Ouch", [&a] { a.SetBool("Grounded", false); }); }, 1.4f, "Hurt"},
      {"trigger reset", idle,
       [](Animator& a) {
         a.SetTrigger("Attack");
         a.ResetTrigger("Attack");
       },
       0.1f, "Idle"},
  };
  // One controller is shared by the animators of all cases. Parameters and state belong to the
  // Animator, so a new one per case is enough to start from the defaults.
  auto controller = ReadController(kController);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Animator a;
    a.SetRuntimeAnimatorController(controller);
    a.Update(0);
    c.reach(a);
    // Read before the change so that a failure message can tell where the animator started.
    std::string before = a.GetCurrentAnimatorStateInfo().IsName("Hurt") ? "Hurt" : "Idle";
    c.change(a);
    a.Update(c.dt);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName(c.expected)) << "from " << before;
  }
}

// A held exit-time transition keeps firing on its marks after searches that only waited for it.
TEST_F(AnimatorTest, WaitingOnAnExitTimeStillFiresWhenItIsReached) {
  animator.Update(0);
  animator.SetTrigger("Attack");
  animator.Update(0);
  ASSERT_TRUE(In("Attack"));
  // Nine steps of 0.2 s make 1.8 s, or 0.9 of the state. Each of these searches has to leave the
  // transition pending, so that the tenth step, which reaches the exit time, still takes it.
  for (int i = 0; i < 9; ++i) {
    animator.Update(0.2f);  // up to 0.9 of a 2 s state
    ASSERT_TRUE(In("Attack")) << i;
  }
  animator.Update(0.2f);  // 1.0
  EXPECT_TRUE(In("Idle"));
  EXPECT_FALSE(animator.GetBool("Attack"));
}

// One row of the condition table. A threshold is written into the JSON for every type, even for
// Bool and Trigger, whose modes If and IfNot test the value alone.
struct ConditionCase {
  const char* type;
  const char* mode;
  float threshold;
  float value;  // written with the setter of the type (bools: non-zero)
  bool fires;
};

// Has no SetUp, so TestRecordFMS isn't registered and gJournal is null. The controllers built for
// this suite must therefore do without behaviours.
class AnimatorConditionTest : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(AnimatorConditionTest, FiresExactlyWhenTheConditionHolds) {
  const ConditionCase& c = GetParam();
  // std::to_string writes a float with six decimals, so an Int row's threshold of 2 reaches the
  // reader as 2.000000 and must still compare equal to the integer 2.
  std::string text =
      std::string(R"({"parameters": [{"name": "P", "type": ")") + c.type +
      R"("}], "states": [{"name": "A", "transitions": [{"to": "B", "conditions": [{"parameter": "P", "mode": ")" +
      c.mode + R"(", "threshold": )" + std::to_string(c.threshold) + R"(}]}]}, {"name": "B"}]})";
  Animator a;
  a.SetRuntimeAnimatorController(ReadController(text));
  // Copied into a std::string so that == compares the text; on the const char* it would compare
  // addresses.
  std::string type = c.type;
  if (type == "Float") a.SetFloat("P", c.value);
  if (type == "Int") a.SetInteger("P", static_cast<int>(c.value));
  if (type == "Bool") a.SetBool("P", c.value != 0);
  if (type == "Trigger" && c.value != 0) a.SetTrigger("P");
  // One update is enough: it enters A, the first state and so the default, and takes the
  // transition to B if the condition holds.
  a.Update(0.1f);
  EXPECT_EQ(a.GetCurrentAnimatorStateInfo().IsName("B"), c.fires);
}

// The rows with value equal to threshold pin Greater and Less as strict. 0.5 has an exact float
// form and is written to the JSON without loss, so those rows don't depend on rounding.
INSTANTIATE_TEST_SUITE_P(
    Modes, AnimatorConditionTest,
    ::testing::Values(ConditionCase{"Float", "Greater", 0.5f, 0.6f, true},
                      ConditionCase{"Float", "Greater", 0.5f, 0.5f, false},
                      ConditionCase{"Float", "Less", 0.5f, 0.4f, true},
                      ConditionCase{"Float", "Less", 0.5f, 0.5f, false},
                      ConditionCase{"Int", "Greater", 2, 3, true}, ConditionCase{"Int", "Less", 2, 2, false},
                      ConditionCase{"Int", "Equals", 2, 2, true}, ConditionCase{"Int", "Equals", 2, 3, false},
                      ConditionCase{"Int", "NotEqual", 2, 3, true},
                      ConditionCase{"Int", "NotEqual", 2, 2, false}, ConditionCase{"Bool", "If", 0, 1, true},
                      ConditionCase{"Bool", "If", 0, 0, false}, ConditionCase{"Bool", "IfNot", 0, 0, true},
                      ConditionCase{"Bool", "IfNot", 0, 1, false}, ConditionCase{"Trigger", "If", 0, 1, true},
                      ConditionCase{"Trigger", "If", 0, 0, false}));

// Event times are fractions of the state, so in the 2 s Attack the keys at 0.25 and 0.5 fall at
// 0.5 s and 1 s. A key on the end of one update isn't fired again by the next one that starts
// there. The last step ends at 0.9, before the exit time, so the state is still Attack.
TEST_F(AnimatorTest, ClipEventsCallRegisteredHandlersAtTheirTimes) {
  std::vector<std::string> calls;
  animator.RegisterEvent("Swing", [&] { calls.push_back("Swing"); });
  animator.RegisterEvent(
      "Hit", [&](const AnimatorClipEvent& e) { calls.push_back("Hit" + std::to_string(e.intParameter)); });
  animator.Update(0);
  animator.SetTrigger("Attack");
  animator.Update(0);
  animator.Update(0.4f);  // 0.2
  EXPECT_TRUE(calls.empty());
  animator.Update(0.2f);  // 0.3
  EXPECT_EQ(calls, (std::vector<std::string>{"Swing"}));
  animator.Update(0.4f);  // 0.5 exactly: a key at the update's end fires now
  EXPECT_EQ(calls, (std::vector<std::string>{"Swing", "Hit7"}));
  animator.Update(0.8f);  // non-looping: nothing more
  EXPECT_EQ(calls.size(), 2u);
}

// A handler may change the table entry it is being called from. The call in progress must keep its
// captures alive until it returns, and a replacement gets its first call at the next key, not for
// the current one.
TEST_F(AnimatorTest, HandlerThatUnregistersOrReplacesItselfFinishesWithItsCaptures) {
  // Captures too big for std::function's own buffer, so they live on the heap with the handler.
  std::vector<std::string> calls;
  const std::string swing(64, 's');
  const std::string hit(64, 'h');
  animator.RegisterEvent("Swing", [&calls, swing, this] {
    animator.UnregisterEvent("Swing");
    calls.push_back(swing);  // read after the handler left the table
  });
  animator.RegisterEvent("Hit", [&calls, hit, this] {
    // Here calls is itself a reference capture, so the inner lambda refers to the test's vector
    // and not to the outer handler, which is gone by the time the replacement runs.
    animator.RegisterEvent("Hit", [&calls] { calls.push_back("replacement"); });
    calls.push_back(hit);
  });
  animator.Update(0);
  animator.SetTrigger("Attack");
  animator.Update(0);
  animator.Update(1.2f);  // 0.6: both keys pass
  EXPECT_EQ(calls, (std::vector<std::string>{swing, hit}));
  // Play on the current state starts it again from 0, so the second 1.2 s pass both keys once
  // more.
  animator.Play("Attack");
  animator.Update(0);
  animator.Update(1.2f);
  EXPECT_EQ(calls, (std::vector<std::string>{swing, hit, "replacement"}));  // Swing is gone
}

TEST_F(AnimatorTest, LoopingStateFiresItsEventOncePerLoopEvenAcrossALargeStep) {
  int ouch = 0;
  animator.RegisterEvent("Ouch", [&] { ++ouch; });
  // Keeps Hurt from leaving at its exit time of 0.5, which the large step below would cross
  // several times.
  animator.SetBool("Grounded", false);
  animator.SetInteger("Hp", 1);
  animator.Update(0);  // Idle -> Hurt
  animator.Update(0);  // first update in Hurt: the key at 0
  EXPECT_EQ(ouch, 1);
  animator.Update(3.5f);  // loops 1, 2 and 3 start inside this step
  EXPECT_EQ(ouch, 4);
}

TEST_F(AnimatorTest, MissingHandlerIsReportedOnce) {
  // Static, so the sink's lambda can use it without a capture. It also survives from one run to
  // the next in the same process, hence the clear.
  static std::vector<std::string> lines;
  lines.clear();
  runtime::Log::SetEnabled(true);
  runtime::Log::SetSink([](std::string_view, std::string_view line) { lines.emplace_back(line); });
  animator.SetBool("Grounded", false);
  animator.SetInteger("Hp", 1);
  animator.Update(0);
  // This single step passes the key at 0 and one at the start of each later loop, so the missing
  // handler comes up several times and must still give one line.
  animator.Update(5);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("'Ouch', which has no handler"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("animators/Test.json"), std::string::npos) << lines[0];
}

TEST_F(AnimatorTest, SpeedsScaleNormalisedTime) {
  animator.speed = 0.5f;
  animator.SetFloat("Speed", 1);
  animator.Update(0);
  animator.Update(0);
  ASSERT_TRUE(In("Run"));
  animator.Update(0.25f);  // 0.25 s x 0.5 x state speed 2 / length 0.5
  EXPECT_NEAR(Time(), 0.5f, 1e-5f);
}

// Looks for the length in this order: the skeleton animation the state names, the length in the
// file, then 1 second. Setting the skeleton midway keeps the normalised time reached: 0.5 s / 4
// gives 0.125, and 0.25 s of the 1 s walk is added to that for 0.375.
TEST_F(AnimatorTest, StateLengthComesFromTheSkeletonAnimationItNames) {
  auto c = ReadController(R"({"states": [{"name": "Walk", "motion": "walk", "length": 4},
                                          {"name": "Other", "motion": "nope", "length": 4}, {"name": "Plain"}]})");
  animator.SetRuntimeAnimatorController(c);
  animator.Update(0.5f);
  EXPECT_NEAR(Time(), 0.125f, 1e-5f);  // the file's length without a skeleton
  animator.SetSkeletonData(testing::ReadRig(testing::kArmRig));
  animator.Update(0.25f);  // walk lasts 1 s
  EXPECT_NEAR(Time(), 0.375f, 1e-5f);
  animator.Play("Other");
  animator.Update(1);
  EXPECT_NEAR(Time(), 0.25f, 1e-5f);  // no such animation: the file's length
  animator.Play("Plain");
  animator.Update(0.5f);
  EXPECT_NEAR(Time(), 0.5f, 1e-5f);  // neither: 1 second
  EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo().length, 1);
}

// Unlike a transition, a state entered through Play also gets its update callback and the whole
// step in the same update: 0.5 plus 0.1 s of a 1 s state gives 0.6. An unknown name leaves the
// current state alone.
TEST_F(AnimatorTest, PlayTakesEffectOnTheNextUpdateAtTheGivenTime) {
  animator.Update(0);
  animator.Play("Dead", 0.5f);
  EXPECT_TRUE(In("Idle"));
  journal.clear();
  animator.Update(0.1f);
  EXPECT_TRUE(In("Dead"));
  EXPECT_NEAR(Time(), 0.6f, 1e-5f);
  EXPECT_EQ(journal, (std::vector<std::string>{"exit:idle", "enter:dead", "update:dead"}));
  animator.Play("Nope");
  animator.Update(0);
  EXPECT_TRUE(In("Dead"));
}

// Parameters are back to their defaults as soon as Rebind returns, while the default state's enter
// callback waits for the next update. Dead is dropped without its exit callback.
TEST_F(AnimatorTest, RebindRestoresDefaultsAndReentersTheDefaultState) {
  animator.Update(0);
  animator.SetInteger("Hp", 0);
  animator.SetTrigger("Die");
  animator.Update(0.1f);
  ASSERT_TRUE(In("Dead"));
  journal.clear();
  animator.Rebind();
  EXPECT_EQ(animator.GetInteger("Hp"), 3);
  EXPECT_FALSE(animator.GetBool("Die"));
  animator.Update(0);
  EXPECT_TRUE(In("Idle"));
  EXPECT_EQ(journal, (std::vector<std::string>{"enter:idle", "update:idle"}));  // no exit on rebind
}

// The swap cuts the running update short: the second behaviour of Swap is not entered and Swap
// gets no update callback. Parameters belong to the new controller at once, but Fresh is entered
// by the following update.
TEST_F(AnimatorTest, ControllerCanBeSwappedFromInsideABehaviour) {
  TestRecordFMS::swapTo = ReadController(R"({"parameters": [{"name": "Other", "type": "Bool"}],
    "states": [{"name": "Fresh", "behaviours": [{"type": "TestRecordFMS", "tag": "fresh"}]}]})");
  auto c = ReadController(R"({"states": [{"name": "Swap",
    "behaviours": [{"type": "TestRecordFMS", "tag": "swap", "swapOnEnter": true},
                   {"type": "TestRecordFMS", "tag": "never"}]}]})");
  animator.SetRuntimeAnimatorController(c);
  animator.Update(0);
  EXPECT_EQ(animator.runtimeAnimatorController(), TestRecordFMS::swapTo);
  EXPECT_TRUE(animator.HasParameter("Other"));
  EXPECT_FALSE(animator.HasParameter("Speed"));
  animator.Update(0);
  EXPECT_TRUE(In("Fresh"));
  EXPECT_EQ(journal, (std::vector<std::string>{"enter:swap", "enter:fresh", "update:fresh"}));
  TestRecordFMS::swapTo = nullptr;
}

// A wrong use is logged once per parameter, so the repeated SetFloat on Hp adds no line, nor does
// reading Missing after writing it. The stored value stays at 3, and a missing float reads as 0.
TEST_F(AnimatorTest, WrongParameterUseIsReportedAndIgnored) {
  static std::vector<std::string> lines;
  lines.clear();
  runtime::Log::SetEnabled(true);
  runtime::Log::SetSink([](std::string_view, std::string_view line) { lines.emplace_back(line); });
  animator.SetFloat("Hp", 2);
  animator.SetFloat("Hp", 2);
  animator.SetBool("Missing", true);
  EXPECT_EQ(animator.GetInteger("Hp"), 3);
  EXPECT_FLOAT_EQ(animator.GetFloat("Missing"), 0);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("'Hp' is a int, not a float"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("no parameter named 'Missing'"), std::string::npos) << lines[1];
}

// The second animator shares the controller and must not repeat the two reports. A behaviour whose
// field can't be read is dropped like one of unknown type, while the valid one after them still
// runs.
TEST_F(AnimatorTest, UnknownBehaviourTypeIsSkippedWithOneReport) {
  static std::vector<std::string> lines;
  lines.clear();
  runtime::Log::SetEnabled(true);
  runtime::Log::SetSink([](std::string_view, std::string_view line) { lines.emplace_back(line); });
  auto c = ReadController(R"({"states": [{"name": "A", "behaviours": [{"type": "GhostFMS"},
                              {"type": "TestRecordFMS", "tag": 5}, {"type": "TestRecordFMS", "tag": "ok"}]}]})");
  animator.SetRuntimeAnimatorController(c);
  Animator second;
  second.SetRuntimeAnimatorController(c);
  animator.Update(0);
  EXPECT_EQ(journal, (std::vector<std::string>{"enter:ok", "update:ok"}));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("unknown behaviour type 'GhostFMS'"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("tag: expected string"), std::string::npos) << lines[1];
}

// The label becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores. The expected text is a part of the message, not the whole.
struct BadController {
  const char* label;
  const char* json;
  const char* expected;
};

class AnimatorControllerRejects : public ::testing::TestWithParam<BadController> {};

TEST_P(AnimatorControllerRejects, WithOneLineNamingTheFile) {
  std::string error;
  EXPECT_EQ(AnimatorController::ReadString(GetParam().json, "animators/Bad.json", &error), nullptr);
  // rfind with position 0 can match just at the start, so this checks that the message begins with
  // the path.
  EXPECT_EQ(error.rfind("animators/Bad.json: ", 0), 0u) << error;
  EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

// Each row is complete apart from the fault it names, so that another check can't refuse it first.
// The row without "to" has an exit time, for example, or it would also break the rule tested by
// never_waits.
INSTANTIATE_TEST_SUITE_P(
    BadInput, AnimatorControllerRejects,
    ::testing::Values(
        BadController{"not_json", "[", "not valid JSON"},
        BadController{"no_states", "{}", "missing 'states'"},
        BadController{"empty_states", R"({"states": []})", "has no states"},
        BadController{"state_without_name", R"({"states": [{}]})", "missing 'name'"},
        BadController{"duplicate_state", R"({"states": [{"name": "A"}, {"name": "A"}]})", "two states"},
        BadController{"unknown_default", R"({"defaultState": "B", "states": [{"name": "A"}]})",
                      "'B' is not a state"},
        BadController{"unknown_destination",
                      R"({"states": [{"name": "A", "transitions": [{"to": "B", "exitTime": 1}]}]})",
                      "unknown state 'B'"},
        BadController{"transition_without_to",
                      R"({"states": [{"name": "A", "transitions": [{"exitTime": 1}]}]})", "missing 'to'"},
        BadController{"never_waits", R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})",
                      "neither conditions nor an exit time"},
        BadController{
            "unknown_parameter",
            R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "X", "mode": "If"}]}]}]})",
            "unknown parameter 'X'"},
        BadController{
            "mode_misfits_type",
            R"({"parameters": [{"name": "F", "type": "Float"}], "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "F", "mode": "Equals"}]}]}]})",
            "does not fit parameter 'F'"},
        BadController{
            "unknown_mode",
            R"({"parameters": [{"name": "F", "type": "Float"}], "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "F", "mode": "Around"}]}]}]})",
            "unknown condition mode 'Around'"},
        BadController{"unknown_type",
                      R"({"parameters": [{"name": "F", "type": "Colour"}], "states": [{"name": "A"}]})",
                      "unknown parameter type 'Colour'"},
        BadController{
            "duplicate_parameter",
            R"({"parameters": [{"name": "F", "type": "Float"}, {"name": "F", "type": "Int"}], "states": [{"name": "A"}]})",
            "two parameters"},
        BadController{"event_out_of_range",
                      R"({"states": [{"name": "A", "events": [{"time": 1.5, "function": "F"}]}]})",
                      "normalised time"},
        BadController{"event_without_function", R"({"states": [{"name": "A", "events": [{"time": 0.5}]}]})",
                      "missing 'function'"},
        BadController{"behaviour_without_type",
                      R"({"states": [{"name": "A", "behaviours": [{"tag": "x"}]}]})", "missing 'type'"},
        BadController{"bad_length", R"({"states": [{"name": "A", "length": 0}]})", "length must be positive"},
        BadController{
            "self_flag_on_state",
            R"({"states": [{"name": "A", "transitions": [{"to": "A", "exitTime": 1, "canTransitionToSelf": false}]}]})",
            "belongs to any-state transitions"}),
    [](const auto& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace engine::anim
