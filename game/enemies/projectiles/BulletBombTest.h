#pragma once
// Developer aid: jumps its object to a point (arc height 1, one jump, 0.5 s).

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace game {

class BulletBombTest : public engine::runtime::Component {
 public:
  void Shot(engine::runtime::Vec3 posPlayer);
};

}  // namespace game
