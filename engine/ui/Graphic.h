#pragma once
// Base of drawn interface elements (Image, Text). A Graphic is also what pointers hit: a
// raycastTarget graphic under the pointer stops the search, even when fully transparent, so a
// plain Graphic works as an invisible hit area or input blocker.

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"
#include "engine/ui/UIDrawable.h"

namespace engine::ui {

class RectTransform;

class Graphic : public runtime::Component, public UIDrawable {
 public:
  runtime::Color color = runtime::Color::White();
  bool raycastTarget = true;

  template <class V>
  void Visit(V& v) {
    v("color", color);
    v("raycastTarget", raycastTarget);
  }

  RectTransform* rectTransform() const;
  // Multiplier a Selectable sets for its state (pressed, disabled), kept apart from color.
  runtime::Color stateTint() const { return stateTint_; }
  void SetStateTint(runtime::Color tint) { stateTint_ = tint; }
  runtime::Color drawColor() const { return color * stateTint_; }

  // Hit test in local space (origin at the pivot); the rectangle by default.
  virtual bool RaycastLocal(runtime::Vec2 local) const;
  // Draws nothing: a bare Graphic is a hit area.
  void Draw(ScreenDrawContext& ctx) override;

 private:
  runtime::Color stateTint_ = runtime::Color::White();
};

}  // namespace engine::ui
