#pragma once
// Keyed values of one property over an animation's time: a bone's rotation, translation or
// scale, or a slot's colour or attachment. Bone values are relative to the setup pose, so one
// animation fits rigs of different proportions: rotation and translation are added to the setup
// values, scale multiplies them. Colours and attachments are absolute.

#include <vector>

#include "engine/anim/BoneData.h"
#include "engine/anim/Curve.h"
#include "engine/anim/Pose.h"

namespace engine::anim {

class Timeline {
 public:
  enum class Type { Rotate, Translate, Scale, Color, Attachment };

  Timeline(Type type, int target) : type_(type), target_(target) {}

  Type type() const { return type_; }
  int target() const { return target_; }  // bone index, or slot index for Color/Attachment
  size_t keyCount() const { return times_.size(); }
  float lastTime() const { return times_.empty() ? 0 : times_.back(); }
  static int ValueCount(Type type);

  // Keys must be added in non-decreasing time. `values` holds ValueCount(type) floats; for an
  // Attachment timeline pass the interned name (-1 for none) in `attachmentName` instead.
  void AddKey(float time, const float* values, Curve curve, int attachmentName = -1);

  // Writes the value at `time` into the pose; before the first key the first key holds, after
  // the last the last.
  void Apply(const std::vector<BoneData>& setup, Pose& pose, float time) const;

 private:
  Type type_;
  int target_;
  std::vector<float> times_;
  std::vector<float> values_;
  std::vector<Curve> curves_;  // curves_[i] shapes the segment from key i to key i + 1
  std::vector<int> names_;
};

}  // namespace engine::anim
