#pragma once
// Run state: the owner moves every frame through EnterRun.

#include "game/enemies/behaviours/NpcBaseFMS.h"

namespace game {

class NpcRunFMS : public NpcBaseFMS {
 public:
  void OnStateEnter(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                    int layerIndex) override;
  void OnStateUpdate(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};

}  // namespace game
