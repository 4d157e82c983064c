#pragma once
// The runner: rushes at the hero and blows itself up on contact (counted as a kill, without
// drops); shot down first, it dies and drops like any enemy.

#include "game/enemies/EnemyBase.h"

namespace game {

class CaptainFiddleController : public EnemyBase {
 public:
  void OnAwake() override;
  void OverrideEnable() override;
  void OnUpdate() override;
  void EnterRun() override;
  void OnTriggerEnter2D(engine::physics::Collider2D& other) override;
};

}  // namespace game
