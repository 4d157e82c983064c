/*
 * Lays text out in two passes. The first walks the items once, giving each glyph an x relative to
 * its line and closing lines at newlines or when the width runs out. The second needs the finished
 * line count and widths to align the block, and turns those relative positions into final ones.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/InlineSprites.h"
#include "engine/ui/TextMetrics.h"

namespace engine::ui {

using runtime::Vec2;

namespace {
bool IsSpace(uint32_t cp) {
  return cp == ' ' || cp == '\t' || cp == 0x3000;
}
}  // namespace

bool TextLayout::Result::Fits(const runtime::Rect& r) const {
  // A split word counts as not fitting even when the size does, which makes best fit go on to
  // smaller fonts. The small slack absorbs float rounding.
  return !brokeWords && size.x <= r.w + 0.01f && size.y <= r.h + 0.01f;
}

float TextLayout::IconAdvance(const RichText::Parsed& text, int item, float fontSize) {
  const RichText::Item& it = text.items[item];
  const InlineSprites::Icon* icon = InlineSprites::Find(text.sprites[it.sprite]);
  // An icon that is not found still takes a square: at size 40, aspect 1.5 advances 60 and a
  // missing icon 40.
  return fontSize * (icon ? icon->aspect : 1.0f);
}

void TextLayout::Layout(const RichText::Parsed& text, const Settings& s, Result& out) {
  const TextMetrics& m = s.metrics ? *s.metrics : TextMetrics::Current();
  out.glyphs.clear();
  out.lines.clear();
  out.fontSize = s.fontSize;
  out.brokeWords = false;
  const float maxWidth = s.rect.w;

  // Pass 1: break into lines with x positions relative to the line start.
  struct Pending {
    int lineStart = 0;    // first glyph of the current line
    int breakAfter = -1;  // last space glyph of the current line
    float x = 0;
  } cur;
  // Closes the line before endGlyph and resets cur for the next one. Width is the right edge of
  // the last non-space glyph, so leading spaces count and a line of spaces has width 0.
  auto endLine = [&](int endGlyph) {
    Line line;
    line.firstGlyph = cur.lineStart;
    line.glyphCount = endGlyph - cur.lineStart;
    float w = 0;
    for (int g = line.firstGlyph; g < endGlyph; ++g) {
      const Glyph& gl = out.glyphs[g];
      if (!IsSpace(text.items[gl.item].codepoint) || text.items[gl.item].sprite >= 0) {
        w = std::max(w, gl.pen.x + gl.advance);
      }
    }
    line.width = w;
    out.lines.push_back(line);
    cur.lineStart = endGlyph;
    cur.breakAfter = -1;
    cur.x = 0;
  };

  for (int i = 0; i < text.visibleCount(); ++i) {
    const RichText::Item& it = text.items[i];
    if (it.sprite < 0 && it.codepoint == '\n') {
      endLine(static_cast<int>(out.glyphs.size()));
      continue;
    }
    // Skipped so that a "\r\n" pair makes a single break.
    if (it.sprite < 0 && it.codepoint == '\r') continue;
    float adv = it.sprite >= 0 ? IconAdvance(text, i, s.fontSize)
                               : m.Advance(s.face, it.bold || s.bold, s.fontSize, it.codepoint);
    bool space = it.sprite < 0 && IsSpace(it.codepoint);
    int count = static_cast<int>(out.glyphs.size());
    // Spaces may hang past the edge without wrapping, and a line's first glyph is accepted however
    // wide it is, so no empty line is made for it.
    if (s.wrap && !space && cur.x + adv > maxWidth + 0.01f && count > cur.lineStart) {
      if (cur.breakAfter >= cur.lineStart) {
        // Move the word after the last space to a new line.
        int moveFrom = cur.breakAfter + 1;
        // Clears breakAfter and x, so moveFrom is taken before it and x is set after. With width
        // 100 and glyphs of 20, "aaa bbb" overflows at the second b; the first b moves from x 80
        // to 0 and the second lands at 20.
        endLine(moveFrom);
        float shift = moveFrom < count ? out.glyphs[moveFrom].pen.x : 0;
        for (int g = moveFrom; g < count; ++g) out.glyphs[g].pen.x -= shift;
        cur.x = count > moveFrom ? out.glyphs[count - 1].pen.x + out.glyphs[count - 1].advance : 0;
      } else {
        out.brokeWords = true;
        endLine(count);
      }
    }
    Glyph g;
    g.item = i;
    g.pen = {cur.x, 0};
    g.advance = adv;
    out.glyphs.push_back(g);
    cur.x += adv;
    if (space) cur.breakAfter = static_cast<int>(out.glyphs.size()) - 1;
  }
  // Closes the last line even when it is empty, so empty text has one line and "a\n" has two.
  endLine(static_cast<int>(out.glyphs.size()));

  // Pass 2: place lines.
  const float lineHeight = m.LineHeight(s.face, s.bold, s.fontSize);
  const float step = lineHeight * s.lineSpacing;
  const float ascent = m.Ascent(s.face, s.bold, s.fontSize);
  const int n = static_cast<int>(out.lines.size());
  // Spacing applies between lines only: three lines of height 48 at spacing 1.5 take 2 * 72 + 48 =
  // 192.
  const float height = n > 0 ? (n - 1) * step + lineHeight : 0;
  float top = s.rect.y + s.rect.h;
  // Text taller than the rectangle makes this negative, so it overflows equally above and below.
  if (s.vAlign == VAlign::Middle) top -= (s.rect.h - height) * 0.5f;
  if (s.vAlign == VAlign::Bottom) top = s.rect.y + height;
  float widest = 0;
  for (int l = 0; l < n; ++l) {
    Line& line = out.lines[l];
    line.baseline = top - ascent - l * step;
    float x0 = s.rect.x;
    if (s.hAlign == HAlign::Center) x0 += (s.rect.w - line.width) * 0.5f;
    if (s.hAlign == HAlign::Right) x0 += s.rect.w - line.width;
    for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
      out.glyphs[g].pen = {out.glyphs[g].pen.x + x0, line.baseline};
    }
    widest = std::max(widest, line.width);
  }
  out.size = {widest, height};
}

}  // namespace engine::ui
