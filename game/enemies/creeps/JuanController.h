#pragma once
// The gunner: keeps level with the hero at range and fires straight shots at the attack
// animation's "Fire" event.

#include "game/enemies/EnemyBase.h"

namespace engine::runtime {
class Transform;
}

namespace game {

class JuanController : public EnemyBase {
 public:
  engine::runtime::Transform* trnShoot = nullptr;  // the muzzle; with a rig its bone "muzzle"
  float distanceMove = 0;
  engine::runtime::Vec3 savePoint;
  float timeChangePoint = 0;
  float timeDelayChangePoint = 0.3f;

  template <class V>
  void Visit(V& v) {
    EnemyBase::Visit(v);
    v("trnShoot", trnShoot);
    v("timeDelayChangePoint", timeDelayChangePoint);
  }

  void OnAwake() override;
  void OnAnimationEvent(std::string_view name) override;
  void OverrideEnable() override;
  void EnterRun() override;
  void UpdateIdle() override;
  void ChangeNewState(EnemyState enemyState) override;
  // Animation event of the attack.
  void Fire();

 private:
  bool Reach() const;
  bool Cooled() const { return cooldownAttack <= timeElapsed; }
  bool Level(float tolerance) const;
  void Strike();
};

}  // namespace game
