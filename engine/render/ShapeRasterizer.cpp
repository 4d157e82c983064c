/*
 * Turns shape descriptions into anti-aliased images by way of signed distances, negative inside
 * the silhouette and positive outside. Rasterize rejects what cannot be drawn, sizes the image
 * from the shape's bounds, then works out for each pixel how much of it the fill and the outline
 * cover. Glow and Pattern need no distance field of a shape and compute their pixels directly from
 * clamped parameters. Image rows run downwards while shape space has y up, so Rasterize flips
 * between the two.
 */
#include "engine/render/ShapeRasterizer.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Log.h"

namespace engine::render {

using runtime::Color;
using runtime::Rect;
using runtime::Vec2;

namespace {

bool Finite(float v) {
  return std::isfinite(v);
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a, ap = p - a;
  float len2 = ab.SqrLength();
  // Clamping t keeps the nearest point on the segment instead of its endless line. Two equal end
  // points give t = 0, hence the plain distance to a.
  float t = len2 > 0 ? std::clamp(Vec2::Dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return (ap - ab * t).Length();
}

float RoundedBoxDistance(Vec2 p, float w, float h, float radius) {
  float bx = w * 0.5f, by = h * 0.5f;
  // A radius beyond half the shorter side is cut to that half, which rounds that side off
  // completely.
  float r = std::clamp(radius, 0.0f, std::min(bx, by));
  // Example: for a 4 x 2 box with radius 0.5 and p = (3, 0), qx = 1.5 and qy = -0.5, so the result
  // is 1.5 + 0 - 0.5 = 1, the gap to the edge at x = 2.
  float qx = std::fabs(p.x) - bx + r, qy = std::fabs(p.y) - by + r;
  float outside = Vec2(std::max(qx, 0.0f), std::max(qy, 0.0f)).Length();
  return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

// Close to the true distance near the rim, which is all that anti-aliasing and outlines need.
float EllipseDistance(Vec2 p, float w, float h) {
  float rx = std::max(w * 0.5f, 1e-6f), ry = std::max(h * 0.5f, 1e-6f);
  float k0 = Vec2(p.x / rx, p.y / ry).Length();
  float k1 = Vec2(p.x / (rx * rx), p.y / (ry * ry)).Length();
  // At the centre the quotient below would be 0 / 0; the nearest rim lies the smaller radius away.
  if (k1 < 1e-12f) return -std::min(rx, ry);
  return k0 * (k0 - 1.0f) / k1;
}

float PolygonDistance(Vec2 p, const std::vector<Vec2>& pts) {
  float best = INFINITY;
  bool inside = false;
  size_t n = pts.size();
  // Starting j at the last point adds the closing edge from the last point back to the first.
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vec2& a = pts[j];
    const Vec2& b = pts[i];
    best = std::min(best, SegmentDistance(p, a, b));
    // An end exactly level with p counts as not above, so a corner shared by two edges isn't
    // counted twice. Horizontal edges fail the test, which also keeps the division below from
    // hitting zero.
    if ((b.y > p.y) != (a.y > p.y)) {
      float xCross = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (p.x < xCross) inside = !inside;
    }
  }
  return inside ? -best : best;
}

float StrokeDistance(Vec2 p, const std::vector<Vec2>& pts, float width) {
  float best = INFINITY;
  // A single point has no segment, so the stroke becomes a round dot strokeWidth across.
  if (pts.size() == 1) best = (p - pts[0]).Length();
  for (size_t i = 1; i < pts.size(); ++i) best = std::min(best, SegmentDistance(p, pts[i - 1], pts[i]));
  return best - width * 0.5f;
}

// Numeric fields must be finite even when this kind of shape doesn't use them. Rasterize relies on
// the point counts checked here: ShapeBounds would return infinities for a polygon or stroke
// without points.
bool CanDraw(const ShapeDesc& s) {
  if (!Finite(s.width) || !Finite(s.height) || !Finite(s.cornerRadius) || !Finite(s.strokeWidth) ||
      !Finite(s.outlineWidth) || !Finite(s.shadeBottom))
    return false;
  for (const Vec2& p : s.points) {
    if (!Finite(p.x) || !Finite(p.y)) return false;
  }
  switch (s.kind) {
    case ShapeDesc::Kind::RoundedBox:
    case ShapeDesc::Kind::Ellipse:
      return s.width > 0 && s.height > 0;
    case ShapeDesc::Kind::Polygon:
      return s.points.size() >= 3;
    case ShapeDesc::Kind::Stroke:
      return !s.points.empty() && s.strokeWidth > 0;
  }
  return false;
}

// Silhouette rectangle in shape units (x, y lower-left).
Rect ShapeBounds(const ShapeDesc& s) {
  if (s.kind == ShapeDesc::Kind::RoundedBox || s.kind == ShapeDesc::Kind::Ellipse)
    return {-s.width * 0.5f, -s.height * 0.5f, s.width, s.height};
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (const Vec2& p : s.points) {
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  // Points mark the middle of a stroke, so half its width is added on each side. A line from (0,
  // 0) to (2, 0) with width 0.1 gets the bounds {-0.05, -0.05, 2.1, 0.1}.
  float grow = s.kind == ShapeDesc::Kind::Stroke ? s.strokeWidth * 0.5f : 0.0f;
  return {minX - grow, minY - grow, maxX - minX + 2 * grow, maxY - minY + 2 * grow};
}

// Colours weighted by their alpha can simply be added, which is how Rasterize mixes fill and
// outline in one pixel.
Color Premultiplied(Color c, float coverage) {
  float a = std::clamp(c.a, 0.0f, 1.0f) * coverage;
  return {c.r * a, c.g * a, c.b * a, a};
}

}  // namespace

// The result is in shape units and ignores the outline, which lies inside the silhouette. Too few
// points give INFINITY, so every position counts as outside.
float ShapeRasterizer::SignedDistance(const ShapeDesc& s, Vec2 p) {
  switch (s.kind) {
    case ShapeDesc::Kind::RoundedBox:
      return RoundedBoxDistance(p, s.width, s.height, s.cornerRadius);
    case ShapeDesc::Kind::Ellipse:
      return EllipseDistance(p, s.width, s.height);
    case ShapeDesc::Kind::Polygon:
      return s.points.size() >= 3 ? PolygonDistance(p, s.points) : INFINITY;
    case ShapeDesc::Kind::Stroke:
      return s.points.empty() ? INFINITY : StrokeDistance(p, s.points, s.strokeWidth);
  }
  return INFINITY;
}

RasterizedShape ShapeRasterizer::Rasterize(const ShapeDesc& s, float pixelsPerUnit) {
  RasterizedShape out;
  if (!CanDraw(s) || !Finite(pixelsPerUnit) || pixelsPerUnit <= 0) {
    runtime::Log::Warning("shape cannot be drawn (empty, degenerate or non-finite)");
    return out;
  }
  Rect shape = ShapeBounds(s);
  // Catches polygons whose points all lie on one horizontal or vertical line; they pass CanDraw,
  // but the shading below would divide by a zero height.
  if (!(shape.w > 0) || !(shape.h > 0)) {
    runtime::Log::Warning("shape has no area");
    return out;
  }
  // May be lowered so that the longer side fits the size limit. Everything after that uses the
  // reduced value, and out.pixelsPerUnit reports it to the caller.
  float ppu = pixelsPerUnit;
  float longest = std::max(shape.w, shape.h) * ppu;
  // One pixel of slack for the rounding up below.
  if (longest > kMaxSidePx - 2 * kMarginPx - 1) ppu *= (kMaxSidePx - 2 * kMarginPx - 1) / longest;

  int w = static_cast<int>(std::ceil(shape.w * ppu)) + 2 * kMarginPx;
  int h = static_cast<int>(std::ceil(shape.h * ppu)) + 2 * kMarginPx;
  float left = shape.x - kMarginPx / ppu;
  float top = shape.y + shape.h + kMarginPx / ppu;
  out.image = PixelBuffer(w, h);
  out.pixelsPerUnit = ppu;
  // Covers the whole image, margin and rounding included, so drawing the image into these bounds
  // keeps the shape at its true size.
  out.bounds = {left, top - h / ppu, w / ppu, h / ppu};
  // The shape's origin in image pixels, measured from the top-left corner. A 2 x 1 box at 100
  // pixels per unit has it at (100, 50) plus the margin on both axes.
  out.pivot = {-left * ppu, top * ppu};

  const float outlinePx = std::max(0.0f, s.outlineWidth) * ppu;
  const float shade = std::clamp(s.shadeBottom, 0.0f, 1.0f);
  // Beyond this many pixels from both rims a pixel is wholly in or out (the ellipse distance is
  // only approximate, hence the slack).
  constexpr float kSolid = 1.5f;
  const float shapeTop = shape.y + shape.h;

  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      Vec2 centre{left + (i + 0.5f) / ppu, top - (j + 0.5f) / ppu};
      float d = SignedDistance(s, centre) * ppu;
      float shapeCov, fillCov;
      // There are two rims, the silhouette at d = 0 and the inner edge of the outline at d =
      // -outlinePx. With a 4-pixel outline, d = -2 is 2 pixels from both, so the pixel is taken as
      // pure outline without sampling.
      bool nearRim = std::fabs(d) < kSolid || (outlinePx > 0 && std::fabs(d + outlinePx) < kSolid);
      if (!nearRim) {
        shapeCov = d < 0 ? 1.0f : 0.0f;
        fillCov = d + outlinePx < 0 ? 1.0f : 0.0f;
      } else {
        int inShape = 0, inFill = 0;
        // Sixteen samples at the centres of a 4 x 4 grid within the pixel; 8 hits inside the
        // silhouette give a coverage of 0.5.
        for (int sy = 0; sy < 4; ++sy) {
          for (int sx = 0; sx < 4; ++sx) {
            Vec2 p{left + (i + (sx + 0.5f) * 0.25f) / ppu, top - (j + (sy + 0.5f) * 0.25f) / ppu};
            float ds = SignedDistance(s, p) * ppu;
            inShape += ds <= 0;
            inFill += ds + outlinePx <= 0;
          }
        }
        shapeCov = inShape / 16.0f;
        fillCov = inFill / 16.0f;
      }
      if (shapeCov <= 0) continue;

      Color fill = s.fill;
      if (shade > 0) {
        // Runs from 0 at the top of the shape to 1 at the bottom, so a shade of 0.4 leaves 60% of
        // the fill's brightness at the lowest edge. The outline is not darkened.
        float t = std::clamp((shapeTop - centre.y) / shape.h, 0.0f, 1.0f);
        float k = 1.0f - shade * t;
        fill = {fill.r * k, fill.g * k, fill.b * k, fill.a};
      }
      Color f = Premultiplied(fill, fillCov);
      // The outline gets the part of the silhouette the fill leaves over; with no outline width
      // both coverages match and nothing remains.
      Color o = Premultiplied(s.outline, shapeCov - fillCov);
      float a = f.a + o.a;
      if (a <= 0) continue;
      // Dividing by a undoes the premultiplication. A half-covered rim pixel keeps its full colour
      // with half the alpha, so no dark fringe appears.
      out.image.Set(i, j, Rgba8::FromColor({(f.r + o.r) / a, (f.g + o.g) / a, (f.b + o.b) / a, a}));
    }
  }
  return out;
}

PixelBuffer ShapeRasterizer::Glow(const GlowDesc& g) {
  int size = std::clamp(g.sizePx, 1, kMaxSidePx);
  PixelBuffer out(size, size);
  float radius = size * 0.5f;
  // The cap of 0.99 keeps 1 - core above zero for the division in the fade.
  float core = Finite(g.core) ? std::clamp(g.core, 0.0f, 0.99f) : 0.0f;
  float falloff = Finite(g.falloff) ? std::clamp(g.falloff, 0.1f, 16.0f) : 2.0f;
  for (int j = 0; j < size; ++j) {
    for (int i = 0; i < size; ++i) {
      float r = Vec2(i + 0.5f - radius, j + 0.5f - radius).Length() / radius;
      if (r >= 1) continue;
      // Only alpha fades; the colour stays constant. With core 0 and falloff 2, a pixel halfway
      // out gets (1 - 0.5)^2 = 0.25 of the alpha.
      float k = r <= core ? 1.0f : std::pow(1.0f - (r - core) / (1.0f - core), falloff);
      out.Set(i, j, Rgba8::FromColor({g.color.r, g.color.g, g.color.b, g.color.a * k}));
    }
  }
  return out;
}

PixelBuffer ShapeRasterizer::Pattern(const PatternDesc& p) {
  int w = std::clamp(p.widthPx, 1, kMaxSidePx), h = std::clamp(p.heightPx, 1, kMaxSidePx);
  // At least 1, since the patterns divide by it and take remainders.
  int cell = std::max(1, p.cellPx);
  PixelBuffer out(w, h);
  Rgba8 a = Rgba8::FromColor(p.a), b = Rgba8::FromColor(p.b);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Rgba8 c = a;
      switch (p.kind) {
        case PatternDesc::Kind::Checker:
          // Columns and rows are counted in cells and odd sums take b: with 16-pixel cells, (20,
          // 5) gives 1 + 0 and so b.
          c = ((x / cell) + (y / cell)) % 2 ? b : a;
          break;
        case PatternDesc::Kind::Stripes:
          c = (y / cell) % 2 ? b : a;
          break;
        case PatternDesc::Kind::Diagonal:
          c = (((x + y) % (2 * cell)) < cell) ? a : b;
          break;
        case PatternDesc::Kind::Dots: {
          float cx = (x % cell) + 0.5f - cell * 0.5f, cy = (y % cell) + 0.5f - cell * 0.5f;
          // Distance to the dot's edge in pixels, which k turns into a ramp one pixel wide: right
          // on the edge d = 0 gives an even mix of both colours.
          float d = std::sqrt(cx * cx + cy * cy) - cell * 0.25f;
          float k = std::clamp(0.5f - d, 0.0f, 1.0f);
          c = Rgba8::FromColor(Color::Lerp(p.a, p.b, k));
          break;
        }
        case PatternDesc::Kind::Bricks: {
          int row = y / cell;
          // Odd rows shift by half a brick. With 16-pixel cells the joints fall at x = 0, 32 in
          // even rows and x = 16, 48 in odd ones.
          int offset = (row % 2) ? cell : 0;
          bool mortar = (y % cell) == 0 || ((x + offset) % (2 * cell)) == 0;
          c = mortar ? b : a;
          break;
        }
        case PatternDesc::Kind::Gradient:
          // Dividing by h - 1 makes the last row exactly b; an image one pixel high has no span to
          // blend over and takes a.
          c = Rgba8::FromColor(Color::Lerp(p.a, p.b, h > 1 ? static_cast<float>(y) / (h - 1) : 0.0f));
          break;
      }
      out.Set(x, y, c);
    }
  }
  return out;
}

}  // namespace engine::render
