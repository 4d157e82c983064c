#include "engine/render/SpriteBatch.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Log.h"

namespace engine::render {

using runtime::Color;
using runtime::Rect;
using runtime::Vec2;

namespace {

uint64_t SortKey(int layer, int order, uint32_t sequence) {
  auto layerBits = static_cast<uint64_t>(std::clamp(layer, -32768, 32767) + 32768);
  auto orderBits = static_cast<uint64_t>(std::clamp(order, -32768, 32767) + 32768);
  return layerBits << 48 | orderBits << 32 | sequence;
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
  return SDL_BLENDMODE_BLEND;
}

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
  for (int i = 0; i < indexCount; ++i) s.indices[i] = std::clamp(indices[i], 0, vertexCount - 1);
}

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
  float u0 = flipX ? region.u1 : region.u0, u1 = flipX ? region.u0 : region.u1;
  float v0 = flipY ? region.v1 : region.v0, v1 = flipY ? region.v0 : region.v1;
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
  float sr = std::clamp(b.right, 0.0f, region.width - sl);
  float st = std::clamp(b.top, 0.0f, static_cast<float>(region.height));
  float sb = std::clamp(b.bottom, 0.0f, region.height - st);
  float dl = sl * scale, dr = sr * scale, dt = st * scale, db = sb * scale;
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
  auto finite = [](float v) { return std::isfinite(v) ? std::clamp(v, -1e6f, 1e6f) : 0.0f; };
  float x0 = finite(r.x), y0 = finite(r.y);
  float x1 = x0 + std::max(0.0f, finite(r.w)), y1 = y0 + std::max(0.0f, finite(r.h));
  if (currentClip_ != 0) {
    const SDL_Rect& outer = clips_[currentClip_];
    x0 = std::max(x0, static_cast<float>(outer.x));
    y0 = std::max(y0, static_cast<float>(outer.y));
    x1 = std::min(x1, static_cast<float>(outer.x + outer.w));
    y1 = std::min(y1, static_cast<float>(outer.y + outer.h));
  }
  clipStack_.push_back(currentClip_);
  if (clips_.size() >= 65535) return;  // absurd numbers of clips: keep the outer one
  int ix0 = static_cast<int>(std::floor(x0)), iy0 = static_cast<int>(std::floor(y0));
  int ix1 = static_cast<int>(std::ceil(x1)), iy1 = static_cast<int>(std::ceil(y1));
  clips_.push_back({ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)});
  currentClip_ = static_cast<uint16_t>(clips_.size() - 1);
}

void SpriteBatch::PopClip() {
  if (clipStack_.empty()) return;
  currentClip_ = clipStack_.back();
  clipStack_.pop_back();
}

void SpriteBatch::Clear() {
  vertexUsed_ = 0;
  indexUsed_ = 0;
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
    handle = texture->Sync(renderer);
    if (!handle) return;
    SDL_SetTextureBlendMode(handle, ToSdlBlend(blend));
  } else {
    SDL_SetRenderDrawBlendMode(renderer, ToSdlBlend(blend));
  }
  if (SDL_RenderGeometry(renderer, handle, vertices, vertexCount, submitIndices_.data(),
                         static_cast<int>(submitIndexCount_)) != 0) {
    runtime::Log::Error("geometry submission failed: ", SDL_GetError());
    return;
  }
  ++lastDrawCalls_;
  lastTriangles_ += static_cast<int>(submitIndexCount_) / 3;
}

void SpriteBatch::SortPieces() {
  bool sorted = true;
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
  uint32_t varying = any & ~all;
  sortScratch_.resize(order_.size());
  for (int shift = 32; shift < 64; shift += 8) {
    if (((varying >> (shift - 32)) & 0xFF) == 0) continue;
    size_t counts[257] = {};
    for (const SortEntry& e : order_) ++counts[((e.key >> shift) & 0xFF) + 1];
    for (int b = 0; b < 256; ++b) counts[b + 1] += counts[b];
    for (const SortEntry& e : order_) sortScratch_[counts[(e.key >> shift) & 0xFF]++] = e;
    order_.swap(sortScratch_);
  }
}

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
        int base = static_cast<int>(it.firstVertex - first.firstVertex);
        const int* src = indices_.data() + it.firstIndex;
        for (uint32_t q = 0; q < it.indexCount; ++q) out[n++] = src[q] + base;
      }
      submitIndexCount_ = n;
      emit(first.texture, first.blend, first.clip, vertices_.data() + first.firstVertex,
           static_cast<int>(expected - first.firstVertex));
    } else {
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
  if (!renderer) {
    Clear();
    return;
  }
  // Clip 0 leaves whatever clip the renderer has; the batch restores that (none) if it set one.
  uint16_t applied = 0;
  ForEachRun([&](Texture* texture, BlendMode blend, uint16_t clip, const SDL_Vertex* vertices, int count) {
    if (clip != applied) {
      SDL_RenderSetClipRect(renderer, clip ? &clips_[clip] : nullptr);
      applied = clip;
    }
    Submit(renderer, texture, blend, vertices, count);
  });
  if (applied != 0) SDL_RenderSetClipRect(renderer, nullptr);
}

void SpriteBatch::Capture(std::vector<Run>& out) {
  out.clear();
  ForEachRun([&](Texture* texture, BlendMode blend, uint16_t, const SDL_Vertex* vertices, int count) {
    out.push_back({texture, blend, std::vector<SDL_Vertex>(vertices, vertices + count),
                   std::vector<int>(submitIndices_.begin(),
                                    submitIndices_.begin() + static_cast<long>(submitIndexCount_))});
  });
}

}  // namespace engine::render
