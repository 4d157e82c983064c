/*
 * Finds an enemy's row by linear search; the pointers returned lead into listEnemyData and hold
 * only while that list is unchanged.
 */
#include "game/core/EnemyData.h"

namespace game {

const EnemyDataElement* EnemyData::GetDataEnemy(CreepID enemyID) const {
  for (const EnemyDataElement& element : listEnemyData) {
    if (element.enemyID == enemyID) return &element;
  }
  return nullptr;
}

const InforDrop* EnemyData::GetInforDrop(CreepID enemyID) const {
  const EnemyDataElement* element = GetDataEnemy(enemyID);
  return element ? &element->inforDrop : nullptr;
}

}  // namespace game
