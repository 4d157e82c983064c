#pragma once
// Factors of the in-level boosters (PlayerData/BoosterData). A running booster multiplies its stat
// by the factor once per booster of that kind taken.

namespace game {

struct BoosterData {
  static constexpr const char* kResourcePath = "PlayerData/BoosterData";

  float valueBoosterDamage = 0;
  float valueBoosterMovementSpeed = 0;
  float valueBoosterAttackSpeed = 0;
  float valueHPBooster = 0;

  template <class V>
  void Visit(V& v) {
    v("valueBoosterDamage", valueBoosterDamage);
    v("valueBoosterMovementSpeed", valueBoosterMovementSpeed);
    v("valueBoosterAttackSpeed", valueBoosterAttackSpeed);
    v("valueHPBooster", valueHPBooster);
  }
};

}  // namespace game
