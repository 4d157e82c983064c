/*
 * Measures text with fonts from the glyph cache, requested at a whole pixel size and scaled back
 * to the size asked for. When the cache gives no font, fixed fractions of the font size stand in,
 * so layout still gets usable numbers.
 */
#include "engine/ui/GlyphCacheMetrics.h"

#include <cmath>

#include "engine/render/GlyphCache.h"
#include "engine/render/RenderSystem.h"

namespace engine::ui {

render::Font* GlyphCacheMetrics::FontFor(render::GlyphCache& cache, std::string_view face, bool bold,
                                         float sizePx, float outlinePx) {
  std::string_view name = face;
  if (name.empty()) name = bold ? render::GlyphCache::kBoldFace : render::GlyphCache::kDefaultFace;
  // lround has no meaningful result for NaN or infinity, so such a size becomes 12 before the
  // conversion.
  int size = std::isfinite(sizePx) ? static_cast<int>(std::lround(sizePx)) : 12;
  int outline = std::isfinite(outlinePx) ? static_cast<int>(std::lround(outlinePx)) : 0;
  return cache.GetFont(name, size, outline);
}

render::GlyphCache& GlyphCacheMetrics::Cache() const {
  return cache_ ? *cache_ : render::RenderSystem::Instance().glyphs();
}

float GlyphCacheMetrics::Advance(std::string_view face, bool bold, float fontSize, uint32_t codepoint) const {
  render::Font* f = FontFor(Cache(), face, bold, fontSize);
  if (!f) return fontSize * 0.5f;
  // Undoes the rounding of the size: for fontSize 20.4 the request is 20, and with a font of that
  // size an advance of 10 becomes 10.2.
  return f->GetGlyph(codepoint).advance * (fontSize / static_cast<float>(f->size()));
}

float GlyphCacheMetrics::LineHeight(std::string_view face, bool bold, float fontSize) const {
  render::Font* f = FontFor(Cache(), face, bold, fontSize);
  return f ? f->lineHeight() * (fontSize / static_cast<float>(f->size())) : fontSize * 1.2f;
}

float GlyphCacheMetrics::Ascent(std::string_view face, bool bold, float fontSize) const {
  render::Font* f = FontFor(Cache(), face, bold, fontSize);
  return f ? f->ascent() * (fontSize / static_cast<float>(f->size())) : fontSize * 0.9f;
}

}  // namespace engine::ui
