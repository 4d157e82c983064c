#pragma once
// A posable instance of a rig: bones with local and world transforms, slots, the current skin,
// facing through the sign of its scale, and a skeleton-wide tint and alpha.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/Bone.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/Slot.h"

namespace engine::anim {

// One attachment to draw, in skeleton space, in draw order.
struct SkeletonDrawItem {
  const Attachment* attachment = nullptr;
  int slot = 0;
  runtime::Affine2 transform;  // attachment frame -> skeleton space
  runtime::Color color;        // skeleton tint x slot colour
  float gaugeFill = 1;
};

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;

  const SkeletonData& data() const { return *data_; }
  const std::shared_ptr<const SkeletonData>& dataPtr() const { return data_; }

  // Root placement. The sign of scaleX is the horizontal facing (negative = flipped), likewise
  // scaleY vertically.
  float x = 0, y = 0;
  float scaleX = 1, scaleY = 1;
  // Multiplies every slot's colour: tint in rgb, skeleton-wide alpha in a.
  runtime::Color color = runtime::Color::White();

  bool flipX() const { return scaleX < 0; }
  bool flipY() const { return scaleY < 0; }
  void SetFlipX(bool flip) { scaleX = flip ? -std::fabs(scaleX) : std::fabs(scaleX); }
  void SetFlipY(bool flip) { scaleY = flip ? -std::fabs(scaleY) : std::fabs(scaleY); }
  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }

  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  std::vector<Slot>& slots() { return slots_; }
  const std::vector<Slot>& slots() const { return slots_; }
  Bone* FindBone(std::string_view name);
  Slot* FindSlot(std::string_view name);

  // The writable pose is for immediate writes (see PoseTracker).
  Pose& pose() {
    tracker_.Touch();
    return pose_;
  }
  const Pose& pose() const {
    tracker_.EnsurePose();
    return pose_;
  }
  // Changes whenever the pose may have been written; with serial(), names a pose state.
  unsigned poseGeneration() const { return tracker_.generation(); }
  uint64_t serial() const { return serial_; }
  const Pose& setupPose() const { return setup_; }

  void SetToSetupPose();
  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();
  // Bones, and the slots some animation keys, back to setup: the base every Apply starts from.
  void ResetAnimatedToSetup();

  // Applies bone overrides, then composes every bone's world transform. A bone whose local
  // values and parent are as they were last time keeps its world transform, and one whose
  // rotation is unchanged keeps its sine and cosine: both are what composing again would give.
  void UpdateWorldTransform();
  // The same, except that composing waits until a world transform is read or the pose is
  // written: it then uses the root placement of this call, so what is read is what
  // UpdateWorldTransform here would have left.
  void DeferWorldTransform() {
    tracker_.worldPending_ = false;
    // Else after the pose, when it is written.
    if (!tracker_.posePending_ && !overrides_.empty()) ApplyOverrides();
    pendingRoot_[0] = scaleX;
    pendingRoot_[1] = scaleY;
    pendingRoot_[2] = x;
    pendingRoot_[3] = y;
    tracker_.worldPending_ = true;
  }

  // A pose to be written when the pose is first read or written (AnimationState::DeferApply):
  // `poser(context, *this)` writes it, the bone overrides follow. Runs it now if one waits.
  void DeferPose(void (*poser)(void*, Skeleton&), void* context) {
    tracker_.EnsurePose();
    tracker_.poser_ = poser;
    tracker_.poserContext_ = context;
    tracker_.posePending_ = true;
  }
  void FlushPendingPose() { tracker_.EnsurePose(); }
  // A pose deferred by DeferPose(poser, context) still waits.
  bool PosePendingFrom(void (*poser)(void*, Skeleton&), const void* context) const {
    return tracker_.posePending_ && tracker_.poser_ == poser && tracker_.poserContext_ == context;
  }

  // Skins. SetSkin by name takes one of the rig's skins (false if there is none of that name);
  // SetSkin(skin) keeps a copy, e.g. one combined from several rig skins.
  bool SetSkin(std::string_view name);
  void SetSkin(const Skin& skin);
  const Skin* skin() const { return skin_; }
  unsigned skinVersion() const { return skinVersion_; }
  const Attachment* GetAttachment(int slotIndex, int nameId) const;
  // Shows the named attachment in the slot ("" hides it). False if the slot is unknown or no
  // skin of the rig has that attachment for it.
  bool SetAttachment(std::string_view slotName, std::string_view attachmentName);

  // Overrides applied after the pose, before world transforms (e.g. an aiming bone). Values are
  // the bone's local rotation (degrees) or local position. Clearing restores the setup values.
  bool SetBoneOverride(std::string_view boneName, float rotation);
  bool SetBoneOverridePosition(std::string_view boneName, runtime::Vec2 localPosition);
  void ClearBoneOverride(std::string_view boneName);
  void ClearBoneOverrides();

  // Fills every gauge slot (0..1).
  void SetGaugeFill(float fill);

  // Appends the visible attachments in draw order.
  void CollectDrawItems(std::vector<SkeletonDrawItem>& out) const;

 private:
  struct BoneOverride {
    int bone;
    bool rotate = false, translate = false;
    float rotation = 0;
    runtime::Vec2 position;
  };
  BoneOverride* OverrideFor(int bone);
  void ApplyOverrides();
  void ComposeWorld(const float root[4]);
  friend class PoseTracker;
  friend class SkeletonInstance;
  // Only SkeletonInstance::Pose, which poses again before anything else runs: what was still
  // waiting can never be read.
  void DropPending() { tracker_.posePending_ = tracker_.worldPending_ = false; }

  std::shared_ptr<const SkeletonData> data_;
  Pose setup_, pose_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  const Skin* skin_ = nullptr;
  Skin ownSkin_;
  unsigned skinVersion_ = 1;
  std::vector<BoneOverride> overrides_;
  // Per bone, what its world transform was last composed from.
  struct Composed {
    BoneLocal local;
    float cos = 1, sin = 0;
    runtime::Affine2 matrix;  // the local transform
    bool moved = false;       // its world transform changed in the last pass
  };
  std::vector<Composed> composed_;
  float composedRoot_[4] = {};
  float pendingRoot_[4] = {};
  unsigned composedGeneration_ = 0;
  bool composedValid_ = false;
  uint64_t serial_;
  PoseTracker tracker_{this};
};

}  // namespace engine::anim
