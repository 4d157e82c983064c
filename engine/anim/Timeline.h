#pragma once
// Keyed values of one property over an animation's time: a bone's rotation, translation or
// scale, or a slot's colour or attachment. Bone values are relative to the setup pose, so one
// animation fits rigs of different proportions: rotation and translation are added to the setup
// values, scale multiplies them. Colours and attachments are absolute.

#include <algorithm>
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
  size_t keyCount() const { return keys_.size(); }
  float lastTime() const { return keys_.empty() ? 0 : keys_.back().time; }
  static int ValueCount(Type type);

  // Keys must be added in non-decreasing time. `values` holds ValueCount(type) floats; for an
  // Attachment timeline pass the interned name (-1 for none) in `attachmentName` instead.
  // Bezier segments are read from their curve's table (Curve::Table), so posing never solves
  // curves.
  void AddKey(float time, const float* values, Curve curve, int attachmentName = -1);

  // Writes the value at `time` into the pose; before the first key the first key holds, after
  // the last the last.
  void Apply(const std::vector<BoneData>& setup, Pose& pose, float time) const {
    ApplyAt(setup, pose, Locate(time));
  }

  // Where a time falls: the key at or before it and the time fraction of the segment after it.
  // Timelines keyed at the same times share one Locate (see Animation::Apply).
  struct Position {
    int key;
    float t;
  };
  Position Locate(float time) const;
  void ApplyAt(const std::vector<BoneData>& setup, Pose& pose, Position at) const {
    Write(setup, pose, at, Fraction(at));
  }
  // The curve's value fraction at a position, and what it depends on besides the position:
  // timelines whose segment there has the same CurveAt give the same Fraction.
  float Fraction(Position at) const;
  const void* CurveAt(Position at) const;
  // Writes the value `frac` of the way from the position's key to the next.
  void Write(const std::vector<BoneData>& setup, Pose& pose, Position at, float frac) const;
  bool SameKeyTimes(const Timeline& other) const;
  float KeyTime(size_t key) const { return keys_[key].time; }
  const float* KeyValues(size_t key) const { return keys_[key].values; }
  // The segment after the key: its bezier table (nullptr when linear or stepped) and whether it
  // is stepped.
  const float* KeyTable(size_t key) const { return keys_[key].table; }
  bool KeyStepped(size_t key) const { return keys_[key].stepped; }
  // Dense id of the property this timeline writes (target and type), unique within a rig.
  int PropertyId() const { return target_ * 5 + static_cast<int>(type_); }

 private:
  // One key and the segment that follows it, packed so a lookup touches one array.
  struct Key {
    float time = 0;
    float invSpan = 0;             // 1 / (next time - time); 0 for the last key or a zero span
    const float* table = nullptr;  // bezier table of the segment; nullptr: linear or stepped
    bool stepped = false;
    int attachmentName = -1;
    float values[4] = {};
  };

  Type type_;
  int target_;
  std::vector<Key> keys_;
  Curve pendingCurve_;  // curve of the last key, waiting for the segment's end
};

// Locate, Fraction and Write run for every keyed property of every skeleton each frame: defined
// here so the animation's loop inlines them.
inline Timeline::Position Timeline::Locate(float time) const {
  const size_t count = keys_.size();
  if (count == 0 || time <= keys_[0].time) return {0, 0};
  if (time >= keys_[count - 1].time) return {static_cast<int>(count) - 1, 0};
  const Key* keys = keys_.data();
  const Key* k;
  if (count <= 16) {
    k = keys;
    while (k[1].time <= time) ++k;  // stops before the last key: time is below it
  } else {
    k = std::upper_bound(keys, keys + count, time, [](float t, const Key& key) { return t < key.time; }) - 1;
  }
  return {static_cast<int>(k - keys), (time - k->time) * k->invSpan};
}

inline const void* Timeline::CurveAt(Position at) const {
  const Key& k = keys_[at.key];
  static const char kStepped = 0;
  return k.stepped ? static_cast<const void*>(&kStepped) : static_cast<const void*>(k.table);
}

inline float Timeline::Fraction(Position at) const {
  if (!(at.t > 0)) return 0;
  const Key& k = keys_[at.key];
  if (k.stepped) return 0;
  if (!k.table) return at.t;
  float x = at.t * Curve::kTableSteps;
  int i = std::clamp(static_cast<int>(x), 0, Curve::kTableSteps - 1);
  return k.table[i] + (k.table[i + 1] - k.table[i]) * (x - static_cast<float>(i));
}

inline void Timeline::Write(const std::vector<BoneData>& setup, Pose& pose, Position at, float frac) const {
  const size_t count = keys_.size();
  if (count == 0) return;
  const Key* k = keys_.data() + at.key;
  const Key* next = static_cast<size_t>(at.key) + 1 < count ? k + 1 : k;

  switch (type_) {
    case Type::Rotate:
      pose.bones[target_].rotation =
          setup[target_].rotation + k->values[0] + (next->values[0] - k->values[0]) * frac;
      break;
    case Type::Translate: {
      BoneLocal& b = pose.bones[target_];
      b.x = setup[target_].x + k->values[0] + (next->values[0] - k->values[0]) * frac;
      b.y = setup[target_].y + k->values[1] + (next->values[1] - k->values[1]) * frac;
      break;
    }
    case Type::Scale: {
      BoneLocal& b = pose.bones[target_];
      b.scaleX = setup[target_].scaleX * (k->values[0] + (next->values[0] - k->values[0]) * frac);
      b.scaleY = setup[target_].scaleY * (k->values[1] + (next->values[1] - k->values[1]) * frac);
      break;
    }
    case Type::Color: {
      float v[4];
      for (int i = 0; i < 4; ++i) v[i] = k->values[i] + (next->values[i] - k->values[i]) * frac;
      pose.slots[target_].color = {v[0], v[1], v[2], v[3]};
      break;
    }
    case Type::Attachment:
      // Attachments switch at keys: the key at or before the time.
      pose.slots[target_].attachmentName = k->attachmentName;
      break;
  }
}

}  // namespace engine::anim
