/*
 * Turns a string into positioned glyph rectangles in three stages: parsed() reads the markup,
 * layout() places glyphs and may shrink the font, and Draw() emits them. The first two cache their
 * results and compare versions and settings on each call, so fields can be changed directly
 * without notifying anything. Draw takes its font size from the layout, not from fontSize, because
 * best fit may have lowered it.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/GlyphCache.h"
#include "engine/ui/GlyphCacheMetrics.h"
#include "engine/ui/InlineSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenDrawContext.h"
#include "engine/ui/TextMetrics.h"

namespace engine::ui {

using runtime::Rect;
using runtime::Vec2;

void Text::SetText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  // Makes both the parsed markup and the layout stale; they are rebuilt on the next request, so
  // several changes in a row cost one rebuild.
  ++textVersion_;
}

const RichText::Parsed& Text::parsed() {
  // Item colours are relative: drawing multiplies by the current colour, so white is the base.
  if (parsedVersion_ != textVersion_ || parsedRich_ != richText) {
    RichText::Parse(text_, richText, runtime::Color::White(), parsed_);
    parsedVersion_ = textVersion_;
    parsedRich_ = richText;
  }
  return parsed_;
}

TextLayout::Settings Text::MakeSettings(Rect rect, float size) const {
  TextLayout::Settings s;
  s.rect = rect;
  s.face = font;
  s.fontSize = size;
  // TextAnchor runs row by row, three to a row: MiddleRight is 5, giving column 2 (Right) and row
  // 1 (Middle). Reordering any of the three enums breaks this.
  int a = static_cast<int>(alignment);
  s.hAlign = static_cast<TextLayout::HAlign>(a % 3);
  s.vAlign = static_cast<TextLayout::VAlign>(a / 3);
  s.wrap = wordWrap;
  s.lineSpacing = std::isfinite(lineSpacing) ? lineSpacing : 1.0f;
  s.bold = bold;
  return s;
}

const TextLayout::Result& Text::layout() {
  RectTransform* rt = rectTransform();
  Rect rect = rt ? rt->rect() : Rect{};
  Key key;
  // The low bit carries richText, so toggling markup changes the key as well: version 3 gives 7
  // with markup and 6 without.
  key.textVersion = textVersion_ * 2 + (richText ? 1 : 0);
  key.metrics = TextMetrics::generation();
  key.rect = rect;
  key.font = font;
  key.fontSize = fontSize;
  key.minFontSize = minFontSize;
  key.lineSpacing = lineSpacing;
  key.alignment = alignment;
  key.wrap = wordWrap;
  key.bestFit = resizeTextForBestFit;
  key.bold = bold;
  // A finished layout has at least one line, even for empty text, so an empty list means none has
  // been made yet.
  if (key == layoutKey_ && !layout_.lines.empty()) return layout_;
  layoutKey_ = key;

  const RichText::Parsed& p = parsed();
  float size = std::isfinite(fontSize) && fontSize > 0 ? fontSize : 1.0f;
  TextLayout::Layout(p, MakeSettings(rect, size), layout_);
  if (resizeTextForBestFit && !layout_.Fits(rect)) {
    // Largest whole size that fits, by bisection; the minimum when nothing does.
    int lo = std::max(1, static_cast<int>(std::floor(std::min(minFontSize, size))));
    int hi = static_cast<int>(std::floor(size));
    TextLayout::Layout(p, MakeSettings(rect, static_cast<float>(lo)), layout_);
    if (layout_.Fits(rect)) {
      while (lo < hi) {
        // Rounds up so the range shrinks every time: with lo 12 and hi 13, mid is 13, whereas
        // rounding down would give 12 and loop forever whenever 12 fits.
        int mid = (lo + hi + 1) / 2;
        TextLayout::Layout(p, MakeSettings(rect, static_cast<float>(mid)), layout_);
        if (layout_.Fits(rect))
          lo = mid;
        else
          hi = mid - 1;
      }
      // The last size tried may have been one that did not fit, so the chosen size is laid out
      // again.
      TextLayout::Layout(p, MakeSettings(rect, static_cast<float>(lo)), layout_);
    }
  }
  return layout_;
}

Vec2 Text::PreferredSize() {
  // Uses a local result, leaving the cached layout for the real rectangle untouched.
  TextLayout::Settings s = MakeSettings(Rect{0, 0, 1e9f, 1e9f}, fontSize);
  s.wrap = false;
  TextLayout::Result r;
  TextLayout::Layout(parsed(), s, r);
  return r.size;
}

void Text::Draw(ScreenDrawContext& ctx) {
  render::GlyphCache* cache = ctx.glyphs();
  runtime::Color base = drawColor();
  if (!cache || base.a <= 0 || text_.empty()) return;
  const TextLayout::Result& lay = layout();
  const RichText::Parsed& p = parsed();
  float size = lay.fontSize;
  // Glyphs are rasterised at the size they cover on screen and scaled back to canvas units.
  float px = std::max(1.0f, std::round(size * ctx.pixelsPerUnit()));
  float outlinePx = outlineWidth > 0 ? std::max(1.0f, std::round(outlineWidth * ctx.pixelsPerUnit())) : 0;
  float unitsPerPx = size / px;
  // Counts parsed items, so spaces and newlines use up the limit too.
  int limit = maxVisible_ < 0 ? p.visibleCount() : std::min(maxVisible_, p.visibleCount());

  // An item with its own colour replaces the base RGB, but its alpha is still scaled by the base
  // alpha, so fading the label fades coloured parts with it.
  auto colorOf = [&](const RichText::Item& it) {
    if (!it.colored) return base;
    return runtime::Color{it.color.r, it.color.g, it.color.b, it.color.a * base.a};
  };
  // Looked up once per style rather than per glyph.
  render::Font* fonts[2][2] = {};
  // Kept apart from the pointers so that a lookup that returned null is not repeated for every
  // glyph.
  bool looked[2][2] = {};
  auto fontOf = [&](bool b, bool outlinePass) {
    if (!looked[b][outlinePass]) {
      looked[b][outlinePass] = true;
      fonts[b][outlinePass] = GlyphCacheMetrics::FontFor(*cache, font, b, px, outlinePass ? outlinePx : 0);
    }
    return fonts[b][outlinePass];
  };
  auto drawGlyphs = [&](bool outlinePass) {
    for (const TextLayout::Glyph& g : lay.glyphs) {
      if (g.item >= limit) continue;
      const RichText::Item& it = p.items[g.item];
      if (it.sprite >= 0) {
        if (outlinePass) continue;
        const InlineSprites::Icon* icon = InlineSprites::Find(p.sprites[it.sprite]);
        if (!icon || !icon->region.valid()) continue;
        // Icons sit a little below the baseline, like the descenders of the text around them.
        runtime::Rect box{g.pen.x, g.pen.y - size * 0.2f, g.advance, size};
        // White keeps the icon's own colours; only the label's alpha applies.
        ctx.DrawRect(box, &icon->region, {1, 1, 1, base.a});
        continue;
      }
      render::Font* face = fontOf(bold || it.bold, outlinePass);
      if (!face) continue;
      const render::Glyph& glyph = face->GetGlyph(it.codepoint);
      const render::TextureRegion& region = outlinePass ? glyph.outline : glyph.fill;
      if (!region.valid()) continue;
      float ox = outlinePass ? glyph.outlineX : glyph.fillX;
      float oy = outlinePass ? glyph.outlineY : glyph.fillY;
      float w = static_cast<float>(region.width) * unitsPerPx;
      float h = static_cast<float>(region.height) * unitsPerPx;
      float left = g.pen.x + ox * unitsPerPx;
      // With y up, an offset of -20 pixels at 0.5 units per pixel puts the top 10 units above the
      // baseline. DrawRect gets the bottom edge, hence top - h below.
      float top = g.pen.y - oy * unitsPerPx;  // bitmap offsets are y down
      runtime::Color c = outlinePass ? runtime::Color{outlineColor.r, outlineColor.g, outlineColor.b,
                                                      outlineColor.a * colorOf(it).a}
                                     : colorOf(it);
      ctx.DrawRect({left, top - h, w, h}, &region, c);
    }
  };
  // Outlines of every glyph first, so a neighbour's outline never covers a fill.
  if (outlinePx > 0) drawGlyphs(true);
  drawGlyphs(false);
}

}  // namespace engine::ui
