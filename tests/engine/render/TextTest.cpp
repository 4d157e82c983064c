/*
 * Checks font lookup, glyph caching, text measuring and text placement. The fixture takes a 48 px
 * font from its own GlyphCache, and tests either query that font or draw through the renderer's
 * batch and examine the resulting frame. Placement is judged by scanning for ink, so no exact
 * glyph shapes are needed.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/FontLoader.h"
#include "engine/render/GlyphCache.h"

namespace engine::render {
namespace {

using runtime::Color;
using testing::Near;

class TextTest : public testing::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    font = glyphs.GetFont(GlyphCache::kDefaultFace, 48);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use font
    // without checking it again.
    ASSERT_NE(font, nullptr) << "DejaVuSans.ttf not found (fonts-dejavu-core)";
  }
  GlyphCache glyphs;
  Font* font = nullptr;
};

TEST(FontLoader, FindsTheDejaVuFacesAndRefusesPathsInNames) {
  EXPECT_FALSE(FontLoader::Find("DejaVuSans.ttf").empty());
  EXPECT_FALSE(FontLoader::Find("DejaVuSans-Bold.ttf").empty());
  for (const char* bad : {"../DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                          "fonts/x.ttf", "DejaVuSans", ".ttf", "a..b.ttf", ""}) {
    // Find is checked as well as the name test, so a bad name must be refused by the lookup
    // itself, even where the path could lead to a real font.
    EXPECT_FALSE(FontLoader::IsSafeFileName(bad)) << bad;
    EXPECT_TRUE(FontLoader::Find(bad).empty()) << bad;
  }
  EXPECT_TRUE(FontLoader::Find("NoSuchFace.ttf").empty());
}

TEST_F(TextTest, RepeatedAndChangingNumbersCreateNoNewGlyphsOrTextures) {
  char text[32];
  auto frame = [&](int value) {
    renderer.BeginFrame(Color::Black());
    std::snprintf(text, sizeof text, "Score %d", value);
    font->Draw(renderer.batch(), text, {100, 100}, {}, {});
    renderer.Flush();
  };
  frame(1234567890);  // every digit seen once
  int glyphsAfterWarmUp = font->glyphCount();
  // The count is static and may include textures made earlier, so only its change is meaningful.
  uint64_t texturesAfterWarmUp = Texture::createdCount();
  // Values run from 0 to 199 * 7919 = 1575881. None is negative, so no minus sign adds a glyph
  // that the warm-up lacked.
  for (int i = 0; i < 200; ++i) frame(i * 7919);
  EXPECT_EQ(font->glyphCount(), glyphsAfterWarmUp);
  EXPECT_EQ(Texture::createdCount(), texturesAfterWarmUp);
  EXPECT_EQ(glyphs.atlas().pageCount(), 1);

  // Same face and size is the same font; a new size is a new one.
  EXPECT_EQ(glyphs.GetFont(GlyphCache::kDefaultFace, 48), font);
  EXPECT_NE(glyphs.GetFont(GlyphCache::kDefaultFace, 24), font);
  EXPECT_EQ(glyphs.GetFont("NoSuchFace", 24), nullptr);
  EXPECT_EQ(glyphs.GetFont("../etc/passwd", 24), nullptr);
}

TEST_F(TextTest, MeasureGrowsWithTextAndLines) {
  runtime::Vec2 one = font->Measure("8");
  runtime::Vec2 three = font->Measure("888");
  EXPECT_GT(one.x, 10);
  EXPECT_NEAR(three.x, 3 * one.x, 0.5f);
  EXPECT_FLOAT_EQ(one.y, font->lineHeight());
  runtime::Vec2 two = font->Measure("888\n8");
  // The width is that of the widest line, not the sum or the last one, while each line adds one
  // line height.
  EXPECT_NEAR(two.x, three.x, 0.5f);
  EXPECT_FLOAT_EQ(two.y, 2 * font->lineHeight());
  EXPECT_FLOAT_EQ(font->Measure("").x, 0);
  // Malformed UTF-8 measures as replacement glyphs instead of reading past the end.
  EXPECT_GT(font->Measure("\xE2\x82").x, 0);
}

TEST_F(TextTest, AlignmentPlacesInkAroundTheAnchorAndOutlinesSurroundTheFill) {
  Font* outlined = glyphs.GetFont(GlyphCache::kBoldFace, 64, 4);
  ASSERT_NE(outlined, nullptr);
  TextStyle style;
  style.color = Color::Hex(0xFFFFFF);
  style.outlineColor = Color::Hex(0xFF0000);
  style.align = TextAlign::Center;
  style.verticalAlign = TextVerticalAlign::Middle;
  renderer.BeginFrame(Color::Black());
  outlined->Draw(renderer.batch(), "HH", {960, 540}, style, {});
  PixelBuffer f = Frame();

  // Ink bounds of anything not black.
  int minX = 1920, maxX = -1, minY = 1080, maxY = -1;
  for (int y = 400; y < 680; ++y) {
    for (int x = 760; x < 1160; ++x) {
      Rgba8 p = f.Get(x, y);
      // Very dark pixels are treated as background, so faint blending at the rim does not widen
      // the bounds. If no ink is found, maxX stays -1 and the assertion after the loops stops the
      // test.
      if (p.r + p.g + p.b < 30) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  ASSERT_GE(maxX, 0);
  EXPECT_NEAR((minX + maxX) / 2.0f, 960, 4);
  EXPECT_NEAR((minY + maxY) / 2.0f, 540, 12);
  // Left edge of the first H is outline red, its stem white.
  Rgba8 edge = f.Get(minX + 1, (minY + maxY) / 2);
  EXPECT_GT(edge.r, 150);
  EXPECT_LT(edge.g, 100);
  // Nine pixels in is past the outline of width 4, so this reads the fill.
  Rgba8 stem = f.Get(minX + 9, (minY + maxY) / 2);
  EXPECT_TRUE(Near(stem, {255, 255, 255, 255}, 40));

  // Right alignment ends the ink at the anchor (plus the glyph's small right bearing).
  style.align = TextAlign::Right;
  style.verticalAlign = TextVerticalAlign::Top;
  renderer.BeginFrame(Color::Black());
  font->Draw(renderer.batch(), "Ag", {1000, 300}, style, {});
  PixelBuffer g = Frame();
  int right = -1;
  // The scan runs on to x = 1099, past the anchor at 1000, so ink spilling over to the right would
  // be noticed.
  for (int y = 300; y < 380; ++y)
    for (int x = 700; x < 1100; ++x)
      if (g.Get(x, y).r > 100) right = std::max(right, x);
  EXPECT_LE(right, 1000);
  EXPECT_GE(right, 990);
}

}  // namespace
}  // namespace engine::render
