#pragma once
// Font measurements the text layout needs, in the same units as the font size (canvas units).
// The renderer's glyph cache provides real ones (GlyphCacheMetrics); until one is installed,
// and in tests, fixed metrics stand in: every character half the font size wide, lines 1.2
// sizes apart, so layouts are predictable without fonts.

#include <cstdint>
#include <memory>
#include <string_view>

namespace engine::ui {

class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // face "" is the default face.
  virtual float Advance(std::string_view face, bool bold, float fontSize, uint32_t codepoint) const = 0;
  virtual float LineHeight(std::string_view face, bool bold, float fontSize) const = 0;
  virtual float Ascent(std::string_view face, bool bold, float fontSize) const = 0;

  static const TextMetrics& Current();
  // nullptr restores the fixed metrics.
  static void SetCurrent(std::shared_ptr<const TextMetrics> metrics);
  // Changes with SetCurrent, so cached layouts know to redo themselves.
  static uint32_t generation();
};

}  // namespace engine::ui
