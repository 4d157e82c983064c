#pragma once
// One stat change of an ability step, as a percentage.

#include "game/core/AbilityType.h"

namespace game {

struct AbilityStat {
  AbilityType abilityType = AbilityType::attackSpeed;  // designer tag, not read by the logic
  float percentChanged = 0;

  template <class V>
  void Visit(V& v) {
    v("abilityType", abilityType);
    v("percentChanged", percentChanged);
  }
};

}  // namespace game
