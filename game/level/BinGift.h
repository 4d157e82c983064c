#pragma once
// A breakable bin or crate: takes the shot's damage, breaks with a camera shake at 0 health.

#include "game/level/ObstacleBase.h"

namespace game {

class BinGift : public ObstacleBase {
 public:
  static constexpr float kStartHealth = 100.0f;
  float health = kStartHealth;

  template <class V>
  void Visit(V& v) {
    ObstacleBase::Visit(v);
    v("health", health);
  }

  void Start() override;
  void TakeDmg(float dmg, engine::runtime::Vec3 direction) override;
};

}  // namespace game
