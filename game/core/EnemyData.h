#pragma once
// The enemy table (EnemyData/EnemyData), one element per CreepID.

#include <vector>

#include "game/core/EnemyDataElement.h"

namespace game {

class EnemyData {
 public:
  static constexpr const char* kResourcePath = "EnemyData/EnemyData";

  std::vector<EnemyDataElement> listEnemyData;

  // First element whose enemyID matches, or nullptr.
  const EnemyDataElement* GetDataEnemy(CreepID enemyID) const;
  // That element's drops, or nullptr.
  const InforDrop* GetInforDrop(CreepID enemyID) const;

  template <class V>
  void Visit(V& v) {
    v("listEnemyData", listEnemyData);
  }
};

}  // namespace game
