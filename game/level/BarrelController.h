#pragma once
// An explosive barrel: hit reactions through its animation state machine, and when its health is
// gone, a blast ("BarrelExplosion" from the pools) half a second later.

#include "engine/runtime/Coroutine.h"
#include "game/core/ObstacleType.h"
#include "game/level/ObstacleBase.h"

namespace engine::anim {
class Animator;
}

namespace game {

class BarrelController : public ObstacleBase {
 public:
  static constexpr float kBlastDelay = 0.5f;
  static constexpr int kBlastShakePreset = 8;

  ObstacleType obstacleType = ObstacleType::BarrelExplosion;
  float health = 60.0f;
  engine::anim::Animator* m_animatior = nullptr;
  EnemyState currentEnemyState = EnemyState::Idle;
  EnemyState nextEnemyState = EnemyState::Idle;

  template <class V>
  void Visit(V& v) {
    ObstacleBase::Visit(v);
    v("obstacleType", obstacleType);
    v("health", health);
    v("m_animatior", m_animatior);
    v("currentEnemyState", currentEnemyState);
    v("nextEnemyState", nextEnemyState);
  }

  void Awake() override;
  void Update() override;
  void TakeDmg(float dmg, engine::runtime::Vec3 direction) override;
  void OnUpdate() override;
  void ChangeNewState(EnemyState enemyState) override;

 private:
  engine::runtime::Routine IEExplosion();
  bool blastStarted_ = false;
};

}  // namespace game
