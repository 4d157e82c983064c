/*
 * Fills the map's lists of spawn points, checkpoints and gates from fixed children of the root,
 * leaving a list empty when its group child is absent.
 */
#include "game/level/LevelMapData.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "game/level/LaserGate.h"

namespace game {

using engine::runtime::Transform;

void LevelMapData::Awake() {
  CollectChildren();
}

void LevelMapData::CollectChildren() {
  trnSpawnPoints.clear();
  trnCheckPoints.clear();
  listLaserGate.clear();
  Transform& root = transform();
  if (root.childCount() > kSpawnPointsChild) {
    for (Transform* t : root.GetChild(kSpawnPointsChild)->children()) trnSpawnPoints.push_back(t);
  }
  if (root.childCount() > kCheckPointsChild) {
    for (Transform* t : root.GetChild(kCheckPointsChild)->children()) trnCheckPoints.push_back(t);
  }
  if (root.childCount() > kGatesChild) {
    for (Transform* t : root.GetChild(kGatesChild)->children()) {
      // Children without a LaserGate are skipped, so an index into the list counts gates, not
      // children.
      if (auto* gate = t->gameObject().GetComponent<LaserGate>()) listLaserGate.push_back(gate);
    }
  }
}

}  // namespace game
