#pragma once
// Clips the drawing of everything under this object to its rectangle (axis-aligned on the
// canvas), and keeps pointers outside it from reaching the clipped children. Scroll views and
// list reels put one on their viewport.

#include "engine/runtime/Component.h"

namespace engine::ui {

class RectMask final : public runtime::Component {
 public:
  // Extra margin around the rectangle, canvas units (negative shrinks it).
  float padding = 0;

  template <class V>
  void Visit(V& v) {
    v("padding", padding);
  }
};

}  // namespace engine::ui
