#pragma once
// Idle state: after a short random pause asks the owner for the next state; the owner's
// UpdateIdle runs every frame regardless.

#include "game/enemies/behaviours/NpcBaseFMS.h"

namespace game {

class NpcIdleFMS : public NpcBaseFMS {
 public:
  float timeIdle = 0;
  float timeDelayIdle = 0;
  bool isChangeState = false;

  void OnStateEnter(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                    int layerIndex) override;
  void OnStateUpdate(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};

}  // namespace game
