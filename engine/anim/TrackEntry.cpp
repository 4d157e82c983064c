/*
 * Readies a pooled entry for reuse: playback values, links and flags return to their defaults, and
 * old callbacks are dropped so they cannot fire for the new animation.
 */
#include "engine/anim/TrackEntry.h"

#include <algorithm>
#include <cmath>

namespace engine::anim {

void TrackEntry::Reset(const Animation* animation, int track, bool looping) {
  animation_ = animation;
  trackIndex_ = track;
  loop = looping;
  timeScale = 1;
  alpha = 1;
  mixDuration = 0;
  delay = 0;
  trackTime = 0;
  mixTime_ = 0;
  mixingFrom_ = nullptr;
  next_ = nullptr;
  updated_ = false;
  ended_ = false;
  onStart = nullptr;
  onInterrupt = nullptr;
  onEnd = nullptr;
  onComplete = nullptr;
  onEvent = nullptr;
}

}  // namespace engine::anim
