// The shipped test rig and controller: every runtime feature on one figure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonJson.h"

namespace engine::anim {
namespace {

// Skeleton and state are built from one shared SkeletonData, so names looked up through either
// refer to the same rig. The animator test below uses only the data and lets the Animator do the
// stepping.
class TestFigureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data = SkeletonJson::Load("test_figure");
    // A fatal failure in SetUp keeps gtest from running the test body, which is why the tests use
    // these pointers without checking them.
    ASSERT_TRUE(data);
    skeleton = std::make_unique<Skeleton>(data);
    state = std::make_unique<AnimationState>(data);
  }
  // One frame in its required order: advance the track times, write the resulting pose into the
  // skeleton, then compose world transforms. Composing before Apply would leave worldPosition() a
  // frame behind the pose.
  void Step(float dt) {
    state->Update(dt);
    state->Apply(*skeleton);
    skeleton->UpdateWorldTransform();
  }
  std::shared_ptr<const SkeletonData> data;
  std::unique_ptr<Skeleton> skeleton;
  std::unique_ptr<AnimationState> state;
};

TEST_F(TestFigureTest, DeclaresTheAnimationsSkinsAndEventsTheGameUses) {
  for (const char* a : {"AK/Idle", "AK/Run", "AK/Attack_Run", "AK/Appear", "AK/Die"})
    EXPECT_TRUE(data->FindAnimation(a)) << a;
  for (const char* s : {"default", "Gun/AK", "Gun/Bizon", "Skin/Blue", "Skin/Red"})
    EXPECT_TRUE(data->FindSkin(s)) << s;
  for (const char* e : {"FootL", "FootR", "Fire", "Smoke_Landing"}) EXPECT_TRUE(data->FindEvent(e)) << e;
}

TEST_F(TestFigureTest, CombinedSkinDressesGunAndCharacterWithLaterSkinsWinning) {
  Skin custom("custom");
  custom.AddSkin(*data->FindSkin("Gun/Bizon"));
  custom.AddSkin(*data->FindSkin("Skin/Red"));
  skeleton->SetSkin(custom);
  ASSERT_TRUE(skeleton->FindSlot("gun")->attachment());
  // Compares pointers, not looks: the slot must hold the very attachment that the Gun/Bizon skin
  // stores, so AddSkin has to pass attachments on rather than rebuild them.
  EXPECT_EQ(skeleton->FindSlot("gun")->attachment(),
            data->FindSkin("Gun/Bizon")->GetAttachment(data->FindSlot("gun"), data->AttachmentNameId("gun")));
  EXPECT_EQ(skeleton->FindSlot("torso")->attachment()->fill, runtime::Color::Hex(0xc8423a));
  // The Bizon skin's glove replaces the default hand; other default parts stay.
  EXPECT_EQ(skeleton->FindSlot("hand")->attachment()->fill, runtime::Color::Hex(0x2a2a30));
  EXPECT_EQ(skeleton->FindSlot("head")->attachment()->fill, runtime::Color::Hex(0xe8b48a));
}

TEST_F(TestFigureTest, RunOnTrackZeroWithAttackOnTrackOne) {
  std::vector<std::string> events;
  // Entries read track:event:string, so a shot on track 1 with the string "ak" becomes
  // "1:Fire:ak", and an event without a string ends in a bare colon.
  state->AddEventListener([&](TrackEntry& e, const Event& ev) {
    events.push_back(std::to_string(e.trackIndex()) + ":" + ev.name() + ":" + ev.stringValue);
  });
  state->SetAnimation(0, "AK/Run", true);
  state->SetAnimation(1, "AK/Attack_Run", false);
  skeleton->SetSkin("Gun/AK");
  Step(0.05f);
  Slot* muzzle = skeleton->FindSlot("muzzle");
  ASSERT_TRUE(muzzle->attachment());  // the flash shows at the shot
  EXPECT_NEAR(muzzle->color().a, 0.5f, 1e-4f);
  const float legAngle = skeleton->FindBone("leg_upper_front")->local().rotation;
  EXPECT_NE(legAngle, 0);  // legs from the run
  // The steps add up: 0.05, then 0.15, then 0.35 s. This one crosses the 0.1 s mark where the
  // flash is hidden.
  Step(0.1f);
  EXPECT_EQ(muzzle->attachment(), nullptr);  // hidden again from 0.1 s
  Step(0.2f);                                // 0.35: attack done; run fires FootR at 0.3
  EXPECT_EQ(events, (std::vector<std::string>{"0:FootL:", "1:Fire:ak", "0:FootR:"}));  // tracks in order
  // A finished non-looping entry stays current on its track, so GetCurrent(1) can still be
  // dereferenced here; it goes only with ClearTrack.
  EXPECT_TRUE(state->GetCurrent(1)->IsComplete());
  state->ClearTrack(1);
  // A step of zero moves no time but applies the pose again, now without track 1, and that is what
  // returns the muzzle colour to its setup value.
  Step(0);
  EXPECT_FLOAT_EQ(muzzle->color().a, 1);  // back to setup
}

TEST_F(TestFigureTest, DieHidesTheGaugeUntilAnotherAnimationPlays) {
  state->SetAnimation(0, "AK/Die", false);
  Step(0.9f);
  EXPECT_EQ(skeleton->FindSlot("gauge")->attachment(), nullptr);
  // The hip has to end below 0.26, that is more than 0.6 under a height of 0.86.
  EXPECT_LT(skeleton->FindBone("hip")->worldPosition().y, 0.86f - 0.6f);
  // Idle replaces Die on the same track, so the hidden gauge must come back through the change of
  // animation alone; nothing here resets the pose by hand.
  state->SetAnimation(0, "AK/Idle", true);
  Step(0.1f);
  ASSERT_TRUE(skeleton->FindSlot("gauge")->attachment());
  EXPECT_EQ(skeleton->FindSlot("gauge")->attachment()->type, Attachment::Type::Gauge);
}

TEST_F(TestFigureTest, TestAnimatorDrivesTheFigureStates) {
  auto controller = AnimatorController::Load("Animator/Test_Animator");
  ASSERT_TRUE(controller);
  Animator animator;
  animator.SetRuntimeAnimatorController(controller);
  animator.SetSkeletonData(data);
  std::vector<std::string> calls;
  animator.RegisterEvent("Step", [&] { calls.push_back("Step"); });
  // A zero update uses up no clip time, so Appear is checked at its start and the 0.85 s below
  // counts from there.
  animator.Update(0);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Appear"));
  EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo().length,
                  data->FindAnimation("AK/Appear")->duration());
  animator.Update(0.85f);  // the appear clip has run out: exit time 1
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Idle"));
  animator.SetFloat("Horizontal", 1);
  animator.Update(0.1f);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Run"));
  animator.Update(0.35f);  // run is 0.6 s long; its clip event at 0.5
  EXPECT_EQ(calls, (std::vector<std::string>{"Step"}));
  animator.SetBool("Shoot", true);  // shooting while running stays in Run (the overlay is track 1)
  animator.Update(0.1f);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Run"));
  // Shoot is still true from the step above, so dropping the speed must lead from Run to Shoot,
  // not to Idle.
  animator.SetFloat("Horizontal", 0);
  animator.Update(0.1f);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Shoot"));
  animator.SetTrigger("Die");
  animator.Update(0.1f);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Die"));
  // Shoot was never cleared, yet the update that leaves Die is expected to end in Idle.
  animator.SetInteger("Revive", 2);
  animator.Update(0.1f);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Idle"));
}

}  // namespace
}  // namespace engine::anim
