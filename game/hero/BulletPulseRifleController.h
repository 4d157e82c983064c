#pragma once
// The pulse rifle's energy bolt: a straight bullet with its own cyan burst on impact and expiry.

#include "engine/runtime/Math.h"
#include "game/hero/BulletBase.h"

namespace game {

class BulletPulseRifleController : public BulletBase {
 public:
  engine::runtime::Vec3 m_direction;
  float angle = 0;  // degrees

  void Shoot(engine::runtime::Vec3 direction, bool isPlayerBuller) override;
  void ExtendWhenDisable() override;
  void OnTriggerEnter2D(engine::physics::Collider2D& other) override;
};

}  // namespace game
