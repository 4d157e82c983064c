/*
 * Packs padded images into pages made of horizontal shelves. Add tries the existing pages in order
 * and opens a new one when none has room; Place reserves the space, WritePadded fills it, and the
 * returned region covers the image without its padding. Space is never given back individually:
 * shelves only fill to the right and pages only grow downwards.
 */
#include "engine/render/TextureAtlas.h"

#include <algorithm>

#include "engine/runtime/Log.h"

namespace engine::render {

TextureAtlas::TextureAtlas(int pageSize, int padding)
    : pageSize_(std::clamp(pageSize, 16, 8192)), padding_(std::clamp(padding, 0, 8)) {}

bool TextureAtlas::Place(Page& page, int w, int h, int& outX, int& outY) {
  // Best fit among shelves tall enough and not much taller, so short glyphs do not waste tall rows.
  Shelf* best = nullptr;
  for (Shelf& s : page.shelves) {
    // For h = 10 this accepts shelves 10 to 19 high that still have w free pixels on the right.
    if (s.height < h || s.height > h + h / 2 + 4 || s.x + w > pageSize_) continue;
    if (!best || s.height < best->height) best = &s;
  }
  if (!best) {
    if (page.usedHeight + h > pageSize_ || w > pageSize_) return false;
    // A new shelf takes exactly the height of its first image, which limits what can join it
    // later.
    page.shelves.push_back({page.usedHeight, h, 0});
    page.usedHeight += h;
    best = &page.shelves.back();
  }
  outX = best->x;
  outY = best->y;
  best->x += w;
  return true;
}

void TextureAtlas::WritePadded(Texture& texture, const PixelBuffer& image, int x, int y) {
  int p = padding_, w = image.width(), h = image.height();
  PixelBuffer padded(w + 2 * p, h + 2 * p);
  for (int j = 0; j < padded.height(); ++j) {
    // Clamping repeats the border: with padding 1 and width 4, padded columns 0..5 read source
    // columns 0, 0, 1, 2, 3, 3.
    int sy = std::clamp(j - p, 0, h - 1);
    for (int i = 0; i < padded.width(); ++i) padded.Set(i, j, image.Get(std::clamp(i - p, 0, w - 1), sy));
  }
  texture.Write(padded, x, y);
}

TextureRegion TextureAtlas::Add(const PixelBuffer& image) {
  if (image.empty()) return {};
  int w = image.width() + 2 * padding_, h = image.height() + 2 * padding_;
  if (w > pageSize_ || h > pageSize_) {
    runtime::Log::Warning("image ", image.width(), "x", image.height(), " is larger than an atlas page of ",
                          pageSize_);
    return {};
  }
  int x = 0, y = 0;
  Page* target = nullptr;
  for (Page& page : pages_) {
    if (Place(page, w, h, x, y)) {
      target = &page;
      break;
    }
  }
  if (!target) {
    pages_.push_back({std::make_unique<Texture>(pageSize_, pageSize_), {}, 0});
    target = &pages_.back();
    if (!Place(*target, w, h, x, y)) return {};
  }
  WritePadded(*target->texture, image, x, y);
  TextureRegion r;
  // The pointer survives growth of pages_, because each page holds its texture through a
  // unique_ptr.
  r.texture = target->texture.get();
  r.x = x + padding_;
  r.y = y + padding_;
  r.width = image.width();
  r.height = image.height();
  // UVs are fractions of the page: a 10 pixel wide image at x = 1 on a 2048 page spans 1/2048 to
  // 11/2048.
  float inv = 1.0f / static_cast<float>(pageSize_);
  r.u0 = r.x * inv;
  r.v0 = r.y * inv;
  r.u1 = (r.x + r.width) * inv;
  r.v1 = (r.y + r.height) * inv;
  return r;
}

}  // namespace engine::render
