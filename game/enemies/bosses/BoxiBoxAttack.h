#pragma once
// One of the box monster's hit boxes (a trigger on a child of the boss): the hammer blow's
// landing spot, the swing's sweep, or the ground wave of the leap. The boss opens a box only for
// the moment its strike lands. Whatever enters it gets the strike's effect; the hero also takes
// the owner's damage for this attack.

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"
#include "game/enemies/bosses/BoxAttackIndex.h"

namespace game {

class EnemyBase;

class BoxiBoxAttack : public engine::runtime::Component {
 public:
  BoxAttackIndex boxAttackIndex = BoxAttackIndex::BoxAttack1;
  EnemyBase* enemyBase = nullptr;  // found among the parents when it wakes
  // The trigger box made when it wakes, unless the object already has a collider. Placed for an
  // owner facing left; it mirrors itself to the owner's facing.
  engine::runtime::Vec2 size{2.0f, 0.6f};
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

  // The pool of the effect a strike of this box shows where it lands.
  const char* EffectPool() const;
  // The box's local x for an owner facing left; it stands at restX() x the owner's facing. A box
  // never opened yet has not woken, and still stands where the prefab put it.
  float restX() const;

 private:
  void FollowFacing();
  float restX_ = 0;
  bool awoken_ = false;
};

}  // namespace game
