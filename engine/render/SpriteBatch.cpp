/*
 * Collects textured and untextured triangles as they are added, then draws or copies them out
 * sorted by layer, order and submission. Adding calls go through Allocate, which records an item
 * with its texture, blend mode, current clip and ranges in the shared vertex and index arrays.
 * ForEachRun sorts the items, joins neighbours whose state matches, and hands each run to Flush,
 * which submits it to SDL, or to Capture, which copies it. Either way the batch is empty
 * afterwards, open clips included. On SDL's software renderer, Submit first cuts large textured
 * triangles along a grid.
 */
#include "engine/render/SpriteBatch.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Log.h"

namespace engine::render {

using runtime::Color;
using runtime::Rect;
using runtime::Vec2;

namespace {

// Packs layer, order and sequence into 16, 16 and 32 bits, so one integer comparison ranks them in
// that priority. Adding 32768 makes negative values sort first as unsigned numbers: layer -1
// becomes 32767 and layer 0 becomes 32768. Values beyond the range are clamped and tie with the
// end value.
uint64_t SortKey(int layer, int order, uint32_t sequence) {
  auto layerBits = static_cast<uint64_t>(std::clamp(layer, -32768, 32767) + 32768);
  auto orderBits = static_cast<uint64_t>(std::clamp(order, -32768, 32767) + 32768);
  return layerBits << 48 | orderBits << 32 | sequence;
}

// SDL's software rasteriser needs texel * 4 * (twice the area in pixels) below 2^31; half of that
// leaves room for its rounding of corners to whole pixels.
constexpr double kSoftwareTexelAreaLimit = static_cast<double>(1 << 28);

double TwiceArea(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
  double abx = b.position.x - a.position.x, aby = b.position.y - a.position.y;
  double acx = c.position.x - a.position.x, acy = c.position.y - a.position.y;
  return std::fabs(abx * acy - aby * acx);
}

// Largest texel coordinate a corner maps to, plus one for SDL's truncation.
double TexelReach(const SDL_Vertex& v, float texW, float texH) {
  return std::max(std::fabs(v.tex_coord.x * texW), std::fabs(v.tex_coord.y * texH)) + 1.0;
}

// ClipTo appends corners without checking the count, so start from at most four corners and apply
// at most four cuts.
struct ClipPolygon {
  // A quadrilateral cut by four half-planes has at most eight corners.
  SDL_Vertex v[8];
  int n = 0;
};

// Adding 0.5 turns the truncating cast into rounding: from 10 to 20 at t = 0.26 gives 13.1, stored
// as 13.
uint8_t MixByte(uint8_t a, uint8_t b, float t) {
  return static_cast<uint8_t>(std::clamp(a + (b - a) * t + 0.5f, 0.0f, 255.0f));
}

// Where segment pq crosses the line axis == limit. The end points are taken in a fixed order, so
// two triangles sharing an edge get bit-identical crossings and no crack opens between them.
SDL_Vertex Crossing(const SDL_Vertex& p, const SDL_Vertex& q, int axis, float limit) {
  bool pFirst = p.position.x < q.position.x || (p.position.x == q.position.x && p.position.y < q.position.y);
  const SDL_Vertex& a = pFirst ? p : q;
  const SDL_Vertex& b = pFirst ? q : p;
  float ca = axis == 0 ? a.position.x : a.position.y, cb = axis == 0 ? b.position.x : b.position.y;
  // ClipTo asks for a crossing just when the corners lie strictly on opposite sides, so the
  // divisor is not zero.
  float t = (limit - ca) / (cb - ca);
  SDL_Vertex r;
  // The coordinate on the cut axis is set to the limit rather than interpolated, so pieces on both
  // sides of the line meet exactly.
  r.position.x = axis == 0 ? limit : a.position.x + (b.position.x - a.position.x) * t;
  r.position.y = axis == 1 ? limit : a.position.y + (b.position.y - a.position.y) * t;
  r.tex_coord.x = a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t;
  r.tex_coord.y = a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t;
  r.color = {MixByte(a.color.r, b.color.r, t), MixByte(a.color.g, b.color.g, t),
             MixByte(a.color.b, b.color.b, t), MixByte(a.color.a, b.color.a, t)};
  return r;
}

// Keeps the part of a convex polygon on one side of axis == limit (points on the line included).
void ClipTo(const ClipPolygon& in, ClipPolygon& out, int axis, float limit, bool keepBelow) {
  out.n = 0;
  auto side = [&](const SDL_Vertex& v) {
    float c = (axis == 0 ? v.position.x : v.position.y) - limit;
    return keepBelow ? -c : c;  // >= 0 is kept
  };
  for (int i = 0; i < in.n; ++i) {
    const SDL_Vertex& a = in.v[i];
    const SDL_Vertex& b = in.v[(i + 1) % in.n];
    float sa = side(a), sb = side(b);
    // A corner on the line is kept as it is and produces no crossing, so it is not emitted twice.
    // With side values 2, -1 and 0 the output is the first corner, one crossing on the first edge,
    // and the third corner.
    if (sa >= 0) out.v[out.n++] = a;
    if ((sa > 0 && sb < 0) || (sa < 0 && sb > 0)) out.v[out.n++] = Crossing(a, b, axis, limit);
  }
}

bool SameColor(const SDL_Color& p, const SDL_Color& q) {
  return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
}

bool SameVertex(const SDL_Vertex& p, const SDL_Vertex& q) {
  return p.position.x == q.position.x && p.position.y == q.position.y && p.tex_coord.x == q.tex_coord.x &&
         p.tex_coord.y == q.tex_coord.y && SameColor(p.color, q.color);
}

// Signed twice the area of abc: the sign tells which way the path turns at b, and zero means the
// points are in line. MergeQuad uses the signs to test convexity and the ratios as weights.
double Turn(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
  return (static_cast<double>(b.position.x) - a.position.x) *
             (static_cast<double>(c.position.y) - a.position.y) -
         (static_cast<double>(b.position.y) - a.position.y) *
             (static_cast<double>(c.position.x) - a.position.x);
}

// Two triangles sharing an edge that make a convex quadrilateral of one colour and one affine
// texture mapping (a rectangle or parallelogram), as one polygon. Cut whole, a rectangle falls
// into rectangles, and SDL samples the rows and columns of neighbouring pieces alike; cut as two
// triangles, the pieces along the diagonal sample a texel off their neighbours.
bool MergeQuad(const SDL_Vertex* const t1[3], const SDL_Vertex* const t2[3], float texW, float texH,
               ClipPolygon& out) {
  // Corners are matched by their full contents, not by index, so triangles with their own copies
  // of the shared corners can still be merged.
  auto match = [&](const SDL_Vertex& v) {
    for (int i = 0; i < 3; ++i) {
      if (SameVertex(v, *t2[i])) return i;
    }
    return -1;
  };
  // Finds k, the corner of the first triangle that the second lacks. For AddQuadUv's triangles
  // 0,1,2 and 0,2,3 the matches are 0, -1 and 1, so k = 1; the second triangle's unshared corner
  // is 3 - 1 - 0 = 2, which is vertex 3.
  int m[3] = {match(*t1[0]), match(*t1[1]), match(*t1[2])};
  int k = -1;
  for (int i = 0; i < 3; ++i) {
    if (m[i] < 0 && m[(i + 1) % 3] >= 0 && m[(i + 2) % 3] >= 0) k = i;
  }
  if (k < 0) return false;
  int qi = 3 - m[(k + 1) % 3] - m[(k + 2) % 3];
  // If two corners of the first triangle match the same corner of the second, the subtraction
  // gives 3, -1 or that same corner again, and the pair is rejected.
  if (qi < 0 || qi > 2 || qi == m[(k + 1) % 3] || qi == m[(k + 2) % 3]) return false;
  const SDL_Vertex &a = *t1[k], &b = *t1[(k + 1) % 3], &c = *t1[(k + 2) % 3], &q = *t2[qi];
  const SDL_Vertex* quad[4] = {&a, &b, &q, &c};
  double turns[4];
  for (int i = 0; i < 4; ++i) turns[i] = Turn(*quad[i], *quad[(i + 1) % 4], *quad[(i + 2) % 4]);
  // The four turns must share one strict sign, which rejects concave, twisted and flat outlines.
  // One of them is the first triangle's own area, so the division by area below is defined.
  for (int i = 1; i < 4; ++i) {
    if (!(turns[i] * turns[0] > 0)) return false;
  }
  if (!SameColor(a.color, b.color) || !SameColor(a.color, c.color) || !SameColor(a.color, q.color))
    return false;
  // q's texture position as the first triangle's mapping extends to it.
  double area = Turn(a, b, c);
  // s and r express q as steps along ab and ac. In a parallelogram both are 1, so the expected u
  // is b's plus c's minus a's.
  double s = Turn(a, q, c) / area, r = Turn(a, b, q) / area;
  double u = a.tex_coord.x + s * (b.tex_coord.x - a.tex_coord.x) + r * (c.tex_coord.x - a.tex_coord.x);
  double v = a.tex_coord.y + s * (b.tex_coord.y - a.tex_coord.y) + r * (c.tex_coord.y - a.tex_coord.y);
  // Allows a hundredth of a texel of rounding. Writing the test negated makes NaN coordinates fail
  // it as well.
  if (!(std::fabs(u - q.tex_coord.x) * texW < 0.01 && std::fabs(v - q.tex_coord.y) * texH < 0.01))
    return false;
  out.n = 4;
  for (int i = 0; i < 4; ++i) out.v[i] = *quad[i];
  return true;
}

}  // namespace

SDL_BlendMode ToSdlBlend(BlendMode b) {
  switch (b) {
    case BlendMode::Alpha:
      return SDL_BLENDMODE_BLEND;
    case BlendMode::Additive:
      return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply:
      return SDL_BLENDMODE_MUL;
    case BlendMode::Opaque:
      return SDL_BLENDMODE_NONE;
  }
  // Reached for a value outside the four cases, which then blends like Alpha.
  return SDL_BLENDMODE_BLEND;
}

// Reserves the ranges for one item and returns pointers for the caller to fill. The memory may
// hold vertices from an earlier frame, so fill all of it, and do so before the next Allocate,
// whose resize can move the arrays. Indices count from the item's own first vertex; ForEachRun
// rebases them.
SpriteBatch::Span SpriteBatch::Allocate(const DrawKey& key, int vertexCount, int indexCount) {
  vertexCount = std::max(0, vertexCount);
  indexCount = std::max(0, indexCount);
  Item item{key.texture,
            key.blend,
            currentClip_,
            static_cast<uint32_t>(vertexUsed_),
            static_cast<uint32_t>(vertexCount),
            static_cast<uint32_t>(indexUsed_),
            static_cast<uint32_t>(indexCount)};
  // The entry takes items_.size() as its index, so it has to be added before the item itself.
  order_.push_back(
      {SortKey(key.sortingLayer, key.sortingOrder, sequence_++), static_cast<uint32_t>(items_.size())});
  items_.push_back(item);
  // The arrays only grow; what a frame uses is counted, so a warm batch neither allocates nor
  // clears memory it is about to overwrite.
  vertexUsed_ += static_cast<size_t>(vertexCount);
  indexUsed_ += static_cast<size_t>(indexCount);
  if (vertices_.size() < vertexUsed_) vertices_.resize(std::max(vertexUsed_, vertices_.size() * 2));
  if (indices_.size() < indexUsed_) indices_.resize(std::max(indexUsed_, indices_.size() * 2));
  return {vertices_.data() + item.firstVertex, indices_.data() + item.firstIndex};
}

void SpriteBatch::AddTriangles(const DrawKey& key, const SDL_Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount) {
  if (vertexCount <= 0 || indexCount <= 0 || !vertices || !indices) return;
  Span s = Allocate(key, vertexCount, indexCount);
  std::copy(vertices, vertices + vertexCount, s.vertices);
  // Clamping keeps each index inside this item, so it cannot reach a neighbour's vertices once
  // items are joined: with four vertices, 7 becomes 3 and -1 becomes 0.
  for (int i = 0; i < indexCount; ++i) s.indices[i] = std::clamp(indices[i], 0, vertexCount - 1);
}

// Corners go round the outline, starting where the texture coordinate is (u0, v0). The two
// triangles share the diagonal from p0 to p2, a layout that MergeQuad can recognise.
void SpriteBatch::AddQuadUv(const DrawKey& key, Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float u0, float v0,
                            float u1, float v1, SDL_Color color) {
  Span s = Allocate(key, 4, 6);
  s.vertices[0] = {{p0.x, p0.y}, color, {u0, v0}};
  s.vertices[1] = {{p1.x, p1.y}, color, {u1, v0}};
  s.vertices[2] = {{p2.x, p2.y}, color, {u1, v1}};
  s.vertices[3] = {{p3.x, p3.y}, color, {u0, v1}};
  static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  std::copy(kQuad, kQuad + 6, s.indices);
}

void SpriteBatch::AddQuad(const DrawKey& key, Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, const TextureRegion& region,
                          SDL_Color color) {
  DrawKey k = key;
  k.texture = region.texture;
  AddQuadUv(k, p0, p1, p2, p3, region.u0, region.v0, region.u1, region.v1, color);
}

void SpriteBatch::AddTransformedQuad(const DrawKey& key, const runtime::Affine2& m, const Rect& local,
                                     const TextureRegion& region, SDL_Color color, bool flipX, bool flipY) {
  DrawKey k = key;
  k.texture = region.texture;
  // Flipping swaps texture coordinates and leaves the corners alone, so the quad covers the same
  // area.
  float u0 = flipX ? region.u1 : region.u0, u1 = flipX ? region.u0 : region.u1;
  float v0 = flipY ? region.v1 : region.v0, v1 = flipY ? region.v0 : region.v1;
  // Local space has y upwards, so the edge at y + h receives the region's v0. DrawRect works the
  // other way, giving v0 to the edge at r.y.
  float x0 = local.x, x1 = local.x + local.w, yTop = local.y + local.h, yBottom = local.y;
  AddQuadUv(k, m.Apply({x0, yTop}), m.Apply({x1, yTop}), m.Apply({x1, yBottom}), m.Apply({x0, yBottom}), u0,
            v0, u1, v1, color);
}

void SpriteBatch::DrawRect(const DrawKey& key, const Rect& r, const TextureRegion& region, Color color) {
  AddQuad(key, {r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}, region,
          ToSdlColor(color));
}

void SpriteBatch::DrawFilledRect(const DrawKey& key, const Rect& r, Color color) {
  DrawKey k = key;
  // A null texture makes Submit use the renderer's draw blend mode, and the zero texture
  // coordinates are then unused.
  k.texture = nullptr;
  AddQuadUv(k, {r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}, 0, 0, 0, 0,
            ToSdlColor(color));
}

void SpriteBatch::DrawNineSlice(const DrawKey& key, const Rect& r, const TextureRegion& region,
                                const NineSliceBorder& b, Color color, float borderScale) {
  if (!region.valid()) return;
  float scale = std::isfinite(borderScale) && borderScale > 0 ? borderScale : 1.0f;
  // Source borders clamped to the region; destination borders shrunk together if the rect is small.
  float sl = std::clamp(b.left, 0.0f, static_cast<float>(region.width));
  // The left border is served first and the right gets what remains: in a region 10 wide, borders
  // of 8 and 5 become 8 and 2. This also keeps the clamp's upper bound from going below zero.
  float sr = std::clamp(b.right, 0.0f, region.width - sl);
  float st = std::clamp(b.top, 0.0f, static_cast<float>(region.height));
  float sb = std::clamp(b.bottom, 0.0f, region.height - st);
  float dl = sl * scale, dr = sr * scale, dt = st * scale, db = sb * scale;
  // Both sides shrink by one factor, so their proportion holds: 8 and 4 in a rectangle 6 wide
  // become 4 and 2, leaving no middle column.
  if (dl + dr > r.w && dl + dr > 0) {
    float k = r.w / (dl + dr);
    dl *= k;
    dr *= k;
  }
  if (dt + db > r.h && dt + db > 0) {
    float k = r.h / (dt + db);
    dt *= k;
    db *= k;
  }
  float du = (region.u1 - region.u0) / region.width, dv = (region.v1 - region.v0) / region.height;
  const float xs[4] = {r.x, r.x + dl, r.x + r.w - dr, r.x + r.w};
  const float ys[4] = {r.y, r.y + dt, r.y + r.h - db, r.y + r.h};
  // Texture positions use the source borders, not the scaled or shrunk ones, so a squeezed corner
  // still shows its whole image.
  const float us[4] = {region.u0, region.u0 + sl * du, region.u1 - sr * du, region.u1};
  const float vs[4] = {region.v0, region.v0 + st * dv, region.v1 - sb * dv, region.v1};
  DrawKey k = key;
  k.texture = region.texture;
  Span s = Allocate(k, 16, 54);
  SDL_Color c = ToSdlColor(color);
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) s.vertices[j * 4 + i] = {{xs[i], ys[j]}, c, {us[i], vs[j]}};
  }
  int n = 0;
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      // a is the cell's first corner in a grid of four per row, so a + 4 lies one row on. For j =
      // 1 and i = 2 the corners are 6, 7, 11 and 10.
      int a = j * 4 + i;
      const int quad[6] = {a, a + 1, a + 5, a, a + 5, a + 4};
      for (int q : quad) s.indices[n++] = q;
    }
  }
}

void SpriteBatch::DrawTiled(const DrawKey& key, const Rect& r, const TextureRegion& region, Color color,
                            float scale) {
  if (!region.valid() || !(r.w > 0) || !(r.h > 0)) return;
  float s = std::isfinite(scale) && scale > 0 ? scale : 1.0f;
  float tw = region.width * s, th = region.height * s;
  // A tile smaller than a pixel would make an absurd number of quads.
  if (tw < 1 || th < 1) return;
  SDL_Color c = ToSdlColor(color);
  // The last row and column are cropped, not squeezed: the texture range shrinks with the tile. A
  // rectangle 80 wide with tiles of 32 gets columns of 32, 32 and 16, the last showing half the
  // region's width.
  for (float y = r.y; y < r.y + r.h; y += th) {
    float h = std::min(th, r.y + r.h - y);
    float v1 = region.v0 + (region.v1 - region.v0) * (h / th);
    for (float x = r.x; x < r.x + r.w; x += tw) {
      float w = std::min(tw, r.x + r.w - x);
      float u1 = region.u0 + (region.u1 - region.u0) * (w / tw);
      DrawKey k = key;
      k.texture = region.texture;
      AddQuadUv(k, {x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, region.u0, region.v0, u1, v1, c);
    }
  }
}

void SpriteBatch::PushClip(const Rect& r) {
  // Non-finite input becomes 0 and the rest is limited to a million either way, which keeps the
  // later conversions to int in range.
  auto finite = [](float v) { return std::isfinite(v) ? std::clamp(v, -1e6f, 1e6f) : 0.0f; };
  float x0 = finite(r.x), y0 = finite(r.y);
  float x1 = x0 + std::max(0.0f, finite(r.w)), y1 = y0 + std::max(0.0f, finite(r.h));
  // The current clip already lies within the ones around it, so intersecting with it alone covers
  // any depth of nesting.
  if (currentClip_ != 0) {
    const SDL_Rect& outer = clips_[currentClip_];
    x0 = std::max(x0, static_cast<float>(outer.x));
    y0 = std::max(y0, static_cast<float>(outer.y));
    x1 = std::min(x1, static_cast<float>(outer.x + outer.w));
    y1 = std::min(y1, static_cast<float>(outer.y + outer.h));
  }
  // Saved before the early return below, so that each PushClip still has an entry for its PopClip.
  clipStack_.push_back(currentClip_);
  if (clips_.size() >= 65535) return;  // absurd numbers of clips: keep the outer one
  // Rounds outwards so partly covered pixels stay visible: 10.4 to 15.6 becomes 10 to 16. Where
  // the rectangles do not overlap, the size is held at zero.
  int ix0 = static_cast<int>(std::floor(x0)), iy0 = static_cast<int>(std::floor(y0));
  int ix1 = static_cast<int>(std::ceil(x1)), iy1 = static_cast<int>(std::ceil(y1));
  clips_.push_back({ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)});
  currentClip_ = static_cast<uint16_t>(clips_.size() - 1);
}

// The rectangle stays in clips_ because items already recorded refer to it by index. A pop without
// a push is ignored.
void SpriteBatch::PopClip() {
  if (clipStack_.empty()) return;
  currentClip_ = clipStack_.back();
  clipStack_.pop_back();
}

void SpriteBatch::Clear() {
  vertexUsed_ = 0;
  indexUsed_ = 0;
  // Entry 0 is kept since index 0 means no clip of the batch's own.
  clips_.resize(1);
  clipStack_.clear();
  currentClip_ = 0;
  items_.clear();
  order_.clear();
  sequence_ = 0;
}

void SpriteBatch::Submit(SDL_Renderer* renderer, Texture* texture, BlendMode blend,
                         const SDL_Vertex* vertices, int vertexCount) {
  if (submitIndexCount_ == 0 || vertexCount == 0) return;
  SDL_Texture* handle = nullptr;
  if (texture) {
    // Without a handle the run is skipped and not counted.
    handle = texture->Sync(renderer);
    if (!handle) return;
    // SDL_RenderGeometry takes its blend mode from the texture when there is one, and from the
    // renderer's draw state otherwise.
    SDL_SetTextureBlendMode(handle, ToSdlBlend(blend));
  } else {
    SDL_SetRenderDrawBlendMode(renderer, ToSdlBlend(blend));
  }
  const int* indices = submitIndices_.data();
  auto indexCount = static_cast<int>(submitIndexCount_);
  if (texture && softwareRaster_ && SplitForSoftwareRaster(*texture, vertices, vertexCount)) {
    vertices = splitVertices_.data();
    vertexCount = static_cast<int>(splitVertices_.size());
    indices = splitIndices_.data();
    indexCount = static_cast<int>(splitIndices_.size());
  }
  // Cutting can leave nothing when the pieces are off screen or too thin.
  if (indexCount > 0 &&
      SDL_RenderGeometry(renderer, handle, vertices, vertexCount, indices, indexCount) != 0) {
    runtime::Log::Error("geometry submission failed: ", SDL_GetError());
    return;
  }
  ++lastDrawCalls_;
  // What was built, whatever the backend cut it into.
  lastTriangles_ += static_cast<int>(submitIndexCount_) / 3;
}

// Records the scale and visible size that SplitForSoftwareRaster needs, so it has to run before
// the first Submit of a flush. The flag is set last: if a query fails or a size is unusable,
// triangles go out uncut.
void SpriteBatch::NoteTarget(SDL_Renderer* renderer) {
  softwareRaster_ = false;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) return;
  SDL_RenderGetScale(renderer, &rasterScaleX_, &rasterScaleY_);
  SDL_Rect view{};
  SDL_RenderGetViewport(renderer, &view);
  if (!(rasterScaleX_ > 0) || !(rasterScaleY_ > 0) || view.w <= 0 || view.h <= 0) return;
  visibleW_ = static_cast<float>(view.w);
  visibleH_ = static_cast<float>(view.h);
  softwareRaster_ = true;
}

// Returns false, with nothing built, when no triangle in the run reaches the limit. Otherwise the
// split arrays hold the whole run, cut and uncut triangles together, in the original order.
bool SpriteBatch::SplitForSoftwareRaster(const Texture& texture, const SDL_Vertex* vertices,
                                         int vertexCount) {
  const auto texW = static_cast<float>(texture.width()), texH = static_cast<float>(texture.height());
  const double pixelArea = static_cast<double>(rasterScaleX_) * rasterScaleY_;
  const int* indices = submitIndices_.data();
  const size_t count = submitIndexCount_ - submitIndexCount_ % 3;
  auto tooBig = [&](const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    double reach =
        std::max({TexelReach(a, texW, texH), TexelReach(b, texW, texH), TexelReach(c, texW, texH)});
    // Half of a 1920 by 1080 quad showing a full 2048 texture gives 2073600 * 2049, about 4.2
    // billion against a limit of 268 million, so it is cut. Half of a 500 by 500 quad with a 256
    // texture gives about 64 million and is not.
    return TwiceArea(a, b, c) * pixelArea * reach >= kSoftwareTexelAreaLimit;  // NaN: left alone
  };
  bool any = false;
  double reach = 1;
  for (size_t t = 0; t < count; t += 3) {
    const SDL_Vertex &a = vertices[indices[t]], &b = vertices[indices[t + 1]], &c = vertices[indices[t + 2]];
    any = any || tooBig(a, b, c);
    reach =
        std::max({reach, TexelReach(a, texW, texH), TexelReach(b, texW, texH), TexelReach(c, texW, texH)});
  }
  if (!any) return false;

  // Cut along one grid for the whole run, so neighbours are cut at the same points. A piece
  // inside one cell has at most twice the cell's area, which keeps it under the limit.
  double cellPx = std::sqrt(kSoftwareTexelAreaLimit / (2.0 * reach));
  // Solves 2 * cell * cell * reach = limit; a reach of 2049 gives about 256 pixels. Dividing by
  // the larger scale keeps a cell within that size on both axes, about 128 units at scale 2. The
  // 16 pixel minimum holds down the number of pieces.
  auto cell = static_cast<float>(std::max(cellPx, 16.0) / std::max(rasterScaleX_, rasterScaleY_));
  const double lastCol = std::ceil(visibleW_ / cell), lastRow = std::ceil(visibleH_ / cell);
  // The original vertices stay at the front, so uncut triangles can keep their indices while
  // pieces are appended behind them.
  splitVertices_.assign(vertices, vertices + vertexCount);
  splitIndices_.clear();
  ClipPolygon shape, strip, stripTmp, piece, pieceTmp;
  for (size_t t = 0; t < count;) {
    const SDL_Vertex* first[3] = {&vertices[indices[t]], &vertices[indices[t + 1]],
                                  &vertices[indices[t + 2]]};
    size_t used = 3;
    if (t + 6 <= count) {
      const SDL_Vertex* second[3] = {&vertices[indices[t + 3]], &vertices[indices[t + 4]],
                                     &vertices[indices[t + 5]]};
      if (MergeQuad(first, second, texW, texH, shape)) used = 6;
    }
    if (used == 3) {
      shape.n = 3;
      for (int i = 0; i < 3; ++i) shape.v[i] = *first[i];
    }
    float minX = shape.v[0].position.x, maxX = minX, minY = shape.v[0].position.y, maxY = minY;
    for (int i = 1; i < shape.n; ++i) {
      minX = std::min(minX, shape.v[i].position.x);
      maxX = std::max(maxX, shape.v[i].position.x);
      minY = std::min(minY, shape.v[i].position.y);
      maxY = std::max(maxY, shape.v[i].position.y);
    }
    double c0 = std::floor(minX / cell), c1 = std::floor(maxX / cell);
    double r0 = std::floor(minY / cell), r1 = std::floor(maxY / cell);
    // A shape within one cell needs no cut, and one with non-finite cell numbers cannot be placed
    // on the grid; both pass through with their old indices.
    if (!std::isfinite(c0 + c1 + r0 + r1) || (c0 == c1 && r0 == r1)) {
      splitIndices_.insert(splitIndices_.end(), indices + t, indices + t + used);
      t += used;
      continue;
    }
    t += used;
    // Cells off the screen draw nothing: dropping them bounds the work for huge triangles.
    int col0 = static_cast<int>(std::max(c0, -1.0)), col1 = static_cast<int>(std::min(c1, lastCol));
    // The limits are applied as doubles because a far-off cell number might not fit an int. With
    // lastRow 8, a shape spanning rows -40 to 900 visits rows -1 to 8.
    int row0 = static_cast<int>(std::max(r0, -1.0)), row1 = static_cast<int>(std::min(r1, lastRow));
    for (int col = col0; col <= col1; ++col) {
      // Each column is cut out once and then divided into rows. Its far edge is computed by the
      // same product as the next column's near edge, so the two agree exactly.
      ClipTo(shape, stripTmp, 0, static_cast<float>(col) * cell, false);
      ClipTo(stripTmp, strip, 0, static_cast<float>(col + 1) * cell, true);
      if (strip.n < 3) continue;
      for (int row = row0; row <= row1; ++row) {
        ClipTo(strip, pieceTmp, 1, static_cast<float>(row) * cell, false);
        ClipTo(pieceTmp, piece, 1, static_cast<float>(row + 1) * cell, true);
        // Each triangle with its own corners: SDL would draw pairs sharing corners as blits,
        // which round their edges differently from the triangles next to them.
        for (int k = 1; k + 1 < piece.n; ++k) {
          // The fan from corner 0 turns n corners into n - 2 triangles, which works because
          // cutting a convex shape leaves it convex. Slivers of practically no area are dropped.
          if (TwiceArea(piece.v[0], piece.v[k], piece.v[k + 1]) * pixelArea < 1e-4) continue;
          auto base = static_cast<int>(splitVertices_.size());
          splitVertices_.insert(splitVertices_.end(), {piece.v[0], piece.v[k], piece.v[k + 1]});
          splitIndices_.insert(splitIndices_.end(), {base, base + 1, base + 2});
        }
      }
    }
  }
  return true;
}

void SpriteBatch::SortPieces() {
  bool sorted = true;
  // The sequence number makes keys within a batch differ, so a strict comparison is enough to
  // recognise pieces that were added in drawing order.
  for (size_t i = 1; i < order_.size() && sorted; ++i) sorted = order_[i - 1].key < order_[i].key;
  if (sorted) return;
  // Stable radix sort on layer and order (the upper 32 bits); entries were added in sequence, so
  // ties keep their submission order. Bytes every key shares are skipped: usually one pass.
  uint32_t all = ~0u, any = 0;
  for (const SortEntry& e : order_) {
    auto k = static_cast<uint32_t>(e.key >> 32);
    all &= k;
    any |= k;
  }
  // A bit varies if some key has it and another does not. Upper halves 0x80008000 and 0x80008005
  // give 0x5, so just the lowest byte needs a pass.
  uint32_t varying = any & ~all;
  sortScratch_.resize(order_.size());
  for (int shift = 32; shift < 64; shift += 8) {
    if (((varying >> (shift - 32)) & 0xFF) == 0) continue;
    // Counts are stored one slot up so that the running sum yields each byte value's first
    // position. For bytes 1, 0, 1 value 0 starts at 0 and value 1 at 1, and the two 1s keep their
    // order. Later passes depend on that stability.
    size_t counts[257] = {};
    for (const SortEntry& e : order_) ++counts[((e.key >> shift) & 0xFF) + 1];
    for (int b = 0; b < 256; ++b) counts[b + 1] += counts[b];
    for (const SortEntry& e : order_) sortScratch_[counts[(e.key >> shift) & 0xFF]++] = e;
    order_.swap(sortScratch_);
  }
}

// Calls emit once per run, with the run's indices in submitIndices_ and their number in
// submitIndexCount_. These and the vertex pointer hold for that call alone, as the next run reuses
// the buffers. Emit must not add to the batch, which could move the arrays being read.
template <class Emit>
void SpriteBatch::ForEachRun(Emit&& emit) {
  SortPieces();
  if (submitIndices_.size() < indexUsed_) submitIndices_.resize(indexUsed_);
  size_t i = 0;
  while (i < order_.size()) {
    const Item& first = items_[order_[i].item];
    // A run: consecutive pieces with the same texture and blend mode.
    size_t end = i + 1;
    bool contiguous = true;
    uint32_t expected = first.firstVertex + first.vertexCount;
    while (end < order_.size()) {
      const Item& next = items_[order_[end].item];
      // Clips are compared by index, so equal rectangles pushed separately still end a run.
      if (next.texture != first.texture || next.blend != first.blend || next.clip != first.clip) break;
      if (next.firstVertex != expected) contiguous = false;
      expected = next.firstVertex + next.vertexCount;
      ++end;
    }
    int* out = submitIndices_.data();
    size_t n = 0;
    if (contiguous) {
      // Vertices already lie in order: submit them in place, indices rebased to the run's start.
      for (size_t k = i; k < end; ++k) {
        const Item& it = items_[order_[k].item];
        // If the run starts at vertex 8 and this item at 12, base is 4 and its indices 0, 1, 2
        // become 4, 5, 6.
        int base = static_cast<int>(it.firstVertex - first.firstVertex);
        const int* src = indices_.data() + it.firstIndex;
        for (uint32_t q = 0; q < it.indexCount; ++q) out[n++] = src[q] + base;
      }
      submitIndexCount_ = n;
      emit(first.texture, first.blend, first.clip, vertices_.data() + first.firstVertex,
           static_cast<int>(expected - first.firstVertex));
    } else {
      // Sorting has placed items together whose vertices lie apart, so they are copied into one
      // block to share a single draw call.
      size_t total = 0;
      for (size_t k = i; k < end; ++k) total += items_[order_[k].item].vertexCount;
      if (gather_.size() < total) gather_.resize(total);
      size_t g = 0;
      for (size_t k = i; k < end; ++k) {
        const Item& it = items_[order_[k].item];
        int base = static_cast<int>(g);
        std::copy_n(vertices_.data() + it.firstVertex, it.vertexCount, gather_.data() + g);
        g += it.vertexCount;
        const int* src = indices_.data() + it.firstIndex;
        for (uint32_t q = 0; q < it.indexCount; ++q) out[n++] = src[q] + base;
      }
      submitIndexCount_ = n;
      emit(first.texture, first.blend, first.clip, gather_.data(), static_cast<int>(g));
    }
    i = end;
  }
  Clear();
}

void SpriteBatch::Flush(SDL_Renderer* renderer) {
  lastDrawCalls_ = 0;
  lastTriangles_ = 0;
  // Pending pieces are discarded even without a renderer, so they do not pile up until the next
  // frame.
  if (!renderer) {
    Clear();
    return;
  }
  NoteTarget(renderer);
  // Clip 0 leaves whatever clip the renderer has; the batch restores that (none) if it set one.
  uint16_t applied = 0;
  ForEachRun([&](Texture* texture, BlendMode blend, uint16_t clip, const SDL_Vertex* vertices, int count) {
    if (clip != applied) {
      // clips_ is still filled here because ForEachRun clears the batch after its last run.
      SDL_RenderSetClipRect(renderer, clip ? &clips_[clip] : nullptr);
      applied = clip;
    }
    Submit(renderer, texture, blend, vertices, count);
  });
  if (applied != 0) SDL_RenderSetClipRect(renderer, nullptr);
}

// Empties the batch as Flush does, but needs no renderer and leaves the draw counters alone. Clips
// are not recorded, though they still separate runs, so neighbouring entries can have the same
// texture and blend mode.
void SpriteBatch::Capture(std::vector<Run>& out) {
  out.clear();
  ForEachRun([&](Texture* texture, BlendMode blend, uint16_t, const SDL_Vertex* vertices, int count) {
    out.push_back({texture, blend, std::vector<SDL_Vertex>(vertices, vertices + count),
                   std::vector<int>(submitIndices_.begin(),
                                    submitIndices_.begin() + static_cast<long>(submitIndexCount_))});
  });
}

}  // namespace engine::render
