#pragma once
// The damage area of Big Joe's blast, on a child of the blast: strikes with the parent's
// direction, then ends the parent blast.

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace game {

class BulletBigJoe;

class CollisionBulletBigJoe : public engine::runtime::Component {
 public:
  BulletBigJoe* bulletBigJoe = nullptr;
  // The trigger made at wake when the object has none: a box ahead of the muzzle.
  engine::runtime::Vec2 colliderSize{1.6f, 1.1f};
  engine::runtime::Vec2 colliderOffset{0.9f, 0};

  template <class V>
  void Visit(V& v) {
    v("colliderSize", colliderSize);
    v("colliderOffset", colliderOffset);
  }

  void Awake() override;
  void OnTriggerEnter2D(engine::physics::Collider2D& other) override;
};

}  // namespace game
