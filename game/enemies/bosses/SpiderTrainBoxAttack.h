#pragma once
// One of the train spider's hit boxes (a trigger on a child of the boss): the bite's jaws or
// the leap's landing zone. The owning boss opens and closes the box for the moments its attack
// can hurt; touching the hero deals the owner's damage for this attack. The bite also sprays
// its spark effect wherever it closes on something.

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"
#include "game/enemies/bosses/BoxAttackIndex.h"

namespace game {

class EnemyBase;

class SpiderTrainBoxAttack : public engine::runtime::Component {
 public:
  BoxAttackIndex boxAttackIndex = BoxAttackIndex::BoxAttack1;
  EnemyBase* enemyBase = nullptr;  // found among the parents when it wakes
  // The trigger box made when it wakes, unless the object already has a collider. Placed for an
  // owner facing left; it mirrors itself to the owner's facing.
  engine::runtime::Vec2 size{1.6f, 1.2f};
  engine::runtime::Vec2 offset{0, 0};

  template <class V>
  void Visit(V& v) {
    v("boxAttackIndex", boxAttackIndex);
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
