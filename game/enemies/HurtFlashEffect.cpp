/*
 * Each method body is empty, so Flash starts no timing and recolours nothing.
 */
#include "game/enemies/HurtFlashEffect.h"

namespace game {

void HurtFlashEffect::Awake() {}

void HurtFlashEffect::OnDisable() {}

void HurtFlashEffect::LateUpdate() {}

void HurtFlashEffect::Flash() {}

void HurtFlashEffect::Apply(bool /*on*/) {}

}  // namespace game
