/*
 * Plays a warning sound on activation and hides the object after a delay.
 */
#include "game/level/BossWarning.h"

#include "engine/audio/ClipLibrary.h"
#include "engine/io/Preferences.h"
#include "engine/runtime/GameObject.h"

namespace game {

using engine::runtime::Routine;

void BossWarning::OnEnable() {
  if (!audioClip.empty()) {
    if (auto clip = engine::audio::ClipLibrary::Get(audioClip)) {
      audioSource.Stop();
      audioSource.SetClip(clip);
      // A missing "Sound" key counts as on; when it is 0 the clip still plays, at zero volume.
      audioSource.SetVolume(engine::io::Preferences::GetInt("Sound", 1) != 0 ? 1.0f : 0.0f);
      audioSource.Play();
    }
  }
  StartCoroutine(IEDisable());
}

Routine BossWarning::IEDisable() {
  co_await engine::runtime::WaitForSeconds{time};
  gameObject().SetActive(false);
}

}  // namespace game
