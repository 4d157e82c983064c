#pragma once
// One slot of a Skeleton: its colour and attachment (part of the pose), and the gauge fill used
// when its attachment is a gauge bar.

#include <algorithm>
#include <cmath>

#include "engine/anim/Attachment.h"
#include "engine/anim/Pose.h"
#include "engine/anim/SlotData.h"

namespace engine::anim {

class Skeleton;

class Slot {
 public:
  Slot(const SlotData& data, SlotPose* pose, const Skeleton* skeleton, PoseTracker* tracker)
      : data_(&data), pose_(pose), skeleton_(skeleton), tracker_(tracker) {}

  const SlotData& data() const { return *data_; }
  int index() const { return data_->index; }
  int bone() const { return data_->bone; }

  // The writable colour is for an immediate write (see PoseTracker).
  runtime::Color& color() {
    tracker_->Touch();
    return pose_->color;
  }
  const runtime::Color& color() const {
    tracker_->EnsurePose();
    return pose_->color;
  }
  int attachmentName() const {
    tracker_->EnsurePose();
    return pose_->attachmentName;
  }
  void SetAttachmentName(int nameId) {
    tracker_->Touch();
    pose_->attachmentName = nameId;
  }
  // The attachment shown, looked up by name in the skeleton's skin, then its rig's default skin.
  const Attachment* attachment() const;

  // Fill fraction (0..1) of a gauge attachment in this slot.
  float gaugeFill() const { return gaugeFill_; }
  void SetGaugeFill(float fill) { gaugeFill_ = std::isfinite(fill) ? std::clamp(fill, 0.0f, 1.0f) : 0.0f; }

 private:
  friend class Skeleton;  // fills every slot with one value made valid once
  const SlotData* data_;
  SlotPose* pose_;
  const Skeleton* skeleton_;
  PoseTracker* tracker_;
  float gaugeFill_ = 1;
  // Lookup cache: valid while the name and the skeleton's skin version are unchanged.
  mutable int cachedName_ = -2;
  mutable unsigned cachedSkinVersion_ = 0;
  mutable const Attachment* cached_ = nullptr;
};

}  // namespace engine::anim
