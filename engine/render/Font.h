#pragma once
// One font face at one pixel size, optionally with an outline. Glyphs are rasterised once, the
// first time they are needed, into the glyph cache's atlas; drawing text is then only quads, so
// labels whose numbers change every frame create no textures.
//
// Text space is pixels with y down; the style's alignment decides where the origin sits.

#include <array>
#include <climits>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/SpriteBatch.h"
#include "engine/render/TextureAtlas.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::render {

enum class TextAlign : uint8_t { Left, Center, Right };
enum class TextVerticalAlign : uint8_t { Top, Middle, Bottom, Baseline };

struct TextStyle {
  runtime::Color color = runtime::Color::White();
  runtime::Color outlineColor = runtime::Color::Black();  // when the font has an outline
  TextAlign align = TextAlign::Left;
  TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
  float lineSpacing = 1;
};

struct Glyph {
  TextureRegion fill, outline;
  // Top-left of each bitmap relative to the pen on the baseline.
  float fillX = 0, fillY = 0, outlineX = 0, outlineY = 0;
  float advance = 0;
};

class Font {
 public:
  // Takes ownership of the TTF fonts (outline may be nullptr).
  Font(TextureAtlas& atlas, TTF_Font* fill, TTF_Font* outline, int sizePx, int outlinePx);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  int size() const { return size_; }
  int outlineWidth() const { return outlinePx_; }
  float lineHeight() const { return lineHeight_; }
  float ascent() const { return ascent_; }

  const Glyph& GetGlyph(uint32_t codepoint);
  // Rasterises the glyphs of text now (e.g. "0123456789+-" before play starts).
  void Warm(std::string_view utf8);
  int glyphCount() const { return glyphCount_; }

  // Width of the widest line and height of all lines, in pixels.
  runtime::Vec2 Measure(std::string_view utf8, float lineSpacing = 1);

  // Draws with an arbitrary text-space to screen transform (world text, rotated labels).
  void DrawTransformed(SpriteBatch& batch, std::string_view utf8, const runtime::Affine2& textToScreen,
                       const TextStyle& style, const DrawKey& key);
  // Screen text at a reference-pixel position, scaled.
  void Draw(SpriteBatch& batch, std::string_view utf8, runtime::Vec2 position, const TextStyle& style,
            const DrawKey& key, float scale = 1);

 private:
  Glyph Rasterise(uint32_t codepoint);
  float LineWidth(std::string_view line);
  float Kerning(uint32_t previous, uint32_t codepoint);

  TextureAtlas& atlas_;
  TTF_Font* fill_;
  TTF_Font* outline_;
  int size_, outlinePx_;
  float lineHeight_ = 0, ascent_ = 0;
  bool kerning_ = false;
  std::array<Glyph, 128> ascii_{};
  std::array<bool, 128> asciiLoaded_{};
  std::unordered_map<uint32_t, Glyph> others_;
  static constexpr int16_t kUnknownKerning = INT16_MIN;
  std::vector<int16_t> asciiKerning_;
  int glyphCount_ = 0;
};

}  // namespace engine::render
