#pragma once
// One spawn entry of a chapter: numberCreep enemies of one kind.

#include <cstdint>

#include "game/core/CreepID.h"

namespace game {

struct SpawnEnemyInfor {
  CreepID creepID = CreepID::JumboJosh;
  int32_t numberCreep = 0;

  template <class V>
  void Visit(V& v) {
    v("creepID", creepID);
    v("numberCreep", numberCreep);
  }
};

}  // namespace game
