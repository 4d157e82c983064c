#pragma once
// The hit state of a box: after timeDelayAttack in the state, tells the box the reaction is over
// so the next shot can start a new one.

#include "game/level/BaseBoosterFMS.h"

namespace game {

class BoosterHitFMS : public BaseBoosterFMS {
 public:
  float timeDelayAttack = 0.2f;
  float timeAttack = 0;
  bool isChangeState = false;

  template <class V>
  void Visit(V& v) {
    BaseBoosterFMS::Visit(v);
    v("timeDelayAttack", timeDelayAttack);
  }

  void OnStateEnter(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                    int layerIndex) override;
  void OnStateUpdate(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};

}  // namespace game
