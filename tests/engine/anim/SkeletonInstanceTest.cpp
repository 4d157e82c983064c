#include "engine/anim/SkeletonInstance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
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

// An instance composes its world transforms only when they are first read. Whatever happens
// between the pose and that read, what is read must be what composing at the pose gave: the
// reference composes at once, as posing did before.
TEST(SkeletonInstanceTest, WorldTransformsReadLaterAreThoseOfThePose) {
  struct Case {
    const char* name;
    void (*between)(Skeleton&);
  };
  const Case cases[] = {
      {"nothing", [](Skeleton&) {}},
      {"root moved", [](Skeleton& s) { s.x = 4; }},
      {"facing flipped", [](Skeleton& s) { s.SetFlipX(true); }},
      {"bone written", [](Skeleton& s) { s.FindBone("hip")->local().rotation = 30; }},
      {"override set", [](Skeleton& s) { s.SetBoneOverride("arm", 10); }},
      {"back to setup", [](Skeleton& s) { s.SetToSetupPose(); }},
  };
  for (const Case& c : cases) {
    auto data = ReadRig(kArmRig);
    SkeletonInstance inst;
    inst.Initialize(data);
    inst.state().SetAnimation(0, "walk", true);
    inst.state().SetAnimation(1, "raise", true);
    Skeleton ref(data);
    AnimationState refState(data);
    refState.SetAnimation(0, "walk", true);
    refState.SetAnimation(1, "raise", true);
    for (int frame = 0; frame < 3; ++frame) {
      const std::string label = std::string(c.name) + ", frame " + std::to_string(frame);
      inst.Update(0.25f);
      refState.Update(0.25f);
      refState.Apply(ref);
      ref.UpdateWorldTransform();
      c.between(inst.skeleton());
      c.between(ref);
      ExpectSameBits(Worlds(inst.skeleton()), Worlds(ref), label);
    }
  }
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
