#pragma once
// A booster pickup released by a broken box: a timed booster, health, or (from the death box)
// the rocket gun. It cannot be taken while it appears.

#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Coroutine.h"
#include "game/core/ObstacleType.h"

namespace engine::physics {
class Collider2D;
}

namespace game {

class DropBoosterController : public engine::runtime::Component {
 public:
  static constexpr float kAppearTime = 0.5f;

  ObstacleType obstacleType = ObstacleType::Fridge;
  engine::physics::Collider2D* m_collider2D = nullptr;
  std::string audioPickup;

  template <class V>
  void Visit(V& v) {
    v("obstacleType", obstacleType);
    v("audioPickup", audioPickup);
  }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter2D(engine::physics::Collider2D& other) override;

  bool isTakeable() const;

 private:
  engine::runtime::Routine IEAppear();
  engine::runtime::Transform* visual_ = nullptr;
  float age_ = 0;
  bool taken_ = false;
};

}  // namespace game
