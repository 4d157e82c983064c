#pragma once
// The box monster's run state: plays its clip, and the owner chases and picks its attacks
// through EnterRun every frame.

#include "game/enemies/behaviours/NpcBaseFMS.h"

namespace game {

class BoxiRunFMS : public NpcBaseFMS {
 public:
  void OnStateUpdate(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};

}  // namespace game
