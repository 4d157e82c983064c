#pragma once
// A brawler's melee hit box (trigger on a child): touching the hero arms the owner's next
// attack event.

#include "engine/runtime/Component.h"

namespace game {

class EnemyBase;

class BoxAttackEnemy : public engine::runtime::Component {
 public:
  EnemyBase* enemy = nullptr;

  void Awake() override;
  void OnTriggerEnter2D(engine::physics::Collider2D& other) override;
};

}  // namespace game
