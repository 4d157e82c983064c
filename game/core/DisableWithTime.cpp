/*
 * Enabling the object plays its clip and starts a coroutine that later switches the same object
 * off, so the next activation begins a fresh wait.
 */
#include "game/core/DisableWithTime.h"

#include <cmath>

#include "engine/runtime/GameObject.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"

namespace game {

void DisableWithTime::OnEnable() {
  // The sound manager plays effects at the stored "Sound" volume.
  if (!audioClip.empty() && ObjectPooling::THIS && ObjectPooling::THIS->SoundManager)
    ObjectPooling::THIS->SoundManager->PlaySoundFX(audioClip, false);
  StartCoroutine(IEDisable());
}

engine::runtime::Routine DisableWithTime::IEDisable() {
  // A negative, infinite or NaN time counts as 0.
  float wait = std::isfinite(time) && time > 0 ? time : 0;
  co_await engine::runtime::WaitForSeconds{wait};
  gameObject().SetActive(false);
}

}  // namespace game
