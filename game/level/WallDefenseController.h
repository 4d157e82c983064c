#pragma once
// The defended wall of defense levels, parent of its WallColision pieces.

#include "engine/runtime/Component.h"

namespace game {

class WallDefenseController : public engine::runtime::Component {
 public:
  // Blows the wall apart: a bomb blast at every piece, the pieces and then the wall deactivated.
  void Explosion();
};

}  // namespace game
