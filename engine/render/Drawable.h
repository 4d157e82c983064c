#pragma once
// Base of every component that draws in the world: sorting layer and order, culling bounds and
// the draw call the render pass makes. Enabled, active drawables register themselves with the
// render system; drawing order is layer, order in layer, then the order they were enabled.

#include <string_view>

#include "engine/render/DrawContext.h"
#include "engine/runtime/Component.h"

namespace engine::render {

class Drawable : public runtime::Component {
 public:
  int sortingLayer = 0;  // a SortingLayer value
  int sortingOrder = 0;

  void SetSortingLayerName(std::string_view name);
  std::string_view sortingLayerName() const;

  // World rectangle for culling; false means "always draw".
  virtual bool GetBounds(runtime::Rect& /*out*/) const { return false; }
  virtual void Draw(DrawContext& ctx) = 0;

  DrawKey Key(Texture* texture, BlendMode blend) const {
    return {texture, blend, sortingLayer, sortingOrder};
  }

  void OnEnable() override;
  void OnDisable() override;
  ~Drawable() override;

 private:
  friend class RenderSystem;
  int registryIndex_ = -1;
};

}  // namespace engine::render
