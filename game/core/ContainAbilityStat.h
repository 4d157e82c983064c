#pragma once
// The stats of an ability after it was taken a given number of times.

#include <vector>

#include "game/core/AbilityStat.h"

namespace game {

struct ContainAbilityStat {
  std::vector<AbilityStat> listAbilityStats;

  template <class V>
  void Visit(V& v) {
    v("listAbilityStats", listAbilityStats);
  }
};

}  // namespace game
