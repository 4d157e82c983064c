#include "engine/anim/Timeline.h"

#include <algorithm>

namespace engine::anim {

int Timeline::ValueCount(Type type) {
  switch (type) {
    case Type::Rotate:
      return 1;
    case Type::Translate:
    case Type::Scale:
      return 2;
    case Type::Color:
      return 4;
    case Type::Attachment:
      return 0;
  }
  return 0;
}

void Timeline::AddKey(float time, const float* values, Curve curve, int attachmentName) {
  times_.push_back(time);
  int n = ValueCount(type_);
  for (int i = 0; i < n; ++i) values_.push_back(values[i]);
  curves_.push_back(curve);
  if (type_ == Type::Attachment) names_.push_back(attachmentName);
}

void Timeline::Apply(const std::vector<BoneData>& setup, Pose& pose, float time) const {
  if (times_.empty()) return;
  const size_t count = times_.size();
  // Key at or before `time` and the blend fraction towards the next one.
  size_t key;
  float frac = 0;
  if (time <= times_[0]) {
    key = 0;
  } else if (time >= times_[count - 1]) {
    key = count - 1;
  } else {
    key = static_cast<size_t>(std::upper_bound(times_.begin(), times_.end(), time) - times_.begin()) - 1;
    float span = times_[key + 1] - times_[key];
    frac = span > 0 ? curves_[key].Apply((time - times_[key]) / span) : 1.0f;
  }

  if (type_ == Type::Attachment) {
    // Attachments switch at keys: the value of the key at or before the time.
    pose.slots[target_].attachmentName = names_[(frac >= 1.0f && key + 1 < count) ? key + 1 : key];
    return;
  }

  const int n = ValueCount(type_);
  float v[4];
  const float* a = &values_[key * n];
  if (frac == 0 || key + 1 >= count) {
    for (int i = 0; i < n; ++i) v[i] = a[i];
  } else {
    const float* b = a + n;
    for (int i = 0; i < n; ++i) v[i] = a[i] + (b[i] - a[i]) * frac;
  }

  switch (type_) {
    case Type::Rotate: {
      pose.bones[target_].rotation = setup[target_].rotation + v[0];
      break;
    }
    case Type::Translate: {
      BoneLocal& b = pose.bones[target_];
      b.x = setup[target_].x + v[0];
      b.y = setup[target_].y + v[1];
      break;
    }
    case Type::Scale: {
      BoneLocal& b = pose.bones[target_];
      b.scaleX = setup[target_].scaleX * v[0];
      b.scaleY = setup[target_].scaleY * v[1];
      break;
    }
    case Type::Color:
      pose.slots[target_].color = {v[0], v[1], v[2], v[3]};
      break;
    case Type::Attachment:
      break;
  }
}

}  // namespace engine::anim
