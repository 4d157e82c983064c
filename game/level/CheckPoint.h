#pragma once
// A chapter's start line: the first time the hero's collider enters it, the level controller
// starts the next chapter, and the checkpoint switches itself off.

#include "engine/runtime/Component.h"

namespace game {

class CheckPoint : public engine::runtime::Component {
 public:
  bool isChangeCurrentLaserGate = false;  // closes the current laser gate behind the hero
  bool isChangeNextLaserGate = false;     // arms the next gate to open when the chapter is cleared
  bool isCollisison = false;

  void Awake() override;
  void OnTriggerEnter2D(engine::physics::Collider2D& other) override;

  template <class V>
  void Visit(V& v) {
    v("isChangeCurrentLaserGate", isChangeCurrentLaserGate);
    v("isChangeNextLaserGate", isChangeNextLaserGate);
  }
};

}  // namespace game
