#pragma once
// Draws a texture region on its object's transform: size in world units around a pivot, tint,
// flips, and a grey look for locked items.

#include "engine/render/Drawable.h"
#include "engine/render/TextureRegion.h"

namespace engine::render {

class SpriteRenderer : public Drawable {
 public:
  TextureRegion sprite;
  runtime::Vec2 size{1, 1};         // world units before the transform's scale
  runtime::Vec2 pivot{0.5f, 0.5f};  // 0,0 is the bottom-left of the image
  runtime::Color color = runtime::Color::White();
  bool flipX = false, flipY = false;
  bool grey = false;  // draws the desaturated twin of the texture (locked items)
  BlendMode blend = BlendMode::Alpha;

  // Sets the region with a size from its pixels (pixelsPerUnit pixels make one world unit).
  void SetSprite(const TextureRegion& region, float pixelsPerUnit = 100);

  template <class V>
  void Visit(V& v) {
    v("sortingLayer", sortingLayer);
    v("sortingOrder", sortingOrder);
    v("size", size);
    v("pivot", pivot);
    v("color", color);
    v("flipX", flipX);
    v("flipY", flipY);
    v("grey", grey);
    v("blend", blend);
  }

  bool GetBounds(runtime::Rect& out) const override;
  void Draw(DrawContext& ctx) override;

 protected:
  // Local rectangle (y up) the sprite covers.
  virtual runtime::Rect LocalRect() const;
};

}  // namespace engine::render
