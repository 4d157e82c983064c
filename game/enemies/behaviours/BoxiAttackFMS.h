#pragma once
// The box monster's attack states: play the strike's clip; leaving the state ends the attack
// (ExitAttackBoss), so the boss may turn and be staggered again.

#include "game/enemies/behaviours/NpcBaseFMS.h"

namespace game {

class BoxiAttackFMS : public NpcBaseFMS {
 public:
  void OnStateExit(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                   int layerIndex) override;
};

}  // namespace game
