#pragma once
// A brawler's melee hit box (trigger on a child): touching the hero arms the owner's next
// attack event. Placed for an owner facing left, it mirrors itself to the owner's facing.

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace game {

class EnemyBase;

class BoxAttackEnemy : public engine::runtime::Component {
 public:
  EnemyBase* enemy = nullptr;
  // The trigger box made when it wakes, unless the object already has a collider.
  engine::runtime::Vec2 size{0.9f, 0.9f};
  engine::runtime::Vec2 offset{0, 0};

  template <class V>
  void Visit(V& v) {
    v("size", size);
    v("offset", offset);
  }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter2D(engine::physics::Collider2D& other) override;

 private:
  void FollowFacing();
  float restX_ = 0;
};

}  // namespace game
