#include "engine/anim/SkeletonInstance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "AnimTestRigs.h"

namespace engine::anim {
namespace {

using runtime::Affine2;
using testing::kArmRig;
using testing::ReadRig;

std::vector<Affine2> Worlds(const Skeleton& sk) {
  std::vector<Affine2> out;
  for (const Bone& b : sk.bones()) out.push_back(b.world());
  return out;
}

void ExpectSameBits(const std::vector<Affine2>& a, const std::vector<Affine2>& b, const std::string& label) {
  ASSERT_EQ(a.size(), b.size()) << label;
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_TRUE(a[i].a == b[i].a && a[i].b == b[i].b && a[i].c == b[i].c && a[i].d == b[i].d &&
                a[i].tx == b[i].tx && a[i].ty == b[i].ty)
        << label << ": bone " << i;
  }
}

std::vector<BoneLocal> Locals(const Skeleton& sk) {
  std::vector<BoneLocal> out;
  for (const Bone& b : sk.bones()) out.push_back(b.local());
  return out;
}

// An instance writes its pose and composes its world transforms only when they are first read.
// Whatever happens between the pose and that read (to the skeleton or to the animation state),
// what is read must be what posing at once gave: the reference poses at once, as it was done
// before.
TEST(SkeletonInstanceTest, APoseReadLaterIsThePoseOfItsTime) {
  struct Case {
    const char* name;
    void (*between)(Skeleton&, AnimationState&);
  };
  const Case cases[] = {
      {"nothing", [](Skeleton&, AnimationState&) {}},
      {"root moved", [](Skeleton& s, AnimationState&) { s.x = 4; }},
      {"facing flipped", [](Skeleton& s, AnimationState&) { s.SetFlipX(true); }},
      {"bone written", [](Skeleton& s, AnimationState&) { s.FindBone("hip")->local().rotation = 30; }},
      {"slot written",
       [](Skeleton& s, AnimationState&) {
         s.FindSlot("gun")->color() = {0, 1, 0, 1};
       }},
      {"override set", [](Skeleton& s, AnimationState&) { s.SetBoneOverride("arm", 10); }},
      {"back to setup", [](Skeleton& s, AnimationState&) { s.SetToSetupPose(); }},
      {"new animation", [](Skeleton&, AnimationState& st) { st.SetAnimation(0, "shoot", false); }},
      {"entry seeked", [](Skeleton&, AnimationState& st) { st.GetCurrent(0)->trackTime = 0.1f; }},
      {"weight changed", [](Skeleton&, AnimationState& st) { st.GetCurrent(1)->alpha = 0.5f; }},
      {"track cleared", [](Skeleton&, AnimationState& st) { st.ClearTrack(1); }},
      {"state advanced", [](Skeleton&, AnimationState& st) { st.Update(0.3f); }},
  };
  for (const Case& c : cases) {
    auto data = ReadRig(kArmRig);
    SkeletonInstance inst;
    inst.Initialize(data);
    inst.state().data().defaultMix = 0.5f;
    inst.state().SetAnimation(0, "walk", true);
    inst.state().SetAnimation(1, "raise", true);
    inst.state().SetAnimation(2, "shoot", true)->timeScale = 0.6f;  // keys the gun slot
    Skeleton ref(data);
    AnimationState refState(data);
    refState.data().defaultMix = 0.5f;
    refState.SetAnimation(0, "walk", true);
    refState.SetAnimation(1, "raise", true);
    refState.SetAnimation(2, "shoot", true)->timeScale = 0.6f;
    for (int frame = 0; frame < 6; ++frame) {
      const std::string label = std::string(c.name) + ", frame " + std::to_string(frame);
      inst.Update(0.25f);
      refState.Update(0.25f);
      refState.Apply(ref);
      ref.UpdateWorldTransform();
      c.between(inst.skeleton(), inst.state());
      c.between(ref, refState);
      // Each frame reads a different part first: slots, locals, world transforms.
      const int gun = data->FindSlot("gun");
      const Slot& a = std::as_const(inst.skeleton()).slots()[gun];
      const Slot& b = std::as_const(ref).slots()[gun];
      if (frame % 3 == 0) {
        EXPECT_EQ(a.color(), b.color()) << label;
        EXPECT_EQ(a.attachmentName(), b.attachmentName()) << label;
      }
      if (frame % 3 == 1) {
        const std::vector<BoneLocal> la = Locals(inst.skeleton()), lb = Locals(ref);
        for (size_t i = 0; i < la.size(); ++i) {
          EXPECT_TRUE(la[i].x == lb[i].x && la[i].y == lb[i].y && la[i].rotation == lb[i].rotation &&
                      la[i].scaleX == lb[i].scaleX && la[i].scaleY == lb[i].scaleY)
              << label << ": bone " << i;
        }
      }
      ExpectSameBits(Worlds(inst.skeleton()), Worlds(ref), label);
      EXPECT_EQ(a.color(), b.color()) << label;
    }
  }
}

// A figure with nothing playing (a gauge) skips its update while the pose it deferred still
// waits. Whatever happens between frames, read or not, what is read must be what updating and
// posing at once gave, and notifications of a track set and cleared meanwhile are still delivered.
TEST(SkeletonInstanceTest, AnIdleFigureReadsAsIfPosedEveryFrame) {
  struct Case {
    const char* name;
    void (*between)(int frame, Skeleton&, AnimationState&);
  };
  const Case cases[] = {
      {"nothing", [](int, Skeleton&, AnimationState&) {}},
      {"root moved", [](int f, Skeleton& s, AnimationState&) { s.x = static_cast<float>(f); }},
      {"facing flipped", [](int f, Skeleton& s, AnimationState&) { s.SetFlipX(f % 2 == 1); }},
      {"bone written once",
       [](int f, Skeleton& s, AnimationState&) {
         if (f == 2) s.FindBone("arm")->local().rotation = 20;
       }},
      {"slot written once",
       [](int f, Skeleton& s, AnimationState&) {
         if (f == 4) s.FindSlot("gun")->color() = {0, 1, 0, 1};
       }},
      {"override set once",
       [](int f, Skeleton& s, AnimationState&) {
         if (f == 1) s.SetBoneOverride("arm", 10);
       }},
      {"override cleared",
       [](int f, Skeleton& s, AnimationState&) {
         if (f == 0) s.SetBoneOverride("arm", 10);
         if (f == 3) s.ClearBoneOverrides();
       }},
      {"animation started",
       [](int f, Skeleton&, AnimationState& st) {
         if (f == 2) st.SetAnimation(0, "raise", true);
       }},
      {"set and cleared",
       [](int f, Skeleton&, AnimationState& st) {
         if (f % 3 == 1) {
           st.SetAnimation(1, "shoot", false);
           st.ClearTrack(1);
         }
       }},
      {"played and cleared",
       [](int f, Skeleton&, AnimationState& st) {
         if (f == 1) st.SetAnimation(2, "raise", false);
         if (f == 3) st.ClearTracks();
       }},
  };
  for (const Case& c : cases) {
    auto data = ReadRig(kArmRig);
    SkeletonInstance inst;
    inst.Initialize(data);
    Skeleton ref(data);
    AnimationState refState(data);
    std::vector<std::string> seen, refSeen;
    inst.state().AddStartListener([&](TrackEntry& e) { seen.push_back("start " + e.animation().name()); });
    inst.state().AddEndListener([&](TrackEntry& e) { seen.push_back("end " + e.animation().name()); });
    refState.AddStartListener([&](TrackEntry& e) { refSeen.push_back("start " + e.animation().name()); });
    refState.AddEndListener([&](TrackEntry& e) { refSeen.push_back("end " + e.animation().name()); });
    const int gun = data->FindSlot("gun");
    for (int frame = 0; frame < 8; ++frame) {
      const std::string label = std::string(c.name) + ", frame " + std::to_string(frame);
      inst.Update(0.25f);
      refState.Update(0.25f);
      refState.Apply(ref);
      ref.UpdateWorldTransform();
      c.between(frame, inst.skeleton(), inst.state());
      c.between(frame, ref, refState);
      // Unread frames leave the deferred pose waiting into the next update.
      if (frame % 3 == 2 || frame == 7) {
        ExpectSameBits(Worlds(inst.skeleton()), Worlds(ref), label);
        const std::vector<BoneLocal> la = Locals(inst.skeleton()), lb = Locals(ref);
        for (size_t i = 0; i < la.size(); ++i)
          EXPECT_TRUE(la[i].x == lb[i].x && la[i].rotation == lb[i].rotation) << label << ": bone " << i;
        EXPECT_EQ(std::as_const(inst.skeleton()).slots()[gun].color(),
                  std::as_const(ref).slots()[gun].color())
            << label;
      }
      EXPECT_EQ(seen, refSeen) << label;
    }
  }
}

// Callbacks run inside an update: what they read is the pose before it, and what they change on
// the tracks shows in the pose after it, as when the state was updated and posed at once.
TEST(SkeletonInstanceTest, CallbacksInsideAnUpdateReadTheLastPoseAndTheirChangesShow) {
  auto data = ReadRig(kArmRig);
  SkeletonInstance inst;
  inst.Initialize(data);
  Skeleton ref(data);
  AnimationState refState(data);
  std::vector<float> seen, refSeen;
  auto hook = [](AnimationState& st, Skeleton& sk, std::vector<float>& out) {
    st.SetAnimation(0, "walk", true);
    st.SetAnimation(1, "raise", true);
    st.AddEventListener([&st, &sk, &out](TrackEntry&, const Event&) {
      out.push_back(sk.FindBone("hand")->worldPosition().x);
      TrackEntry* upper = st.GetCurrent(1);
      upper->alpha = upper->alpha < 1 ? 1.0f : 0.5f;
      upper->trackTime += 0.1f;
    });
    st.AddCompleteListener([&sk, &out](TrackEntry&) { out.push_back(sk.FindBone("arm")->local().rotation); });
  };
  hook(inst.state(), inst.skeleton(), seen);
  hook(refState, ref, refSeen);
  for (int frame = 0; frame < 24; ++frame) {
    const std::string label = "frame " + std::to_string(frame);
    inst.Update(0.13f);
    refState.Update(0.13f);
    refState.Apply(ref);
    ref.UpdateWorldTransform();
    if (frame % 4 == 3) ExpectSameBits(Worlds(inst.skeleton()), Worlds(ref), label);
    ASSERT_EQ(seen, refSeen) << label;
  }
  EXPECT_GT(seen.size(), 8u);
}

// A listener runs between the animation and the composing: it sees the last pose's world, even
// when nothing read that world before.
TEST(SkeletonInstanceTest, ListenersReadTheWorldOfTheLastPose) {
  auto data = ReadRig(kArmRig);
  SkeletonInstance inst, twin;
  inst.Initialize(data);
  twin.Initialize(data);
  inst.state().SetAnimation(0, "raise", false);
  twin.state().SetAnimation(0, "raise", false);
  std::vector<runtime::Vec2> seen;
  inst.AddUpdateLocalListener([&](Skeleton& sk) { seen.push_back(sk.FindBone("hand")->worldPosition()); });
  inst.Update(0.5f);
  twin.Update(0.5f);
  const runtime::Vec2 first = twin.skeleton().FindBone("hand")->worldPosition();
  inst.Update(0.25f);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].x, first.x);
  EXPECT_EQ(seen[1].y, first.y);
  EXPECT_NE(inst.skeleton().FindBone("hand")->worldPosition().x, first.x);  // and the new pose moved it
}

// A figure left still (a finished animation) poses nothing new until something changes: then a
// bone that game code reads (a muzzle) must move at once.
TEST(SkeletonInstanceTest, AStillFigureMovesWhenANewAnimationStarts) {
  SkeletonInstance inst;
  inst.Initialize(ReadRig(kArmRig));
  inst.state().SetAnimation(0, "raise", false);
  for (int i = 0; i < 5; ++i) inst.Update(0.5f);  // ended at 1 s: held
  const runtime::Vec2 held = inst.skeleton().FindBone("hand")->worldPosition();
  EXPECT_NEAR(held.x, 0.5f - 1, 1e-4f);  // arm at 180 degrees
  inst.Update(0.5f);
  EXPECT_EQ(inst.skeleton().FindBone("hand")->worldPosition().x, held.x);
  inst.state().SetAnimation(0, "shoot", false);
  inst.PoseIfChanged();  // as drawing does
  const runtime::Vec2 moved = inst.skeleton().FindBone("hand")->worldPosition();
  const float r = (90 - 135) * runtime::kDeg2Rad;
  EXPECT_NEAR(moved.x, 0.5f + std::cos(r), 1e-4f);
  EXPECT_NEAR(moved.y, 1 + std::sin(r), 1e-4f);
  inst.Update(0.1f);
  EXPECT_NEAR(inst.skeleton().FindBone("hand")->worldPosition().y, 1 + std::sin(r), 1e-4f);
}

}  // namespace
}  // namespace engine::anim
