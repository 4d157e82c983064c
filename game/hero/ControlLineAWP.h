#pragma once
// The sniper's aim line: a thin laser sight from the scope to whatever it meets within 30 units,
// with a glint where it ends.

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace engine::render {
class LineRenderer;
class ParticleSystem;
}  // namespace engine::render

namespace game {

class ControlLineAWP : public engine::runtime::Component {
 public:
  static constexpr float kLength = 30;

  engine::render::LineRenderer* line = nullptr;
  int layerMask = (1 << 6) | (1 << 8) | (1 << 9);
  engine::render::ParticleSystem* parShoot = nullptr;

  template <class V>
  void Visit(V& v) {
    v("layerMask", layerMask);
    v("parShoot", parShoot);
  }

  void Awake() override;
  void ShowLine(engine::runtime::Vec3 startPos, bool isRight);
};

}  // namespace game
