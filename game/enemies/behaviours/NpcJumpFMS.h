#pragma once
// Jump state: plays its animation only.

#include "game/enemies/behaviours/NpcBaseFMS.h"

namespace game {

class NpcJumpFMS : public NpcBaseFMS {
 public:
  void OnStateEnter(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                    int layerIndex) override;
};

}  // namespace game
