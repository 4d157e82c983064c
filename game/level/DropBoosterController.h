#pragma once
// A booster pickup released by a broken box: a timed booster, health, or (from the death box)
// the rocket gun. It cannot be taken while it appears.

#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Coroutine.h"
#include "game/core/ObstacleType.h"

namespace engine::anim {
class SkeletonAnimation;
}
namespace engine::physics {
class Collider2D;
}

namespace game {

class DropBoosterController : public engine::runtime::Component {
 public:
  static constexpr float kAppearTime = 0.5f;

  ObstacleType obstacleType = ObstacleType::Fridge;
  // Plays "Item_Appear" then "Idle" when the pickup has a rig; otherwise the child "Visual" moves.
  engine::anim::SkeletonAnimation* skeletonAnim = nullptr;
  engine::physics::Collider2D* m_collider2D = nullptr;
  std::string audioPickup;

  template <class V>
  void Visit(V& v) {
    v("obstacleType", obstacleType);
    v("skeletonAnim", skeletonAnim);
    v("m_collider2D", m_collider2D);
    v("audioPickup", audioPickup);
  }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter2D(engine::physics::Collider2D& other) override;

  // False while it appears (its collider is off).
  bool isTakeable() const;

 private:
  engine::runtime::Routine IEAppear();
  engine::runtime::Transform* visual_ = nullptr;  // child "Visual": the drawn part
  float age_ = 0;
};

}  // namespace game
