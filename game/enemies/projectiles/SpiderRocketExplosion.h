#pragma once
// The boss blast (pools "SpiderRocketExplosion", "VevedorAttack1Effect", "VevedorAttack2Effect"),
// with the heavier camera shake. indexShake is a designer value the code does not read.

#include "game/enemies/projectiles/BlastArea.h"

namespace game {

class SpiderRocketExplosion : public BlastArea {
 public:
  static constexpr int kShakePreset = 3;
  int indexShake = 3;

  template <class V>
  void Visit(V& v) {
    BlastArea::Visit(v);
    v("indexShake", indexShake);
  }

  SpiderRocketExplosion() : BlastArea(kShakePreset) {}
};

}  // namespace game
