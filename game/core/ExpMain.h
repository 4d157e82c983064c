#pragma once
// One in-level hero level of the experience table.

#include <cstdint>

namespace game {

struct ExpMain {
  int32_t minExpLevel = 0;  // total experience at which this level begins
  int32_t expToNext = 0;    // experience from this level's start to the next

  template <class V>
  void Visit(V& v) {
    v("minExpLevel", minExpLevel);
    v("expToNext", expToNext);
  }
};

}  // namespace game
