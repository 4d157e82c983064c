/*
 * Builds a timeline's packed keys. A segment is complete only when its end time is known, so each
 * key's curve waits in pendingCurve_ until the next AddKey.
 */
#include "engine/anim/Timeline.h"

#include <algorithm>
#include <array>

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
  if (!keys_.empty()) {
    // The previous key's curve now has its segment.
    Key& prev = keys_.back();
    float span = time - prev.time;
    // Keys at 1.0 and 1.5 give 2; two keys at the same time give 0 instead of dividing by zero.
    prev.invSpan = span > 0 ? 1.0f / span : 0.0f;
    prev.stepped = pendingCurve_.type() == Curve::Type::Stepped;
    prev.table = pendingCurve_.type() == Curve::Type::Bezier ? pendingCurve_.Table() : nullptr;
  }
  Key k;
  k.time = time;
  k.attachmentName = attachmentName;
  int n = ValueCount(type_);
  for (int i = 0; i < n; ++i) k.values[i] = values[i];
  keys_.push_back(k);
  pendingCurve_ = curve;
}

bool Timeline::SameKeyTimes(const Timeline& other) const {
  if (keys_.size() != other.keys_.size()) return false;
  // Compared exactly, since a Position can be shared only between identical key times.
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i].time != other.keys_[i].time) return false;
  return true;
}

}  // namespace engine::anim
