#pragma once
// Text in the world (damage numbers, speech, labels over heads), drawn with the render system's
// glyph cache. characterSize is world units per font pixel.

#include <string>
#include <string_view>

#include "engine/render/Drawable.h"
#include "engine/render/Font.h"

namespace engine::render {

class TextMesh : public Drawable {
 public:
  std::string text;
  std::string face = "DejaVuSans-Bold";
  int fontSize = 48;     // pixels the glyphs are rasterised at
  int outlineWidth = 0;  // pixels; 0 draws no outline
  float characterSize = 0.01f;
  runtime::Color color = runtime::Color::White();
  runtime::Color outlineColor = runtime::Color::Black();
  TextAlign alignment = TextAlign::Center;
  TextVerticalAlign anchor = TextVerticalAlign::Middle;
  float lineSpacing = 1;

  // Keeps the string's storage, so changing numbers every frame does not allocate.
  void SetText(std::string_view value) { text.assign(value.data(), value.size()); }

  template <class V>
  void Visit(V& v) {
    v("sortingLayer", sortingLayer);
    v("sortingOrder", sortingOrder);
    v("text", text);
    v("face", face);
    v("fontSize", fontSize);
    v("outlineWidth", outlineWidth);
    v("characterSize", characterSize);
    v("color", color);
    v("outlineColor", outlineColor);
    v("alignment", alignment);
    v("anchor", anchor);
    v("lineSpacing", lineSpacing);
  }

  void Draw(DrawContext& ctx) override;

 private:
  // The font looked up for (face, fontSize, outlineWidth), so drawing does no lookup per frame.
  Font* font_ = nullptr;
  uint64_t fontCache_ = 0;
  std::string fontFace_;
  int fontSize_ = 0, fontOutline_ = -1;
};

}  // namespace engine::render
