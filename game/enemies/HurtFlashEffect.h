#pragma once
// Hit feedback on an enemy: flashCount blinks of the flash colour, interval seconds on and off,
// over every shape the figure is drawn with (or its skeleton), plus a short squash of the body.

#include <vector>

#include "engine/anim/HurtFlash.h"
#include "engine/runtime/Component.h"

namespace engine::render {
class SpriteRenderer;
}

namespace game {

class HurtFlashEffect : public engine::runtime::Component {
 public:
  engine::runtime::Color flashColor{1, 0.35f, 0.3f, 1};
  int flashCount = 2;
  float interval = 0.05f;

  template <class V>
  void Visit(V& v) {
    v("flashColor", flashColor);
    v("flashCount", flashCount);
    v("interval", interval);
  }

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;
  void Flash();
  bool flashing() const { return timing_.active(); }

 private:
  void Apply(bool on);
  engine::anim::HurtFlash timing_;
  std::vector<engine::render::SpriteRenderer*> renderers_;
  std::vector<engine::runtime::Color> baseColors_;
  bool applied_ = false;
};

}  // namespace game
