/*
 * Wears down a bin's health hit by hit and switches the object off when it breaks.
 */
#include "game/level/BinGift.h"

#include "engine/runtime/GameObject.h"

namespace game {

namespace {
constexpr int kBreakShakePreset = 2;
}

void BinGift::Start() {
  // Replaces whatever health was loaded through Visit.
  health = kStartHealth;
}

void BinGift::TakeDmg(float dmg, engine::runtime::Vec3 direction) {
  if (isDead) return;
  health -= dmg;
  Push(direction, kBreakablePush);
  PlayHitFeedback();
  if (health <= 0) {
    isDead = true;
    ShakeCamera(kBreakShakePreset);
    PlayFx(audioExplosion);
    gameObject().SetActive(false);
  }
}

}  // namespace game
