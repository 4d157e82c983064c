#pragma once
// One piece of the defended wall: flashes red for waitTime when something on the wall's layer
// (12) enters its trigger.

#include "engine/runtime/Component.h"
#include "engine/runtime/Coroutine.h"

namespace engine::render {
class SpriteRenderer;
}
namespace engine::physics {
class Collider2D;
}

namespace game {

class WallColision : public engine::runtime::Component {
 public:
  static constexpr int kWallLayer = 12;

  engine::render::SpriteRenderer* sprRender = nullptr;
  float waitTime = 0.1f;

  template <class V>
  void Visit(V& v) {
    v("sprRender", sprRender);
    v("waitTime", waitTime);
  }

  void Awake() override;
  void OnDisable() override;
  void OnTriggerEnter2D(engine::physics::Collider2D& other) override;
  // The red flash, also started by hits that reach the wall without a trigger of their own.
  void Flash();

 private:
  engine::runtime::Routine IEFlash();
  engine::runtime::CoroutineId flash_{};
};

}  // namespace game
