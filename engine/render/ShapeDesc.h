#pragma once
// A vector shape as rigs and prop generators describe it, in shape units (world units for rigs),
// y up, around the shape's own origin. The rasteriser turns it into an anti-aliased image once.

#include <vector>

#include "engine/runtime/Math.h"

namespace engine::render {

struct ShapeDesc {
  enum class Kind {
    RoundedBox,  // width x height centred on the origin, corners rounded by cornerRadius
    Ellipse,     // width x height centred on the origin
    Polygon,     // closed outline through points (even-odd fill)
    Stroke,      // open poly-line through points, strokeWidth thick, round joins and caps
  };

  Kind kind = Kind::RoundedBox;
  float width = 1, height = 1;
  float cornerRadius = 0;
  std::vector<runtime::Vec2> points;
  float strokeWidth = 0.1f;

  runtime::Color fill = runtime::Color::White();
  runtime::Color outline = runtime::Color::Black();
  // The outline lies inside the silhouette, so the shape keeps its nominal size; 0 draws none.
  float outlineWidth = 0;
  // Darkens the fill towards the bottom of the shape by this fraction (0 = flat), for a little
  // volume without a second shape.
  float shadeBottom = 0;

  bool operator==(const ShapeDesc&) const = default;
  template <class V>
  void Visit(V& v) {
    v("kind", kind);
    v("width", width);
    v("height", height);
    v("cornerRadius", cornerRadius);
    v("points", points);
    v("strokeWidth", strokeWidth);
    v("fill", fill);
    v("outline", outline);
    v("outlineWidth", outlineWidth);
    v("shadeBottom", shadeBottom);
  }
};

// Soft round dot for glows and particles: full colour in the core, fading to transparent at the rim.
struct GlowDesc {
  int sizePx = 64;
  runtime::Color color = runtime::Color::White();
  float core = 0;        // fraction of the radius that stays fully opaque
  float falloff = 2.0f;  // exponent of the fade; higher is softer at the rim
  bool operator==(const GlowDesc&) const = default;
  template <class V>
  void Visit(V& v) {
    v("sizePx", sizePx);
    v("color", color);
    v("core", core);
    v("falloff", falloff);
  }
};

// Tileable background patterns; every pattern repeats seamlessly across its own size.
struct PatternDesc {
  enum class Kind {
    Checker,   // squares of cellPx, colours a and b
    Stripes,   // horizontal bands of cellPx, a and b
    Diagonal,  // 45 degree bands of cellPx
    Dots,      // dots of radius cellPx/4 in b on a, one per cell
    Bricks,    // rows of bricks cellPx high, 2*cellPx wide, mortar lines in b
    Gradient,  // vertical blend from a (top) to b (bottom)
  };
  Kind kind = Kind::Checker;
  int widthPx = 64, heightPx = 64;
  int cellPx = 16;
  runtime::Color a = runtime::Color::White();
  runtime::Color b = runtime::Color::Black();
  bool operator==(const PatternDesc&) const = default;
  template <class V>
  void Visit(V& v) {
    v("kind", kind);
    v("widthPx", widthPx);
    v("heightPx", heightPx);
    v("cellPx", cellPx);
    v("a", a);
    v("b", b);
  }
};

}  // namespace engine::render
