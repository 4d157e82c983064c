#pragma once
// The pooled boss warning effect: each time it is switched on it sounds its clip at the "Sound"
// volume, waits `time` seconds and switches itself off, back into its pool.

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/runtime/Component.h"

namespace game {

class BossWarning : public engine::runtime::Component {
 public:
  float time = 1.5f;
  std::string audioClip;
  engine::audio::AudioSource audioSource;

  void OnEnable() override;

  template <class V>
  void Visit(V& v) {
    v("time", time);
    v("audioClip", audioClip);
  }

 private:
  engine::runtime::Routine IEDisable();
};

}  // namespace game
