#pragma once
// A named animation of a rig: timelines for bones and slots plus event keys, over a duration.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Event.h"
#include "engine/anim/Timeline.h"

namespace engine::anim {

class Animation {
 public:
  Animation(std::string name, float duration) : name_(std::move(name)), serial_(NextSerial()) {
    SetDuration(duration);
  }

  const std::string& name() const { return name_; }
  float duration() const { return duration_; }
  float inverseDuration() const { return inverseDuration_; }  // 0 for a zero duration
  const std::vector<Timeline>& timelines() const { return timelines_; }
  const std::vector<Event>& events() const { return events_; }  // sorted by time

  // Add a timeline once its keys are complete.
  void AddTimeline(Timeline timeline);
  // Events may be added in any order; they are kept sorted by time (stable for equal times).
  void AddEvent(Event event);
  void SetDuration(float duration) {
    duration_ = duration;
    inverseDuration_ = duration > 0 ? 1.0f / duration : 0.0f;
  }

  // Writes every keyed property at `time` (animation time, 0..duration) into the pose. Keys
  // are located once per distinct set of key times (rigs key most bones together). Timelines
  // flagged in `skip` (indexed like timelines()) are left out.
  void Apply(const std::vector<BoneData>& setup, Pose& pose, float time, const uint8_t* skip = nullptr) const;
  // Flags the timelines whose property one of `over` keys too: when those play on fully
  // weighted tracks above, this animation need not write them.
  void OverriddenBy(const Animation* const* over, int count, std::vector<uint8_t>& skip) const;
  bool Keys(int propertyId) const {
    size_t word = static_cast<size_t>(propertyId) >> 6;
    return word < keyed_.size() && (keyed_[word] >> (propertyId & 63) & 1u);
  }

  // Unique to this animation and its timelines: a new one whenever a timeline is added, so a pose
  // remembered by serial and time cannot outlive what produced it.
  uint64_t serial() const { return serial_; }
  // Slots some colour or attachment timeline writes (repeats possible).
  const std::vector<int>& slotTargets() const { return slotTargets_; }

  // The animation that keys nothing; the target of SetEmptyAnimation.
  static const Animation& Empty();

 private:
  // Timelines keyed at the same times, flattened for posing: one key lookup for the group, then
  // one interpolation per written float ("channel"). Rigs key most bones together, so a handful
  // of groups covers an animation.
  struct Channel {
    int32_t target;     // bone or slot index
    uint8_t field;      // BoneLocal field (x, y, rotation, scaleX, scaleY) or colour component
    uint8_t kind;       // kAdd / kMultiply (relative to setup) or kColour
    uint16_t timeline;  // index within the group
    int32_t index;      // index in timelines(), for skip flags
  };
  static constexpr uint8_t kAdd = 0, kMultiply = 1, kColour = 2;
  static constexpr int kMaxGroupTimelines = 256;
  // Channels are sorted by what they write; runs[f] .. runs[f + 1] write field f, where fields
  // 0-4 are BoneLocal's x, y, rotation, scaleX, scaleY and 5-8 a slot colour's r, g, b, a.
  static constexpr int kFields = 9;
  struct Group {
    std::vector<int> members;  // indices into timelines_
    std::vector<float> times, invSpans;
    std::vector<const float*> tables;  // [key * members + j]: bezier table, nullptr when linear
    std::vector<uint8_t> stepped;      // [key * members + j]
    std::vector<uint8_t> uniform;      // [key]: every member has the same curve after the key
    std::vector<Channel> channels;
    int runs[kFields + 1] = {};
    std::vector<float> values;  // [key * channels + c]
  };
  static uint64_t NextSerial();
  void Rebuild(Group& group);
  void ApplyGroup(const Group& group, const std::vector<BoneData>& setup, Pose& pose, float time,
                  const uint8_t* skip) const;

  std::string name_;
  float duration_ = 0, inverseDuration_ = 0;
  std::vector<Timeline> timelines_;
  std::vector<Group> groups_;
  std::vector<int> attachmentTimelines_;  // switched at keys, outside the groups
  std::vector<uint64_t> keyed_;           // bit per Timeline::PropertyId
  std::vector<Event> events_;
  std::vector<int> slotTargets_;
  uint64_t serial_;
};

}  // namespace engine::anim
