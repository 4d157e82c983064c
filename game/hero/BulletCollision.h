#pragma once
// One segment of a segmented bullet: strikes what its trigger enters with the hero's facing as
// the push, deals the hero's damage (or the ally's fixed damage) and spends only itself.

#include "engine/runtime/Component.h"

namespace game {

class BulletGun1Controller;

class BulletCollision : public engine::runtime::Component {
 public:
  BulletGun1Controller* bulletGun1 = nullptr;
  float colliderRadius = 0.08f;  // the segment's trigger, made at wake when it has none

  template <class V>
  void Visit(V& v) {
    v("colliderRadius", colliderRadius);
  }

  void Awake() override;
  void OnTriggerEnter2D(engine::physics::Collider2D& other) override;
};

}  // namespace game
