#pragma once
// The ability table (AbilityData/AbilityData): six items in AbilityName order. Multi-shot and
// double bullet carry one step per number of times taken (stat 0 attack speed, stat 1 damage);
// the four boosts use their first step's stat 0, scaled by the count. Results are fractions
// (percentages / 100).

#include <cstdint>
#include <vector>

#include "game/core/AbilityItem.h"

namespace game {

class AbilityData {
 public:
  static constexpr const char* kResourcePath = "AbilityData/AbilityData";

  std::vector<AbilityItem> listAbilityItem;

  float GetDmg(int32_t numberMulti, int32_t numberDouble) const;
  float GetAttackSpeed(int32_t numberMulti, int32_t numberDouble) const;
  float GetBaseDmg(int32_t numberAttackBoost) const;
  float GetBaseAttackSpeed(int32_t numberAttackSpeedBoost) const;
  float GetHpRegen(float maxHealth) const;
  float GetBaseMaxHealth(int32_t numberHpBoost) const;

  // percentChanged of stat `stat` of the step for having taken `item` `times` times (times >= 1).
  // A count past the last step keeps the last step; a missing item or stat gives 0.
  float Percent(AbilityName item, int32_t times, int32_t stat) const;

  template <class V>
  void Visit(V& v) {
    v("listAbilityItem", listAbilityItem);
  }
};

}  // namespace game
