#pragma once
// The animatable local state of a skeleton: each bone's local transform and each slot's colour
// and attachment. Timelines write into a Pose; mixing blends two of them.

#include <vector>

#include "engine/runtime/Math.h"

namespace engine::anim {

struct BoneLocal {
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotPose {
  runtime::Color color = runtime::Color::White();
  int attachmentName = -1;  // interned attachment name, -1 for none
};

class Skeleton;

// Watches a skeleton's pose for its bones and slots. Posing may wait (the animation's pose, then
// the world transforms) until the pose or a world transform is read: every reading accessor
// runs what waits first, so it reads what posing at once would have left. Every writing
// accessor also runs what waits first (it would have been there before the write), then bumps
// the generation, which marks what was applied or composed from the pose as stale. A reference
// from an accessor is for that read or write only, not to keep.
class PoseTracker {
 public:
  explicit PoseTracker(Skeleton* owner) : owner_(owner) {}
  PoseTracker(const PoseTracker&) = delete;
  PoseTracker& operator=(const PoseTracker&) = delete;

  void Touch() {
    EnsureWorld();
    ++generation_;
  }
  void EnsurePose() const {
    if (posePending_) RunPose();
  }
  void EnsureWorld() const {
    EnsurePose();
    if (worldPending_) ComposePending();
  }
  unsigned generation() const { return generation_; }

 private:
  friend class Skeleton;
  void RunPose() const;
  void ComposePending() const;

  Skeleton* owner_;
  unsigned generation_ = 0;
  mutable bool posePending_ = false, worldPending_ = false;
  void (*poser_)(void*, Skeleton&) = nullptr;
  void* poserContext_ = nullptr;
};

struct Pose {
  std::vector<BoneLocal> bones;
  std::vector<SlotPose> slots;

  // this = this + (to - this) * t. Rotations take the shorter way round; attachments switch to
  // `to` as soon as it has any weight, so a mix shows the incoming animation's attachments.
  void BlendTowards(const Pose& to, float t) {
    for (size_t i = 0; i < bones.size(); ++i) {
      BoneLocal& a = bones[i];
      const BoneLocal& b = to.bones[i];
      a.x += (b.x - a.x) * t;
      a.y += (b.y - a.y) * t;
      a.rotation += runtime::Mathf::DeltaAngle(a.rotation, b.rotation) * t;
      a.scaleX += (b.scaleX - a.scaleX) * t;
      a.scaleY += (b.scaleY - a.scaleY) * t;
    }
    for (size_t i = 0; i < slots.size(); ++i) {
      slots[i].color = runtime::Color::Lerp(slots[i].color, to.slots[i].color, t);
      if (t > 0) slots[i].attachmentName = to.slots[i].attachmentName;
    }
  }
};

}  // namespace engine::anim
