#pragma once
// A thick poly-line with mitred joins, width and colour blended from start to end. The texture is
// stretched along the whole line or tiled every tileLength world units; tiled textures can scroll
// along the line and cycle through frames (beams, electric arcs, laser sights).

#include <vector>

#include "engine/render/Drawable.h"
#include "engine/render/TextureRegion.h"

namespace engine::render {

class LineRenderer : public Drawable {
 public:
  enum class TextureMode { Stretch, Tile };
  // More pieces than this in one line are merged (tiles grow) rather than drawn.
  static constexpr int kMaxPieces = 2048;

  std::vector<runtime::Vec2> positions;
  bool useWorldSpace = true;  // else the points are in the object's local space
  bool loop = false;
  float startWidth = 0.1f, endWidth = 0.1f;
  runtime::Color startColor = runtime::Color::White(), endColor = runtime::Color::White();
  TextureRegion texture;              // invalid draws untextured
  std::vector<TextureRegion> frames;  // when set, cycled at framesPerSecond instead of texture
  float framesPerSecond = 0;
  TextureMode textureMode = TextureMode::Stretch;
  float tileLength = 1;   // world units per repeat (Tile)
  float scrollSpeed = 0;  // repeats per second, positive moves the texture from start to end
  bool useUnscaledTime = false;
  BlendMode blend = BlendMode::Alpha;

  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int count);
  void SetPosition(int index, runtime::Vec2 p);  // out-of-range indices are ignored
  runtime::Vec2 GetPosition(int index) const;
  void SetPositions(const std::vector<runtime::Vec2>& points) { positions = points; }

  template <class V>
  void Visit(V& v) {
    v("sortingLayer", sortingLayer);
    v("sortingOrder", sortingOrder);
    v("positions", positions);
    v("useWorldSpace", useWorldSpace);
    v("loop", loop);
    v("startWidth", startWidth);
    v("endWidth", endWidth);
    v("startColor", startColor);
    v("endColor", endColor);
    v("framesPerSecond", framesPerSecond);
    v("textureMode", textureMode);
    v("tileLength", tileLength);
    v("scrollSpeed", scrollSpeed);
    v("useUnscaledTime", useUnscaledTime);
    v("blend", blend);
  }

  void Update() override;
  bool GetBounds(runtime::Rect& out) const override;
  void Draw(DrawContext& ctx) override;

  float scrollOffset() const { return scroll_; }

 private:
  float scroll_ = 0;
  float frameClock_ = 0;
};

}  // namespace engine::render
