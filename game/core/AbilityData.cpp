/*
 * Reads percentages from the ability table and returns them as fractions. Percent does the table
 * access with its bounds checks and gives 0 for an entry that is not there; the other methods pick
 * item, step and stat and do the scaling.
 */
#include "game/core/AbilityData.h"

#include <algorithm>

namespace game {

float AbilityData::Percent(AbilityName item, int32_t times, int32_t stat) const {
  const auto itemIndex = static_cast<std::size_t>(ToInt(item));
  if (times < 1 || stat < 0 || !IsDefined(item) || itemIndex >= listAbilityItem.size()) return 0;
  const auto& steps = listAbilityItem[itemIndex].listContainAbilityStat;
  if (steps.empty()) return 0;
  // With three steps, taken twice reads index 1, and taken five times stays at index 2. The test
  // for times below 1 above keeps the subtraction from wrapping.
  const auto step = std::min(static_cast<std::size_t>(times - 1), steps.size() - 1);
  const auto& stats = steps[step].listAbilityStats;
  if (static_cast<std::size_t>(stat) >= stats.size()) return 0;
  return stats[static_cast<std::size_t>(stat)].percentChanged;
}

float AbilityData::GetDmg(int32_t numberMulti, int32_t numberDouble) const {
  // The two percentages are added, not compounded: 20 and 30 give 0.5.
  float sum = 0;
  if (numberMulti > 0) sum += Percent(AbilityName::MultilShot, numberMulti, 1);
  if (numberDouble > 0) sum += Percent(AbilityName::DoubleBullet, numberDouble, 1);
  return sum / 100.0f;
}

float AbilityData::GetAttackSpeed(int32_t numberMulti, int32_t numberDouble) const {
  float sum = 0;
  if (numberMulti > 0) sum += Percent(AbilityName::MultilShot, numberMulti, 0);
  if (numberDouble > 0) sum += Percent(AbilityName::DoubleBullet, numberDouble, 0);
  return sum / 100.0f;
}

float AbilityData::GetBaseDmg(int32_t numberAttackBoost) const {
  if (numberAttackBoost == 0) return 0;
  // Grows linearly with the count: a first step of 10 percent taken three times gives 0.3.
  return Percent(AbilityName::AttackDmgBoost, 1, 0) * static_cast<float>(numberAttackBoost) / 100.0f;
}

float AbilityData::GetBaseAttackSpeed(int32_t numberAttackSpeedBoost) const {
  if (numberAttackSpeedBoost == 0) return 0;
  return Percent(AbilityName::AttackSpeedBoost, 1, 0) * static_cast<float>(numberAttackSpeedBoost) / 100.0f;
}

float AbilityData::GetHpRegen(float maxHealth) const {
  return Percent(AbilityName::HealthRegen, 1, 0) / 100.0f * maxHealth;
}

float AbilityData::GetBaseMaxHealth(int32_t numberHpBoost) const {
  return Percent(AbilityName::HealthBoost, 1, 0) / 100.0f * static_cast<float>(numberHpBoost);
}

}  // namespace game
