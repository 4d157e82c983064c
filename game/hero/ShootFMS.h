#pragma once
// The standing attack state: plays at the hero's attack speed relative to the gun's starting
// speed, and runs the state machine at that speed too.

#include "game/hero/BaseFMS.h"

namespace game {

class ShootFMS : public BaseFMS {
 public:
  void OnStateEnter(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                    int layerIndex) override;
  void OnStateExit(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                   int layerIndex) override;
};

}  // namespace game
