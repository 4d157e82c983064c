#pragma once
// A booster box: takes shots, shows a normal or a damaged hit reaction, and when broken releases
// the pickup of its kind (or a barrel blast) at the end of its break animation.

#include "engine/runtime/Coroutine.h"
#include "game/core/ObstacleType.h"
#include "game/level/ObstacleBase.h"

namespace engine::anim {
class Animator;
}
namespace engine::physics {
class Collider2D;
}
namespace engine::render {
class ParticleSystem;
}

namespace game {

class BoosterController : public ObstacleBase {
 public:
  static constexpr int kBreakShakePreset = 8;

  ObstacleType obstacleType = ObstacleType::Fridge;
  engine::render::ParticleSystem* parExplosion = nullptr;  // on the first child
  float health = 100.0f;
  float maxHealth = 100.0f;
  engine::anim::Animator* m_animatior = nullptr;
  EnemyState currentEnemyState = EnemyState::Idle;
  EnemyState nextEnemyState = EnemyState::Idle;
  engine::physics::Collider2D* m_collider2D = nullptr;

  template <class V>
  void Visit(V& v) {
    ObstacleBase::Visit(v);
    v("obstacleType", obstacleType);
    v("parExplosion", parExplosion);
    v("health", health);
    v("maxHealth", maxHealth);
    v("m_animatior", m_animatior);
    v("currentEnemyState", currentEnemyState);
    v("nextEnemyState", nextEnemyState);
    v("m_collider2D", m_collider2D);
  }

  void Awake() override;
  void Update() override;
  void TakeDmg(float dmg, engine::runtime::Vec3 direction) override;
  void OnUpdate() override;
  void ChangeNewState(EnemyState enemyState) override;
  // Releases the box's content; bound to the end of the break animation.
  void Explosion();

  // The pool name of what a box of this kind releases.
  static const char* DropPoolName(ObstacleType type);

 private:
  // Stands in for the break animation's end when the box has no animation state machine.
  engine::runtime::Routine IEBreak();
  bool exploded_ = false;
};

}  // namespace game
