#pragma once
// Dying state: marks the owner dead, counts the kill (a creep at once, a boss when its body
// goes) and after timeDelayDissapear returns the owner to its pool by deactivating it.

#include "game/enemies/behaviours/NpcBaseFMS.h"

namespace game {

class NpcDeadFMS : public NpcBaseFMS {
 public:
  float timeDelayDissapear = 0;
  float timeDisapear = 0;
  bool isChangeState = false;
  bool isBoss = false;

  template <class V>
  void Visit(V& v) {
    NpcBaseFMS::Visit(v);
    v("timeDelayDissapear", timeDelayDissapear);
  }

  void OnStateEnter(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                    int layerIndex) override;
  void OnStateUpdate(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};

}  // namespace game
