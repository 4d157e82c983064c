#pragma once
// The skill-rocket state: leaving it ends the rocket's hold on the hero.

#include "game/hero/BaseFMS.h"

namespace game {

class RocketOffFMS : public BaseFMS {
 public:
  void OnStateExit(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                   int layerIndex) override;
};

}  // namespace game
