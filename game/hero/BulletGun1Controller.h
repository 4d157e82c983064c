#pragma once
// The segmented bullet of the Bizon and of the rescued ally: a row of segments that fly as one;
// each segment is spent on the first thing it strikes (BulletCollision) while the rest fly on.

#include "engine/runtime/Math.h"
#include "game/hero/BulletBase.h"

namespace engine::render {
class SpriteRenderer;
}

namespace game {

class BulletGun1Controller : public BulletBase {
 public:
  engine::render::SpriteRenderer* sprBullet1 = nullptr;
  engine::render::SpriteRenderer* sprBullet2 = nullptr;
  engine::runtime::Vec3 m_direction;
  float angle = 0;  // degrees

  template <class V>
  void Visit(V& v) {
    BulletBase::Visit(v);
    v("sprBullet1", sprBullet1);
    v("sprBullet2", sprBullet2);
  }

  void Awake() override;
  void Shoot(engine::runtime::Vec3 direction, bool isPlayerBuller) override;
  void ExtendWhenDisable() override;
};

}  // namespace game
