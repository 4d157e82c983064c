#pragma once
// One chapter of a level: its spawn entries in order and its enemy damage and health factors.

#include <vector>

#include "game/core/SpawnEnemyInfor.h"

namespace game {

struct SpawnLevelInfor {
  std::vector<SpawnEnemyInfor> listWaveInfor;
  float xValue = 0;  // enemy damage factor
  float yValue = 0;  // enemy health factor

  template <class V>
  void Visit(V& v) {
    v("listWaveInfor", listWaveInfor);
    v("xValue", xValue);
    v("yValue", yValue);
  }
};

}  // namespace game
