#pragma once
// The component on a level map's root. Its children keep a fixed layout: child 1 holds the laser
// gates, child 2 the spawn points and child 3 the checkpoints, each in chapter order.

#include <vector>

#include "engine/runtime/Component.h"

namespace engine::runtime {
class Transform;
}

namespace game {

class LaserGate;

class LevelMapData : public engine::runtime::Component {
 public:
  static constexpr int kGatesChild = 1;
  static constexpr int kSpawnPointsChild = 2;
  static constexpr int kCheckPointsChild = 3;
  // Layer of the map's walls and closed gates ("Ground"), the layer the hero's mover stops at.
  static constexpr int kWallLayer = 9;

  std::vector<engine::runtime::Transform*> trnSpawnPoints;
  std::vector<engine::runtime::Transform*> trnCheckPoints;
  std::vector<LaserGate*> listLaserGate;
  engine::runtime::Transform* trnGate = nullptr;  // exit gate of protect levels

  void Awake() override;
  // Builds the three lists from the children (Awake does this; safe to call again).
  void CollectChildren();

  template <class V>
  void Visit(V& v) {
    v("trnGate", trnGate);
  }
};

}  // namespace game
