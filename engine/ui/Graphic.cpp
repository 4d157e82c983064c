/*
 * Supplies the default hit test, the object's own rectangle, and a Draw that paints nothing.
 */
#include "engine/ui/Graphic.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const {
  return GetComponent<RectTransform>();
}

bool Graphic::RaycastLocal(runtime::Vec2 local) const {
  RectTransform* rt = rectTransform();
  // Without a RectTransform, no point hits.
  return rt && rt->rect().Contains(local);
}

void Graphic::Draw(ScreenDrawContext& /*ctx*/) {}

}  // namespace engine::ui
