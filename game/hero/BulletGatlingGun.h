#pragma once
// The Gatling's tracer: a straight bullet that stretches from a stub to a long streak over its
// lifetime, so a stream of them reads as a hose of fire.

#include "engine/runtime/Math.h"
#include "engine/tween/TweenHandle.h"
#include "game/hero/BulletBase.h"

namespace engine::render {
class SpriteRenderer;
}

namespace game {

class BulletGatlingGun : public BulletBase {
 public:
  engine::runtime::Vec3 m_direction;
  float angle = 0;  // degrees
  engine::render::SpriteRenderer* sprBullet = nullptr;

  template <class V>
  void Visit(V& v) {
    BulletBase::Visit(v);
    v("sprBullet", sprBullet);
  }

  void Shoot(engine::runtime::Vec3 direction, bool isPlayerBuller) override;
  void ExtendWhenDisable() override;
  void OnTriggerEnter2D(engine::physics::Collider2D& other) override;
  void OnDisable() override;

 private:
  engine::tween::TweenHandle stretch_;
};

}  // namespace game
