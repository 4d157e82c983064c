/*
 * Draws a string through a font looked up in the shared glyph cache, remembering the font and the
 * values it was looked up with. Each Draw then builds a text-to-screen matrix and a style and
 * hands both to the font.
 */
#include "engine/render/TextMesh.h"

#include <cmath>

#include "engine/render/GlyphCache.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Transform.h"

namespace engine::render {

void TextMesh::Draw(DrawContext& ctx) {
  if (text.empty() || color.a <= 0) return;
  GlyphCache& glyphs = RenderSystem::Instance().glyphs();
  // The cache id is part of the comparison, so a pointer obtained from a different cache is looked
  // up again. A null result is remembered too.
  if (fontCache_ != glyphs.id() || fontSize_ != fontSize || fontOutline_ != outlineWidth ||
      fontFace_ != face) {
    font_ = glyphs.GetFont(face, fontSize, outlineWidth);
    fontCache_ = glyphs.id();
    fontFace_ = face;
    fontSize_ = fontSize;
    fontOutline_ = outlineWidth;
  }
  Font* font = font_;
  if (!font) return;
  float cs = std::isfinite(characterSize) && characterSize > 0 ? characterSize : 0.01f;
  // Text space is pixels with y down; the world is y up.
  runtime::Affine2 textToLocal{cs, 0, 0, -cs, 0, 0};
  // The rightmost matrix applies first: at characterSize 0.01, text pixel (50, 20) becomes local
  // (0.5, -0.2), then world, then screen.
  runtime::Affine2 m = ctx.worldToScreen * transform().localToWorld() * textToLocal;
  TextStyle style;
  style.color = color;
  style.outlineColor = outlineColor;
  style.align = alignment;
  style.verticalAlign = anchor;
  style.lineSpacing = lineSpacing;
  font->DrawTransformed(ctx.batch, text, m, style, Key(nullptr, BlendMode::Alpha));
}

}  // namespace engine::render
