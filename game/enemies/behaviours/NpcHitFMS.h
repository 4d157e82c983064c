#pragma once
// Hit state: once timeDelayAttack has passed, asks the owner for the next state.

#include "game/enemies/behaviours/NpcBaseFMS.h"

namespace game {

class NpcHitFMS : public NpcBaseFMS {
 public:
  float timeDelayAttack = 0;
  float timeAttack = 0;
  bool isChangeState = false;

  template <class V>
  void Visit(V& v) {
    NpcBaseFMS::Visit(v);
    v("timeDelayAttack", timeDelayAttack);
  }

  void OnStateEnter(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                    int layerIndex) override;
  void OnStateUpdate(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};

}  // namespace game
