#pragma once
// The sniper's bullet: pierces every enemy in its path, is spent on shootable or hard obstacles
// and on the map's blocking layers (8 and 9), and flies through anything else.

#include "engine/runtime/Math.h"
#include "game/hero/BulletBase.h"

namespace engine::render {
class SpriteRenderer;
}

namespace game {

class BulletAWP : public BulletBase {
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
