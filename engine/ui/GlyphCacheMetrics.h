#pragma once
// Text metrics from the renderer's fonts, so layout measures exactly what is drawn. Sizes are
// rounded to whole pixels, as the fonts are rasterised.

#include "engine/ui/TextMetrics.h"

namespace engine::render {
class Font;
class GlyphCache;
}  // namespace engine::render

namespace engine::ui {

class GlyphCacheMetrics : public TextMetrics {
 public:
  // The render system's shared cache, looked up on each use (it may be rebuilt).
  GlyphCacheMetrics() = default;
  explicit GlyphCacheMetrics(render::GlyphCache& cache) : cache_(&cache) {}

  float Advance(std::string_view face, bool bold, float fontSize, uint32_t codepoint) const override;
  float LineHeight(std::string_view face, bool bold, float fontSize) const override;
  float Ascent(std::string_view face, bool bold, float fontSize) const override;

  // The font Text draws with: face "" is the default (bold picks its bold face).
  static render::Font* FontFor(render::GlyphCache& cache, std::string_view face, bool bold, float sizePx,
                               float outlinePx = 0);

 private:
  render::GlyphCache& Cache() const;
  render::GlyphCache* cache_ = nullptr;
};

}  // namespace engine::ui
