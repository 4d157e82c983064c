#pragma once
// The flame gun's damage area, in front of the nozzle while the flame burns: every collider
// inside shares one timer, and each tick of 0.1 s burns whatever enemy or obstacle it finds.

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace game {

class FlameBoxAttack : public engine::runtime::Component {
 public:
  static constexpr float kTick = 0.1f;

  float timeDPS = 0;
  // The kinematic trigger made at wake when the object has none.
  engine::runtime::Vec2 colliderSize{3.2f, 1.2f};
  engine::runtime::Vec2 colliderOffset{0, 0};

  template <class V>
  void Visit(V& v) {
    v("colliderSize", colliderSize);
    v("colliderOffset", colliderOffset);
  }

  void Awake() override;
  void OnTriggerStay2D(engine::physics::Collider2D& other) override;
};

}  // namespace game
