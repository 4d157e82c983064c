#pragma once
// A named animation of a rig: timelines for bones and slots plus event keys, over a duration.

#include <string>
#include <vector>

#include "engine/anim/Event.h"
#include "engine/anim/Timeline.h"

namespace engine::anim {

class Animation {
 public:
  Animation(std::string name, float duration) : name_(std::move(name)), duration_(duration) {}

  const std::string& name() const { return name_; }
  float duration() const { return duration_; }
  const std::vector<Timeline>& timelines() const { return timelines_; }
  const std::vector<Event>& events() const { return events_; }  // sorted by time

  void AddTimeline(Timeline timeline) { timelines_.push_back(std::move(timeline)); }
  // Events may be added in any order; they are kept sorted by time (stable for equal times).
  void AddEvent(Event event);
  void SetDuration(float duration) { duration_ = duration; }

  // Writes every keyed property at `time` (animation time, 0..duration) into the pose.
  void Apply(const std::vector<BoneData>& setup, Pose& pose, float time) const {
    for (const Timeline& t : timelines_) t.Apply(setup, pose, time);
  }

  // The animation that keys nothing; the target of SetEmptyAnimation.
  static const Animation& Empty();

 private:
  std::string name_;
  float duration_;
  std::vector<Timeline> timelines_;
  std::vector<Event> events_;
};

}  // namespace engine::anim
