#pragma once
// Base stats of one enemy kind; a chapter scales health by its yValue and damage by its xValue.

#include "game/core/CreepID.h"
#include "game/core/InforDrop.h"

namespace game {

struct EnemyDataElement {
  CreepID enemyID = CreepID::JumboJosh;
  float moveSpeed = 0;  // drawn from moveSpeed - 0.5 .. moveSpeed + 0.5 on every spawn
  float health = 0;
  float damage = 0;
  InforDrop inforDrop;

  template <class V>
  void Visit(V& v) {
    v("enemyID", enemyID);
    v("moveSpeed", moveSpeed);
    v("health", health);
    v("damage", damage);
    v("inforDrop", inforDrop);
  }
};

}  // namespace game
