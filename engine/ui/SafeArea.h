#pragma once
// Fits its rectangle to the screen's safe area (clear of notches and rounded corners) by
// setting its anchors; HUD corners anchored inside it keep their margins on every phone. Put it
// directly under a root canvas.

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace engine::ui {

class SafeArea : public runtime::Component {
 public:
  // Applies the current screen's safe area now (also done every frame before drawing).
  void Apply();
  void OnEnable() override { Apply(); }
  void LateUpdate() override { Apply(); }

 private:
  runtime::Rect applied_{-1, -1, -1, -1};
  runtime::Vec2 appliedScreen_{-1, -1};
};

}  // namespace engine::ui
