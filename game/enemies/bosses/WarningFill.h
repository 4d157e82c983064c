#pragma once
// The inner disc of a ground warning: each time it is switched on it grows from `from` to full
// size over `duration` seconds, so the player reads how long is left before the blow lands.

#include "engine/runtime/Component.h"

namespace game {

class WarningFill : public engine::runtime::Component {
 public:
  float duration = 1.0f;
  float from = 0.15f;

  template <class V>
  void Visit(V& v) {
    v("duration", duration);
    v("from", from);
  }

  void OnEnable() override;
  void Update() override;
  // Seconds until the disc is full, when the warned blow lands.
  float secondsLeft() const;

 private:
  void Apply();
  float age_ = 0;
};

}  // namespace game
