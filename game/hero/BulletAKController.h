#pragma once
// The AK's bullet: flies straight, hurts the first enemy or shootable obstacle it enters and is
// spent on any trigger it touches; leaves a short spark where it expires.

#include "engine/runtime/Math.h"
#include "game/hero/BulletBase.h"

namespace engine::render {
class SpriteRenderer;
}

namespace game {

class BulletAKController : public BulletBase {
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
