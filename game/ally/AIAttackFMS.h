#pragma once
// Attack state of the ally: the owner's UpdateAttack runs every frame the state plays.

#include "game/ally/AIBaseFMS.h"

namespace game {

class AIAttackFMS : public AIBaseFMS {
 public:
  void OnStateUpdate(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};

}  // namespace game
