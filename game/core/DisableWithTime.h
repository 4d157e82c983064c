#pragma once
// On pooled effects: each activation plays the optional clip and, `time` seconds later,
// deactivates the object so it returns to its pool.

#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Coroutine.h"

namespace game {

class DisableWithTime : public engine::runtime::Component {
 public:
  float time = 1;
  std::string audioClip;  // a clip name of the sound library; empty plays nothing

  template <class V>
  void Visit(V& v) {
    v("time", time);
    v("audioClip", audioClip);
  }

  void OnEnable() override;

 private:
  engine::runtime::Routine IEDisable();
};

}  // namespace game
