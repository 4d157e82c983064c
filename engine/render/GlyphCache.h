#pragma once
// Fonts by face, pixel size and outline width, with one shared atlas for all their glyphs, so
// text of every label usually draws from a single texture.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/Font.h"
#include "engine/render/TextureAtlas.h"

namespace engine::render {

class GlyphCache {
 public:
  static constexpr const char* kDefaultFace = "DejaVuSans";
  static constexpr const char* kBoldFace = "DejaVuSans-Bold";

  explicit GlyphCache(int pageSize = 1024);
  ~GlyphCache();
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  // face is a font file name without extension ("DejaVuSans-Bold"). nullptr, with the reason
  // logged once, when it cannot be found or opened. Sizes are clamped to 4..512 px, outlines to
  // 0..16 px.
  Font* GetFont(std::string_view face, int sizePx, int outlinePx = 0);

  TextureAtlas& atlas() { return atlas_; }
  // Unique per cache for the run, so holders of Font pointers notice a replaced cache.
  uint64_t id() const { return id_; }
  int fontCount() const { return static_cast<int>(fonts_.size()); }

 private:
  TextureAtlas atlas_;
  std::unordered_map<std::string, std::unique_ptr<Font>> fonts_;  // nullptr remembers a failure
  std::string keyScratch_;
  bool ttfReady_ = false;
  uint64_t id_;
};

}  // namespace engine::render
