#pragma once
// The skill rocket: flies straight through everything but enemies and breakable obstacles,
// bursts into a pooled EffectRocket on the first of those it enters or where its lifetime ends,
// and leaves its smoke trail hanging in the air.

#include "game/hero/BulletBase.h"

namespace game {

class BulletRocketChild;

class BulletRocketController : public BulletBase {
 public:
  BulletRocketChild* childController = nullptr;

  template <class V>
  void Visit(V& v) {
    BulletBase::Visit(v);
    v("childController", childController);
  }

  void Shoot(engine::runtime::Vec3 direction, bool isPlayerBuller) override;
  void ExtendWhenDisable() override;
  void OnTriggerEnter2D(engine::physics::Collider2D& other) override;

 private:
  void Burst();
};

}  // namespace game
