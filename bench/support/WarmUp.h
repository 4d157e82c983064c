#pragma once
// The warm-up of a benchmark of play: frames of the same play as the measured stretch, until a
// long run of them allocated nothing. Pooled copies wake at their first use and a ring pool grows
// only when its oldest copy is still busy, so how long pools take to settle depends on the mix of
// lifetimes in play; a fixed count of frames either wastes time or stops before they settle.

#include "bench/support/AllocCounter.h"

namespace bench {

struct WarmUp {
  int minFrames = 3600;    // a minute of play in any case
  int quietFrames = 3600;  // and then a minute in a row without an allocation
  int maxFrames = 36000;   // ten minutes at most: pools that never settle show in the figure

  // Runs step() (one frame of play) until warm; returns the frames it took.
  template <class Step>
  int Run(Step&& step) const {
    int frames = 0;
    int quiet = 0;
    while (frames < maxFrames && (frames < minFrames || quiet < quietFrames)) {
      const long long before = Allocations();
      step();
      quiet = Allocations() == before ? quiet + 1 : 0;
      ++frames;
    }
    return frames;
  }
};

}  // namespace bench
