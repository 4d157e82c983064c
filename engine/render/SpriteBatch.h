#pragma once
// Collects textured triangles for a frame and submits them in drawing order with as few
// SDL_RenderGeometry calls as possible. Order: sorting layer, then order in layer, then the order
// things were added. Consecutive pieces that share a texture and blend mode become one call.
// Vertices are in screen pixels of the 1920x1080 reference (y down). Storage is reused from frame
// to frame, so a warm batch allocates nothing.

#include <SDL_render.h>

#include <cstdint>
#include <vector>

#include "engine/render/BlendMode.h"
#include "engine/render/TextureRegion.h"
#include "engine/runtime/Math.h"

namespace engine::render {

struct DrawKey {
  Texture* texture = nullptr;  // nullptr draws untextured (vertex colours only)
  BlendMode blend = BlendMode::Alpha;
  int sortingLayer = 0;  // layer value (position in the layer list), -32768..32767
  int sortingOrder = 0;  // order in layer, -32768..32767
};

// Nine-slice borders in source pixels.
struct NineSliceBorder {
  float left = 0, top = 0, right = 0, bottom = 0;
};

// Float colour to bytes, clamped (NaN gives 0). Inline: it runs for every vertex.
inline uint8_t ToColorByte(float v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<uint8_t>(v * 255.0f + 0.5f);
}
inline SDL_Color ToSdlColor(runtime::Color c) {
  return {ToColorByte(c.r), ToColorByte(c.g), ToColorByte(c.b), ToColorByte(c.a)};
}
SDL_BlendMode ToSdlBlend(BlendMode b);

class SpriteBatch {
 public:
  struct Span {
    SDL_Vertex* vertices;
    int* indices;  // local: 0 is the first vertex of this span
  };

  // Room for one piece; fill every vertex and index before the next call (later calls may move
  // the storage).
  Span Allocate(const DrawKey& key, int vertexCount, int indexCount);
  void AddTriangles(const DrawKey& key, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                    int indexCount);
  // Corners clockwise from the top-left of the image: p0 top-left, p1 top-right, p2 bottom-right,
  // p3 bottom-left.
  void AddQuad(const DrawKey& key, runtime::Vec2 p0, runtime::Vec2 p1, runtime::Vec2 p2, runtime::Vec2 p3,
               const TextureRegion& region, SDL_Color color);
  void AddQuadUv(const DrawKey& key, runtime::Vec2 p0, runtime::Vec2 p1, runtime::Vec2 p2, runtime::Vec2 p3,
                 float u0, float v0, float u1, float v1, SDL_Color color);

  // A region stretched over a local rectangle (y up, x, y its lower-left corner) placed on screen
  // by localToScreen: sprites, rig attachments, glyphs in the world.
  void AddTransformedQuad(const DrawKey& key, const runtime::Affine2& localToScreen,
                          const runtime::Rect& local, const TextureRegion& region, SDL_Color color,
                          bool flipX = false, bool flipY = false);

  // Screen-space helpers for the UI (rect x, y is the top-left corner).
  void DrawRect(const DrawKey& key, const runtime::Rect& rect, const TextureRegion& region,
                runtime::Color color);
  void DrawFilledRect(const DrawKey& key, const runtime::Rect& rect, runtime::Color color);
  // Corners keep their source size times borderScale; edges and centre stretch.
  void DrawNineSlice(const DrawKey& key, const runtime::Rect& rect, const TextureRegion& region,
                     const NineSliceBorder& border, runtime::Color color, float borderScale = 1);
  // Repeats the region over rect at its pixel size times scale, clipping the last row and column.
  void DrawTiled(const DrawKey& key, const runtime::Rect& rect, const TextureRegion& region,
                 runtime::Color color, float scale = 1);

  // Clipping for the UI (scroll views, masks): pieces added while a clip is pushed draw only
  // inside it (reference pixels, x, y top-left), intersected with the clip outside it. Push and
  // pop within one flush.
  void PushClip(const runtime::Rect& rect);
  void PopClip();

  // Sorts, submits and empties the batch. Pending texture changes are uploaded first.
  void Flush(SDL_Renderer* renderer);

  // What Flush would submit, one entry per SDL_RenderGeometry call, without submitting it; the
  // batch is emptied as by Flush (tests, and benchmarks that replay the same triangles raw).
  struct Run {
    Texture* texture;
    BlendMode blend;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
  };
  void Capture(std::vector<Run>& out);
  void Clear();

  int pieceCount() const { return static_cast<int>(items_.size()); }
  // Of the last Flush.
  int lastDrawCalls() const { return lastDrawCalls_; }
  int lastTriangles() const { return lastTriangles_; }

 private:
  struct Item {
    Texture* texture;
    BlendMode blend;
    uint16_t clip;  // index into clips_, 0 for none
    uint32_t firstVertex, vertexCount, firstIndex, indexCount;
  };
  struct SortEntry {
    uint64_t key;
    uint32_t item;
  };
  // Sorts and groups, then calls emit(texture, blend, vertices, vertexCount) per run with the
  // run's rebased indices in the first submitIndexCount_ entries of submitIndices_.
  // emit(texture, blend, clip, vertices, vertexCount)
  template <class Emit>
  void ForEachRun(Emit&& emit);
  void SortPieces();
  void Submit(SDL_Renderer* renderer, Texture* texture, BlendMode blend, const SDL_Vertex* vertices,
              int vertexCount);
  // SDL's software rasteriser (2.26) multiplies a corner's texel position by four times the
  // triangle's doubled area in 32-bit arithmetic, so large textured triangles sample a wrapped
  // position: wrong parts of the texture, or reads outside it. On such a renderer a run holding a
  // triangle past that bound is cut along a grid of cells small enough to stay under it (parts off
  // the screen dropped); true when splitVertices_/splitIndices_ hold the run to submit instead.
  void NoteTarget(SDL_Renderer* renderer);
  bool SplitForSoftwareRaster(const Texture& texture, const SDL_Vertex* vertices, int vertexCount);

  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Item> items_;
  std::vector<SortEntry> order_;
  std::vector<SDL_Vertex> gather_;
  std::vector<int> submitIndices_;
  std::vector<SortEntry> sortScratch_;
  std::vector<SDL_Vertex> splitVertices_;
  std::vector<int> splitIndices_;
  bool softwareRaster_ = false;
  float rasterScaleX_ = 1, rasterScaleY_ = 1;  // output pixels per batch unit
  float visibleW_ = 0, visibleH_ = 0;          // batch units that reach the output
  size_t vertexUsed_ = 0, indexUsed_ = 0, submitIndexCount_ = 0;
  std::vector<SDL_Rect> clips_{SDL_Rect{}};
  std::vector<uint16_t> clipStack_;
  uint16_t currentClip_ = 0;
  uint32_t sequence_ = 0;
  int lastDrawCalls_ = 0;
  int lastTriangles_ = 0;
};

}  // namespace engine::render
