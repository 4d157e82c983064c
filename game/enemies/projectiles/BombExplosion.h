#pragma once
// The bomb blast (pool "EffectBulletBomb"): the thrower's bombs, the sniper-rifle kill effect.

#include "game/enemies/projectiles/BlastArea.h"

namespace game {

class BombExplosion : public BlastArea {
 public:
  static constexpr int kShakePreset = 10;
  BombExplosion() : BlastArea(kShakePreset) {}
};

}  // namespace game
