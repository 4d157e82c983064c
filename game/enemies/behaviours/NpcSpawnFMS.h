#pragma once
// Spawn state: the enemy's collider stays off until the state is left.

#include "game/enemies/behaviours/NpcBaseFMS.h"

namespace game {

class NpcSpawnFMS : public NpcBaseFMS {
 public:
  void OnStateEnter(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                    int layerIndex) override;
  void OnStateExit(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                   int layerIndex) override;
};

}  // namespace game
