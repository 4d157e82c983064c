#pragma once
// Anything a canvas draws. Images and texts implement it; other modules (skeletons shown in the
// interface) implement it on their own components and are drawn in the canvas tree's order,
// with the tree's opacity and clipping already in the context.

namespace engine::ui {

class ScreenDrawContext;

class UIDrawable {
 public:
  virtual ~UIDrawable() = default;
  virtual void Draw(ScreenDrawContext& ctx) = 0;
};

}  // namespace engine::ui
