#pragma once
// The small health bar over an enemy, drawn with engine shapes: a dark back and a fill whose
// width follows fillPercent. alpha fades the whole bar (0 hides it).

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace engine::render {
class ShapeRenderer;
}

namespace game {

class EnemyGauge : public engine::runtime::Component {
 public:
  float fillPercent = 1;
  float alpha = 0;
  engine::runtime::Vec2 size{0.9f, 0.12f};
  engine::runtime::Color fillColor{0.93f, 0.22f, 0.2f, 1};
  engine::runtime::Color backColor{0.08f, 0.06f, 0.08f, 0.85f};

  template <class V>
  void Visit(V& v) {
    v("size", size);
    v("fillColor", fillColor);
    v("backColor", backColor);
  }

  void Awake() override;
  void LateUpdate() override;

 private:
  engine::render::ShapeRenderer* back_ = nullptr;
  engine::render::ShapeRenderer* fill_ = nullptr;
};

}  // namespace game
