#pragma once
// Darkens the whole screen except a round hole centred on this object. The hole's radius is
// radius times the object's scale, so tweening the scale opens and closes it.

#include "engine/render/Drawable.h"

namespace engine::render {

class ScreenMask : public Drawable {
 public:
  float radius = 1;        // world units at scale 1
  float softness = 0.25f;  // world units of the fade at the rim (scaled too)
  runtime::Color color{0, 0, 0, 0.85f};
  int segments = 72;

  // On the "Mask" sorting layer: above the world, under the interface.
  ScreenMask();

  float holeRadius() const;

  template <class V>
  void Visit(V& v) {
    v("sortingLayer", sortingLayer);
    v("sortingOrder", sortingOrder);
    v("radius", radius);
    v("softness", softness);
    v("color", color);
    v("segments", segments);
  }

  void Draw(DrawContext& ctx) override;
};

}  // namespace engine::render
