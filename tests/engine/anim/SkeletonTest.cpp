#include "engine/anim/Skeleton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "AnimTestRigs.h"

namespace engine::anim {
namespace {

using runtime::Vec2;
using testing::kArmRig;
using testing::ReadRig;

constexpr float kEps = 1e-4f;

void ExpectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, kEps);
  EXPECT_NEAR(actual.y, expected.y, kEps);
}

TEST(SkeletonTest, LoaderOrdersBonesParentsFirst) {
  auto data = ReadRig(kArmRig);
  ASSERT_TRUE(data);
  const auto& bones = data->bones();
  ASSERT_EQ(bones.size(), 4u);
  for (const BoneData& b : bones) {
    if (b.parent >= 0) {
      EXPECT_LT(b.parent, b.index) << b.name;
    }
  }
  EXPECT_EQ(bones[data->FindBone("hand")].parent, data->FindBone("arm"));
}

TEST(SkeletonTest, SetupPoseWorldTransformsMatchHandComputedValues) {
  Skeleton sk(ReadRig(kArmRig));
  sk.UpdateWorldTransform();
  // hip at (0, 1); arm 0.5 along hip's x, turned 90 degrees; hand 1 along arm's (upward) x.
  ExpectNear(sk.FindBone("hip")->worldPosition(), {0, 1});
  ExpectNear(sk.FindBone("arm")->worldPosition(), {0.5f, 1});
  EXPECT_NEAR(sk.FindBone("arm")->worldRotation(), 90, kEps);
  ExpectNear(sk.FindBone("hand")->worldPosition(), {0.5f, 2});
  EXPECT_NEAR(sk.FindBone("hand")->worldRotation(), 90, kEps);
}

TEST(SkeletonTest, PositionScaleAndFlipsApplyToTheWholeTree) {
  Skeleton sk(ReadRig(kArmRig));
  sk.x = 10;
  sk.y = -1;
  sk.SetFlipX(true);
  sk.UpdateWorldTransform();
  EXPECT_TRUE(sk.flipX());
  EXPECT_FLOAT_EQ(sk.scaleX, -1);
  // Mirrored about the skeleton's x: hand at (10 - 0.5, -1 + 2).
  ExpectNear(sk.FindBone("hand")->worldPosition(), {9.5f, 1});

  sk.SetFlipX(false);
  sk.SetFlipY(true);
  sk.scaleY = -2;  // flip and scale together: the sign is the facing
  EXPECT_TRUE(sk.flipY());
  sk.UpdateWorldTransform();
  ExpectNear(sk.FindBone("hand")->worldPosition(), {10.5f, -1 - 4});
  // A local point one unit along the hand's x axis: up in the rig, down once flipped.
  ExpectNear(sk.FindBone("hand")->LocalToWorld({1, 0}), {10.5f, -1 - 6});
  ExpectNear(sk.FindBone("hand")->WorldToLocal({10.5f, -7}), {1, 0});
}

TEST(SkeletonTest, LocalPoseChangesPropagateToChildren) {
  Skeleton sk(ReadRig(kArmRig));
  sk.FindBone("hip")->local().rotation = 90;
  sk.FindBone("hip")->local().scaleX = 2;
  sk.UpdateWorldTransform();
  // hip turned up and stretched 2x along its x: arm at hip + R90 * (0.5 * 2, 0) = (0, 2).
  ExpectNear(sk.FindBone("arm")->worldPosition(), {0, 2});
  EXPECT_NEAR(runtime::Mathf::DeltaAngle(sk.FindBone("arm")->worldRotation(), 180), 0, kEps);
  // hand: 1 unit along the arm's world x axis, which now points left.
  ExpectNear(sk.FindBone("hand")->worldPosition(), {-1, 2});
}

// World transforms composed from scratch: a fresh skeleton's first pass composes every bone.
void ExpectSameWorldAsFresh(const Skeleton& sk, const std::string& label) {
  Skeleton fresh(sk.dataPtr());
  std::copy(sk.pose().bones.begin(), sk.pose().bones.end(), fresh.pose().bones.begin());
  fresh.x = sk.x;
  fresh.y = sk.y;
  fresh.scaleX = sk.scaleX;
  fresh.scaleY = sk.scaleY;
  fresh.UpdateWorldTransform();
  for (size_t i = 0; i < sk.bones().size(); ++i) {
    const runtime::Affine2& a = sk.bones()[i].world();
    const runtime::Affine2& b = fresh.bones()[i].world();
    // Bit for bit: keeping a transform must give what composing it again gives.
    EXPECT_TRUE(a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty)
        << label << ": bone " << sk.bones()[i].data().name;
  }
}

TEST(SkeletonTest, WorldTransformsFollowEveryChangeAfterAStillPeriod) {
  struct Case {
    const char* name;
    void (*change)(Skeleton&);
    const char* moved;  // a bone whose world position the change moves
  };
  const Case cases[] = {
      {"hip rotation", [](Skeleton& s) { s.FindBone("hip")->local().rotation = 30; }, "hand"},
      {"hip x", [](Skeleton& s) { s.FindBone("hip")->local().x = 0.25f; }, "hand"},
      {"arm scale only", [](Skeleton& s) { s.FindBone("arm")->local().scaleX = 2; }, "hand"},
      {"arm scale y only", [](Skeleton& s) { s.FindBone("arm")->local().scaleY = -1; }, ""},
      {"hand y", [](Skeleton& s) { s.FindBone("hand")->local().y = 0.5f; }, "hand"},
      {"root position", [](Skeleton& s) { s.y = 3; }, "arm"},
      {"facing", [](Skeleton& s) { s.SetFlipX(true); }, "arm"},
      {"vertical scale", [](Skeleton& s) { s.scaleY = 0.5f; }, "hand"},
      {"rotation override", [](Skeleton& s) { s.SetBoneOverride("arm", 0); }, "hand"},
      {"position override",
       [](Skeleton& s) {
         s.SetBoneOverridePosition("hand", {0, 2});
       },
       "hand"},
  };
  for (const Case& c : cases) {
    Skeleton sk(ReadRig(kArmRig));
    sk.UpdateWorldTransform();
    sk.UpdateWorldTransform();  // still: nothing to compose again
    const Vec2 before = c.moved[0] ? sk.FindBone(c.moved)->worldPosition() : Vec2{};
    c.change(sk);
    sk.UpdateWorldTransform();
    ExpectSameWorldAsFresh(sk, c.name);
    if (c.moved[0]) {
      const Vec2 after = sk.FindBone(c.moved)->worldPosition();
      EXPECT_TRUE(after.x != before.x || after.y != before.y) << c.name;
    }
    sk.UpdateWorldTransform();
    ExpectSameWorldAsFresh(sk, std::string(c.name) + ", still again");
    // And back: the values it had before the change compose as before.
    sk.ClearBoneOverrides();
    sk.SetToSetupPose();
    sk.x = sk.y = 0;
    sk.scaleX = sk.scaleY = 1;
    sk.UpdateWorldTransform();
    ExpectSameWorldAsFresh(sk, std::string(c.name) + ", undone");
    if (c.moved[0]) {
      const Vec2 undone = sk.FindBone(c.moved)->worldPosition();
      EXPECT_EQ(undone.x, before.x) << c.name;
      EXPECT_EQ(undone.y, before.y) << c.name;
    }
  }
}

TEST(SkeletonTest, SkinsResolveAttachmentsAndLaterSkinsWinWhenCombined) {
  auto data = ReadRig(kArmRig);
  Skeleton sk(data);
  Slot* body = sk.FindSlot("body");
  Slot* gun = sk.FindSlot("gun");
  // Default skin only: the body resolves, the gun has no "gun" attachment outside gun skins.
  ASSERT_TRUE(body->attachment());
  EXPECT_EQ(body->attachment()->fill, runtime::Color::Hex(0x336699));
  EXPECT_EQ(gun->attachment(), nullptr);

  Skin custom("custom");
  custom.AddSkin(*data->FindSkin("Gun/AK"));
  custom.AddSkin(*data->FindSkin("Skin/Red"));
  custom.AddSkin(*data->FindSkin("Gun/Bizon"));  // conflicts with Gun/AK on gun/gun: Bizon wins
  sk.SetSkin(custom);
  ASSERT_TRUE(gun->attachment());
  EXPECT_FLOAT_EQ(gun->attachment()->width, 0.6f);
  EXPECT_EQ(body->attachment()->fill, runtime::Color::Hex(0xcc2222));  // skin beats default

  Skin other("other");
  other.AddSkin(*data->FindSkin("Gun/Bizon"));
  other.AddSkin(*data->FindSkin("Gun/AK"));
  sk.SetSkin(other);
  EXPECT_FLOAT_EQ(gun->attachment()->width, 0.8f);
  EXPECT_EQ(body->attachment()->fill, runtime::Color::Hex(0x336699));  // falls back to default

  EXPECT_TRUE(sk.SetSkin("Gun/Bizon"));
  EXPECT_FLOAT_EQ(gun->attachment()->width, 0.6f);
  EXPECT_FALSE(sk.SetSkin("Gun/Nope"));
  EXPECT_EQ(sk.skin()->name(), "Gun/Bizon");
}

TEST(SkeletonTest, SetAttachmentChecksSlotAndName) {
  Skeleton sk(ReadRig(kArmRig));
  EXPECT_TRUE(sk.SetAttachment("gun", "flash"));
  EXPECT_EQ(sk.FindSlot("gun")->attachment()->type, Attachment::Type::Ellipse);
  EXPECT_TRUE(sk.SetAttachment("gun", ""));
  EXPECT_EQ(sk.FindSlot("gun")->attachment(), nullptr);
  EXPECT_FALSE(sk.SetAttachment("gun", "body"));  // exists, but not for this slot
  EXPECT_FALSE(sk.SetAttachment("nope", "flash"));
}

TEST(SkeletonTest, BoneOverridesApplyAfterThePoseAndClearToSetup) {
  Skeleton sk(ReadRig(kArmRig));
  ASSERT_TRUE(sk.SetBoneOverride("arm", 0));
  sk.FindBone("arm")->local().rotation = 45;  // what an animation would write
  sk.UpdateWorldTransform();
  ExpectNear(sk.FindBone("hand")->worldPosition(), {1.5f, 1});
  ASSERT_TRUE(sk.SetBoneOverridePosition("hand", {2, 0}));
  sk.UpdateWorldTransform();
  ExpectNear(sk.FindBone("hand")->worldPosition(), {2.5f, 1});
  EXPECT_FALSE(sk.SetBoneOverride("missing", 1));

  sk.ClearBoneOverrides();
  sk.UpdateWorldTransform();
  ExpectNear(sk.FindBone("hand")->worldPosition(), {0.5f, 2});
}

TEST(SkeletonTest, DrawItemsFollowDrawOrderTintAndGaugeFill) {
  Skeleton sk(ReadRig(kArmRig));
  sk.SetSkin("Gun/AK");
  sk.color = {1, 0.5f, 0.5f, 0.8f};
  sk.FindSlot("gun")->color() = {1, 1, 1, 0.5f};
  sk.FindSlot("gun")->SetGaugeFill(7);  // clamped
  sk.UpdateWorldTransform();
  std::vector<SkeletonDrawItem> items;
  sk.CollectDrawItems(items);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].slot, sk.FindSlot("body")->index());
  EXPECT_EQ(items[1].slot, sk.FindSlot("gun")->index());
  EXPECT_FLOAT_EQ(items[1].color.a, 0.4f);
  EXPECT_FLOAT_EQ(items[1].color.g, 0.5f);
  EXPECT_FLOAT_EQ(items[1].gaugeFill, 1);
  ExpectNear({items[1].transform.tx, items[1].transform.ty}, {0.5f, 2});

  sk.SetAlpha(0);
  items.clear();
  sk.CollectDrawItems(items);
  EXPECT_TRUE(items.empty());
}

}  // namespace
}  // namespace engine::anim
