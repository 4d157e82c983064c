#pragma once
// A picture in a rectangle: a texture region, a vector shape rasterised once by the renderer,
// or a plain colour. Simple stretches it over the rectangle (or fits it with preserveAspect),
// Sliced keeps the border corners at their size and stretches the rest (shapes with rounded
// corners slice by their corner radius), Tiled repeats it at native size, Filled shows a part of
// it: a fillAmount share cut horizontally, vertically or as a clockwise or anticlockwise sweep
// around the centre (Radial360, the way countdown rings drain).

#include <vector>

#include "engine/render/ShapeDesc.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/TextureRegion.h"
#include "engine/runtime/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIVertex.h"

namespace engine::ui {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // fillOrigin values: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
  // Radial360 0 bottom, 1 right, 2 top, 3 left.
  enum class Origin360 { Bottom, Right, Top, Left };

  render::TextureRegion sprite;    // invalid: the shape, else a plain rectangle of colour
  render::NineSliceBorder border;  // Sliced, in sprite pixels
  // Drawn when there is no sprite and drawShape is on; sizes in canvas units.
  render::ShapeDesc shape;
  bool drawShape = false;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
  float pixelsPerUnitMultiplier = 1;  // Sliced border scale

  template <class V>
  void Visit(V& v) {
    Graphic::Visit(v);
    v("type", type);
    v("fillMethod", fillMethod);
    v("fillOrigin", fillOrigin);
    v("fillClockwise", fillClockwise);
    v("fillAmount", fillAmount_);
    v("preserveAspect", preserveAspect);
    v("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
    v("borderLeft", border.left);
    v("borderTop", border.top);
    v("borderRight", border.right);
    v("borderBottom", border.bottom);
    v("drawShape", drawShape);
    v("shape", shape);
  }

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to 0..1; non-finite values are ignored
  void SetSprite(const render::TextureRegion& region) { sprite = region; }
  // The size the picture has at one canvas unit per pixel (a shape's own size).
  runtime::Vec2 NativeSize() const;
  // Point anchors keep the position and take the native size.
  void SetNativeSize();

  // Corners and UVs (0..1 over the picture, v down) of what is drawn, as a triangle list in
  // local space; Simple and Filled only.
  using Vertex = UIVertex;
  void BuildFillGeometry(std::vector<Vertex>& triangles);
  // Where the picture goes: the rectangle, or the part of it preserveAspect keeps.
  runtime::Rect DrawRect();

  void Draw(ScreenDrawContext& ctx) override;

 private:
  float fillAmount_ = 1;
  std::vector<Vertex> scratch_;
};

}  // namespace engine::ui
