#pragma once
// One shotgun pellet: a short-lived straight bullet with a puff of its own on impact and expiry.

#include "engine/runtime/Math.h"
#include "game/hero/BulletBase.h"

namespace engine::render {
class SpriteRenderer;
}

namespace game {

class BulletShotGunController : public BulletBase {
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
};

}  // namespace game
