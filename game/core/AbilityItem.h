#pragma once
// One ability: its steps, the first for having taken it once.

#include <vector>

#include "game/core/AbilityName.h"
#include "game/core/ContainAbilityStat.h"

namespace game {

struct AbilityItem {
  AbilityName abilityType = AbilityName::MultilShot;  // designer tag, not read by the logic
  std::vector<ContainAbilityStat> listContainAbilityStat;

  template <class V>
  void Visit(V& v) {
    v("abilityType", abilityType);
    v("listContainAbilityStat", listContainAbilityStat);
  }
};

}  // namespace game
