#pragma once
// Packs many small images into a few large textures (pages), so sprites, shapes and glyphs that
// share a page draw in one batch. Shelf packing, online: images can be added at any time, and the
// page uploads the new part when it is next drawn. Each image is padded and its border pixels
// repeated into the padding, so linear filtering never pulls in a neighbour.

#include <memory>
#include <vector>

#include "engine/render/TextureRegion.h"

namespace engine::render {

class TextureAtlas {
 public:
  explicit TextureAtlas(int pageSize = 2048, int padding = 1);

  // An invalid region when the image is empty or larger than a page.
  TextureRegion Add(const PixelBuffer& image);

  int pageSize() const { return pageSize_; }
  int pageCount() const { return static_cast<int>(pages_.size()); }
  Texture& page(int index) { return *pages_[index].texture; }
  // Drops every page; regions handed out before become dangling.
  void Clear() { pages_.clear(); }

 private:
  struct Shelf {
    int y, height, x;
  };
  struct Page {
    std::unique_ptr<Texture> texture;
    std::vector<Shelf> shelves;
    int usedHeight = 0;
  };
  bool Place(Page& page, int w, int h, int& outX, int& outY);
  void WritePadded(Texture& texture, const PixelBuffer& image, int x, int y);

  int pageSize_;
  int padding_;
  std::vector<Page> pages_;
};

}  // namespace engine::render
