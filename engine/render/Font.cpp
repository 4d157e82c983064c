/*
 * Turns UTF-8 text into textured quads. Code points are decoded one by one and looked up in the
 * font's glyph tables; on first use a glyph is rendered by SDL_ttf, cropped to its ink and added
 * to the atlas. Measuring and aligned drawing share the same kerning and advances, so a centred or
 * right-aligned line is placed by the width that measuring reports. DrawTransformed first visits
 * the glyphs to load them and see which atlas pages they use, then emits either one block of
 * geometry or separate quads.
 */
#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/runtime/Log.h"

namespace engine::render {

using runtime::Affine2;
using runtime::Vec2;

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// Decodes one code point and advances i; malformed bytes give U+FFFD and move on by one.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
  // Bytes are read as unsigned, since a plain char may be signed and would break the comparisons
  // and shifts below. The caller must pass i < s.size().
  auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  uint8_t b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  // The lead byte's high bits give the number of continuation bytes; -1 marks a stray continuation
  // byte or an impossible lead. A sequence cut off by the end of the text is refused before its
  // missing bytes are read.
  int extra = (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
    ++i;
    return kReplacement;
  }
  // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra
  // bytes. E2 82 AC starts with 2, becomes 0x82 after the second byte and 0x20AC after the third.
  uint32_t cp = b0 & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    uint8_t b = byte(i + k);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // The cursor passes the whole sequence before the range check, so an encoded surrogate gives one
  // replacement, not one for each byte.
  i += extra + 1;
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

// The glyph bitmap as white with coverage in alpha, cropped to its ink; offset is where the crop
// starts inside the surface.
PixelBuffer InkOf(SDL_Surface* surface, int& cropX, int& cropY) {
  cropX = cropY = 0;
  if (!surface) return {};
  // RGBA32 means R, G, B, A in memory order on any endianness, which is why alpha can be read at
  // byte 3 of each pixel. The converted copy is freed here; the caller still owns the surface it
  // passed in.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return {};
  int minX = rgba->w, minY = rgba->h, maxX = -1, maxY = -1;
  auto alphaAt = [&](int x, int y) {
    return static_cast<const uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
  };
  for (int y = 0; y < rgba->h; ++y) {
    for (int x = 0; x < rgba->w; ++x) {
      if (alphaAt(x, y) == 0) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  PixelBuffer out;
  // maxX is still -1 when no pixel had coverage; the result then stays empty and callers treat the
  // glyph as blank.
  if (maxX >= 0) {
    out = PixelBuffer(maxX - minX + 1, maxY - minY + 1);
    for (int y = minY; y <= maxY; ++y)
      for (int x = minX; x <= maxX; ++x) out.Set(x - minX, y - minY, {255, 255, 255, alphaAt(x, y)});
    cropX = minX;
    cropY = minY;
  }
  SDL_FreeSurface(rgba);
  return out;
}

}  // namespace

// fill must not be null, because its metrics are read at once. The outline width is stored as 0
// when there is no outline font. The 128 x 128 kerning table is allocated just for fonts with
// kerning, so Kerning must test kerning_ before indexing it.
Font::Font(TextureAtlas& atlas, TTF_Font* fill, TTF_Font* outline, int sizePx, int outlinePx)
    : atlas_(atlas), fill_(fill), outline_(outline), size_(sizePx), outlinePx_(outline ? outlinePx : 0) {
  lineHeight_ = static_cast<float>(TTF_FontLineSkip(fill_));
  ascent_ = static_cast<float>(TTF_FontAscent(fill_));
  kerning_ = TTF_GetFontKerning(fill_) != 0;
  if (kerning_) asciiKerning_.assign(128 * 128, kUnknownKerning);
}

Font::~Font() {
  if (fill_) TTF_CloseFont(fill_);
  if (outline_) TTF_CloseFont(outline_);
}

// Builds a glyph by value, and GetGlyph stores it. A character the font lacks gets a copy of the
// '?' glyph; if '?' itself is missing the result is an empty glyph, which also ends the recursion.
Glyph Font::Rasterise(uint32_t cp) {
  Glyph g;
  if (!TTF_GlyphIsProvided32(fill_, cp)) {
    if (cp == '?') return g;
    return GetGlyph('?');
  }
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(fill_, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return g;
  g.advance = static_cast<float>(advance);
  ++glyphCount_;
  // Whitespace keeps its advance but gets no bitmap, so its regions stay invalid and drawing just
  // moves the pen.
  if (cp == ' ' || cp == '\t' || cp == '\n') return g;

  const SDL_Color white{255, 255, 255, 255};
  int cx = 0, cy = 0;
  SDL_Surface* s = TTF_RenderGlyph32_Blended(fill_, cp, white);
  PixelBuffer ink = InkOf(s, cx, cy);
  if (s) SDL_FreeSurface(s);
  if (ink.empty()) return g;
  g.fill = atlas_.Add(ink);
  // Ink placed by the glyph's own metrics: left bearing from the pen, top above the baseline.
  g.fillX = static_cast<float>(minx);
  // maxy is measured upwards from the baseline while text space has y down, hence the sign: ink
  // reaching 12 pixels above the baseline gets fillY = -12.
  g.fillY = -static_cast<float>(maxy);

  if (outline_) {
    SDL_Surface* so = TTF_RenderGlyph32_Blended(outline_, cp, white);
    int ox = 0, oy = 0;
    PixelBuffer ring = InkOf(so, ox, oy);
    if (so) SDL_FreeSurface(so);
    // Half the size difference goes on each side: fill ink 10 wide inside a ring 14 wide puts the
    // outline 2 pixels left of the fill.
    if (!ring.empty()) {
      g.outline = atlas_.Add(ring);
      // The outline ink surrounds the fill ink evenly.
      g.outlineX = g.fillX - (ring.width() - ink.width()) * 0.5f;
      g.outlineY = g.fillY - (ring.height() - ink.height()) * 0.5f;
    }
  }
  return g;
}

// The returned reference stays valid for the font's life: ASCII glyphs sit in a fixed array, and
// unordered_map does not move its elements when it grows. Glyphs that came out empty are stored
// too, so a failed rendering is not tried again.
const Glyph& Font::GetGlyph(uint32_t cp) {
  if (cp < 128) {
    if (!asciiLoaded_[cp]) {
      asciiLoaded_[cp] = true;
      ascii_[cp] = Rasterise(cp);
    }
    return ascii_[cp];
  }
  auto it = others_.find(cp);
  if (it != others_.end()) return it->second;
  Glyph g = Rasterise(cp);
  return others_.emplace(cp, g).first->second;
}

void Font::Warm(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) GetGlyph(NextCodepoint(utf8, i));
}

// Returns the pen adjustment between two neighbouring characters; previous == 0 stands for the
// start of a line. Results are clamped to -1000..1000, so a stored value can't equal the INT16_MIN
// marker for "not asked yet". The pair 'A' (65), 'V' (86) lives at 65 * 128 + 86 = 8406.
float Font::Kerning(uint32_t previous, uint32_t cp) {
  if (!kerning_ || previous == 0) return 0;
  if (previous < 128 && cp < 128) {
    // ASCII pairs (numbers, most labels) are asked for every frame: remember them.
    int16_t& k = asciiKerning_[previous * 128 + cp];
    if (k == kUnknownKerning)
      k = static_cast<int16_t>(std::clamp(TTF_GetFontKerningSizeGlyphs32(fill_, previous, cp), -1000, 1000));
    return k;
  }
  return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(fill_, previous, cp));
}

float Font::LineWidth(std::string_view line) {
  float w = 0;
  uint32_t prev = 0;
  for (size_t i = 0; i < line.size();) {
    uint32_t cp = NextCodepoint(line, i);
    w += Kerning(prev, cp) + GetGlyph(cp).advance;
    prev = cp;
  }
  return w;
}

Vec2 Font::Measure(std::string_view utf8, float lineSpacing) {
  float widest = 0;
  int lines = 0;
  size_t start = 0;
  // The <= lets an empty last line count: "a\n" has two lines, and empty text has one.
  while (start <= utf8.size()) {
    size_t end = utf8.find('\n', start);
    if (end == std::string_view::npos) end = utf8.size();
    widest = std::max(widest, LineWidth(utf8.substr(start, end - start)));
    ++lines;
    start = end + 1;
  }
  float spacing = std::isfinite(lineSpacing) && lineSpacing > 0 ? lineSpacing : 1.0f;
  // Spacing applies between lines, not after the last: three lines of height 20 at spacing 1.5
  // give 20 * (1.5 * 2 + 1) = 80.
  return {widest, lineHeight_ * (spacing * (lines - 1) + 1)};
}

void Font::DrawTransformed(SpriteBatch& batch, std::string_view utf8, const Affine2& m,
                           const TextStyle& style, const DrawKey& key) {
  if (utf8.empty()) return;
  float spacing = std::isfinite(style.lineSpacing) && style.lineSpacing > 0 ? style.lineSpacing : 1.0f;
  int lines = 1 + static_cast<int>(std::count(utf8.begin(), utf8.end(), '\n'));
  float total = lineHeight_ * (spacing * (lines - 1) + 1);
  // top is the y of the first line's upper edge in text space. For Baseline it is -ascent_, which
  // cancels the ascent added in layout and puts the first baseline at y = 0.
  float top = 0;
  switch (style.verticalAlign) {
    case TextVerticalAlign::Top:
      top = 0;
      break;
    case TextVerticalAlign::Middle:
      top = -total * 0.5f;
      break;
    case TextVerticalAlign::Bottom:
      top = -total;
      break;
    case TextVerticalAlign::Baseline:
      top = -ascent_;
      break;
  }
  SDL_Color fillColor = ToSdlColor(style.color);
  runtime::Color oc = style.outlineColor;
  oc.a *= style.color.a;  // fading text fades its outline with it
  SDL_Color outlineColor = ToSdlColor(oc);

  // Calls fn(glyph, x, baseline) for every glyph, laid out line by line.
  auto layout = [&](auto&& fn) {
    size_t start = 0;
    int line = 0;
    while (start <= utf8.size()) {
      size_t end = utf8.find('\n', start);
      if (end == std::string_view::npos) end = utf8.size();
      std::string_view text = utf8.substr(start, end - start);
      float width = style.align == TextAlign::Left ? 0 : LineWidth(text);
      float pen =
          style.align == TextAlign::Left ? 0 : (style.align == TextAlign::Center ? -width * 0.5f : -width);
      float baseline = top + line * lineHeight_ * spacing + ascent_;
      uint32_t prev = 0;
      for (size_t i = 0; i < text.size();) {
        uint32_t cp = NextCodepoint(text, i);
        pen += Kerning(prev, cp);
        const Glyph& g = GetGlyph(cp);
        fn(g, pen, baseline);
        pen += g.advance;
        prev = cp;
      }
      ++line;
      start = end + 1;
    }
  };

  int outlines = 0, fills = 0;
  Texture* page = nullptr;
  bool onePage = true;
  // Loads glyphs not yet rasterised and finds out whether their bitmaps share one atlas page,
  // which decides between the two drawing paths below.
  for (size_t i = 0; i < utf8.size();) {
    const Glyph& g = GetGlyph(NextCodepoint(utf8, i));
    for (const TextureRegion* r : {&g.outline, &g.fill}) {
      if (!r->valid()) continue;
      if (!page) page = r->texture;
      onePage = onePage && r->texture == page;
    }
    outlines += g.outline.valid();
    fills += g.fill.valid();
  }
  if (outlines + fills == 0) return;

  if (!onePage) {
    // Glyphs spread over several atlas pages: a quad each, outlines first.
    auto quad = [&](const TextureRegion& r, float x, float y, SDL_Color c) {
      float w = static_cast<float>(r.width), h = static_cast<float>(r.height);
      batch.AddQuad(key, m.Apply({x, y}), m.Apply({x + w, y}), m.Apply({x + w, y + h}), m.Apply({x, y + h}),
                    r, c);
    };
    // Two full passes, so that a letter's outline is submitted before the fills of its neighbours.
    layout([&](const Glyph& g, float pen, float baseline) {
      if (g.outline.valid()) quad(g.outline, pen + g.outlineX, baseline + g.outlineY, outlineColor);
    });
    layout([&](const Glyph& g, float pen, float baseline) {
      if (g.fill.valid()) quad(g.fill, pen + g.fillX, baseline + g.fillY, fillColor);
    });
    return;
  }

  // Usually every glyph is on one page: the whole text is one piece, outlines in its first part
  // (so none covers a neighbouring letter's fill), written straight into the batch.
  DrawKey k = key;
  k.texture = page;
  SpriteBatch::Span span = batch.Allocate(k, (outlines + fills) * 4, (outlines + fills) * 6);
  // Outline slots start at 0 and fill slots right after them, which lets a single layout pass
  // write both: with 3 outlines the first fill goes to slot 3.
  int nextOutline = 0, nextFill = outlines;
  auto write = [&](int slot, const TextureRegion& r, float x, float y, SDL_Color c) {
    float w = static_cast<float>(r.width), h = static_cast<float>(r.height);
    Vec2 p0 = m.Apply({x, y}), p1 = m.Apply({x + w, y}), p2 = m.Apply({x + w, y + h}),
         p3 = m.Apply({x, y + h});
    SDL_Vertex* v = span.vertices + slot * 4;
    v[0] = {{p0.x, p0.y}, c, {r.u0, r.v0}};
    v[1] = {{p1.x, p1.y}, c, {r.u1, r.v0}};
    v[2] = {{p2.x, p2.y}, c, {r.u1, r.v1}};
    v[3] = {{p3.x, p3.y}, c, {r.u0, r.v1}};
    int* idx = span.indices + slot * 6;
    // Indices count from the start of this span: slot 2 owns vertices 8 to 11 and its triangles
    // are 8, 9, 10 and 8, 10, 11.
    int b = slot * 4;
    idx[0] = b;
    idx[1] = b + 1;
    idx[2] = b + 2;
    idx[3] = b;
    idx[4] = b + 2;
    idx[5] = b + 3;
  };
  layout([&](const Glyph& g, float pen, float baseline) {
    if (g.outline.valid())
      write(nextOutline++, g.outline, pen + g.outlineX, baseline + g.outlineY, outlineColor);
    if (g.fill.valid()) write(nextFill++, g.fill, pen + g.fillX, baseline + g.fillY, fillColor);
  });
}

void Font::Draw(SpriteBatch& batch, std::string_view utf8, Vec2 position, const TextStyle& style,
                const DrawKey& key, float scale) {
  // A zero, negative or non-finite scale falls back to 1, and the position is then rounded as for
  // unscaled text.
  float s = std::isfinite(scale) && scale > 0 ? scale : 1.0f;
  // Whole pixels keep unscaled text crisp.
  Vec2 at = s == 1.0f ? Vec2{std::round(position.x), std::round(position.y)} : position;
  DrawTransformed(batch, utf8, Affine2{s, 0, 0, s, at.x, at.y}, style, key);
}

}  // namespace engine::render
