#pragma once
// One animation playing (or queued) on a track of an AnimationState. Entries are pooled: a
// pointer stays valid until the entry's end notification has been delivered; do not keep it
// beyond that.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/anim/Animation.h"

namespace engine::anim {

class TrackEntry {
 public:
  using Callback = std::function<void(TrackEntry&)>;
  using EventCallback = std::function<void(TrackEntry&, const Event&)>;

  const Animation& animation() const { return *animation_; }
  int trackIndex() const { return trackIndex_; }
  bool IsEmptyAnimation() const { return animation_ == &Animation::Empty(); }

  bool loop = false;
  float timeScale = 1;    // multiplies the state's time for this entry
  float alpha = 1;        // weight of this track over the tracks below it
  float mixDuration = 0;  // seconds to cross-fade from the previous entry; settable until it starts
  // Seconds before the entry starts: for a queued entry, the previous entry's track time at
  // which it takes over.
  float delay = 0;
  float trackTime = 0;  // seconds this entry has played, scaled by timeScale

  float mixTime() const { return mixTime_; }
  TrackEntry* mixingFrom() const { return mixingFrom_; }
  TrackEntry* next() const { return next_; }
  // Animation time shown: wraps for looping entries, holds the last frame otherwise.
  float AnimationTime() const {
    float d = animation_->duration();
    if (d <= 0) return 0;
    if (loop) {
      float t = trackTime - std::floor(trackTime * animation_->inverseDuration()) * d;  // cheaper than fmod
      return t < d ? (t < 0 ? 0 : t) : 0;
    }
    return std::clamp(trackTime, 0.0f, d);
  }
  // The animation has played to its end at least once.
  bool IsComplete() const { return trackTime >= animation_->duration(); }

  // Per-entry notifications (the state's global listeners run after these).
  Callback onStart, onInterrupt, onEnd, onComplete;
  EventCallback onEvent;

 private:
  friend class AnimationState;
  void Reset(const Animation* animation, int track, bool looping);

  const Animation* animation_ = &Animation::Empty();
  int trackIndex_ = 0;
  float mixTime_ = 0;
  TrackEntry* mixingFrom_ = nullptr;
  TrackEntry* next_ = nullptr;
  bool updated_ = false;  // advanced by at least one Update
  bool ended_ = false;
};

}  // namespace engine::anim
