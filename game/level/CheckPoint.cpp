/*
 * Reports the player's first contact to GameManager, then retires.
 */
#include "game/level/CheckPoint.h"

#include "engine/physics/Collider2D.h"
#include "engine/runtime/GameObject.h"
#include "game/core/GameManager.h"

namespace game {

void CheckPoint::Awake() {
  isCollisison = false;
}

void CheckPoint::OnTriggerEnter2D(engine::physics::Collider2D& other) {
  if (isCollisison || !other.gameObject().CompareTag("Player")) return;
  // Set before the call, so another player contact during it cannot report the checkpoint twice.
  isCollisison = true;
  if (GameManager::THIS)
    GameManager::THIS->CheckPointCollision(isChangeCurrentLaserGate, isChangeNextLaserGate);
  gameObject().SetActive(false);
}

}  // namespace game
