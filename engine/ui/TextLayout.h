#pragma once
// Places parsed rich text in a rectangle: lines broken at spaces when wrapping (a word longer
// than the line is broken between characters), explicit newlines, horizontal and vertical
// alignment. Coordinates are local to the rectangle's owner, y up; each glyph is given by the pen
// position on its baseline. Trailing spaces do not count towards a line's width.

#include <string_view>
#include <vector>

#include "engine/runtime/Math.h"
#include "engine/ui/RichText.h"

namespace engine::ui {

class TextMetrics;

class TextLayout {
 public:
  enum class HAlign { Left, Center, Right };
  enum class VAlign { Top, Middle, Bottom };

  struct Settings {
    runtime::Rect rect;
    std::string_view face;
    float fontSize = 40;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = true;
    float lineSpacing = 1;
    bool bold = false;                     // the whole text; <b> marks parts
    const TextMetrics* metrics = nullptr;  // TextMetrics::Current() when null
  };
  struct Glyph {
    int item = 0;       // index into RichText::Parsed::items
    runtime::Vec2 pen;  // baseline-left
    float advance = 0;
  };
  struct Line {
    int firstGlyph = 0;
    int glyphCount = 0;
    float width = 0;
    float baseline = 0;  // y
  };
  struct Result {
    std::vector<Glyph> glyphs;  // newlines have none
    std::vector<Line> lines;
    runtime::Vec2 size;  // widest line, height of all lines
    float fontSize = 0;
    bool brokeWords = false;  // a word had to be split
    bool Fits(const runtime::Rect& r) const;
  };

  static void Layout(const RichText::Parsed& text, const Settings& settings, Result& out);
  // Size of the icon boxes that <sprite> items get: height fontSize, width by aspect.
  static float IconAdvance(const RichText::Parsed& text, int item, float fontSize);
};

}  // namespace engine::ui
