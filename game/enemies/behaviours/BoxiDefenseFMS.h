#pragma once
// The box monster's defensive stance: holds for a random 0 to 1 s, then reports the stance as
// over (ChangeNewState(IdleToDefense)), which opens the box again.

#include "game/enemies/behaviours/NpcBaseFMS.h"

namespace game {

class BoxiDefenseFMS : public NpcBaseFMS {
 public:
  float timeDefense = 0;    // how long this stance lasts
  float timeDefending = 0;  // how long it has lasted
  bool isChangeState = false;

  void OnStateEnter(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                    int layerIndex) override;
  void OnStateUpdate(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};

}  // namespace game
