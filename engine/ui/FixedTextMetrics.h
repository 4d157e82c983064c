#pragma once
// The metrics used until real fonts are installed, and in tests: every character half the font
// size wide, lines 1.2 sizes apart, ascent 0.9 sizes.

#include "engine/ui/TextMetrics.h"

namespace engine::ui {

class FixedTextMetrics : public TextMetrics {
 public:
  float Advance(std::string_view, bool, float fontSize, uint32_t) const override { return fontSize * 0.5f; }
  float LineHeight(std::string_view, bool, float fontSize) const override { return fontSize * 1.2f; }
  float Ascent(std::string_view, bool, float fontSize) const override { return fontSize * 0.9f; }
};

}  // namespace engine::ui
