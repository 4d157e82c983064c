#pragma once
// One bone of a Skeleton: its local transform (part of the skeleton's pose) and the world
// transform composed from its parent's by Skeleton::UpdateWorldTransform.

#include "engine/anim/BoneData.h"
#include "engine/anim/Pose.h"
#include "engine/runtime/Math.h"

namespace engine::anim {

class Bone {
 public:
  Bone(const BoneData& data, BoneLocal* local, PoseTracker* tracker)
      : data_(&data), local_(local), tracker_(tracker) {}

  const BoneData& data() const { return *data_; }
  int index() const { return data_->index; }
  int parent() const { return data_->parent; }

  // Local transform relative to the parent bone (degrees for rotation). The writable one is for
  // an immediate write: the pose counts as changed from the call on.
  BoneLocal& local() {
    tracker_->Touch();
    return *local_;
  }
  const BoneLocal& local() const {
    tracker_->EnsurePose();
    return *local_;
  }

  // Skeleton space: the skeleton's own position, scale (facing) and the bone chain applied, as
  // of the last pose (composed when first read).
  const runtime::Affine2& world() const {
    tracker_->EnsureWorld();
    return world_;
  }
  runtime::Vec2 worldPosition() const { return {world().tx, world().ty}; }
  float worldRotation() const;  // degrees of the bone's x axis
  float worldScaleX() const;
  float worldScaleY() const;
  runtime::Vec2 LocalToWorld(runtime::Vec2 p) const { return world().Apply(p); }
  runtime::Vec2 WorldToLocal(runtime::Vec2 p) const { return world().Inverse().Apply(p); }

 private:
  // Only the skeleton composes world transforms: it keeps what each was composed from.
  friend class Skeleton;
  void SetWorld(const runtime::Affine2& world) { world_ = world; }

  const BoneData* data_;
  BoneLocal* local_;
  PoseTracker* tracker_;
  runtime::Affine2 world_;
};

}  // namespace engine::anim
