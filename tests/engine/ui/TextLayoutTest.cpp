/*
 * Checks rich text parsing and the layout built on it. RichText::Parse turns a tagged string into
 * items, sprites and markers, and TextLayout::Layout places those items as glyphs and lines using
 * fixed metrics, so the expected positions can be worked out by hand. The last test goes through a
 * real Text component to check best fit.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "engine/ui/FixedTextMetrics.h"
#include "engine/ui/InlineSprites.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui::testing {
namespace {

TEST(RichTextTest, TagsColourIconsAndMarkersAreParsedTheRestIsText) {
  RichText::Parsed p = RichText::Parse("a<color=#ff0>bc</color>d<sprite=coin><?event=bg>e<b>f</b>");
  EXPECT_EQ(p.PlainText(),
            "abcd\xEF\xBF\xBC"
            "ef");
  // The seven are a, b, c, d, the icon, e and f; tags and the event marker take no item.
  ASSERT_EQ(p.visibleCount(), 7);
  EXPECT_FALSE(p.items[0].colored);
  EXPECT_TRUE(p.items[1].colored);
  // Each digit of the short form is doubled, so #ff0 reads as ff, ff, 00, with full alpha when
  // none is given.
  EXPECT_EQ(p.items[1].color, (runtime::Color{1, 1, 0, 1}));
  EXPECT_FALSE(p.items[3].colored);
  EXPECT_EQ(p.sprites[p.items[4].sprite], "coin");
  ASSERT_EQ(p.markers.size(), 1u);
  // Five items stand before the marker, so it belongs just ahead of item 5, the "e".
  EXPECT_EQ(p.markers[0].position, 5);
  EXPECT_EQ(p.markers[0].value, "bg");
  EXPECT_TRUE(p.items[6].bold);
  EXPECT_FALSE(p.items[5].bold);

  struct Case {
    const char* in;
    const char* shown;
  };
  const Case literal[] = {
      {"1 < 2 > 0", "1 < 2 > 0"},
      {"<size=3>x", "<size=3>x"},
      {"<color=#zzz>x</color>", "<color=#zzz>x"},  // a bad colour is text; a lone close is dropped
      {"<sprite=>x", "<sprite=>x"},
      {"a<b", "a<b"},
      {"\xC3\xA9\xFF!", "\xC3\xA9\xEF\xBF\xBD!"},  // invalid byte shows as U+FFFD
  };
  for (const Case& c : literal) EXPECT_EQ(RichText::Parse(c.in).PlainText(), c.shown) << c.in;
  EXPECT_EQ(RichText::Parse("<color=red>x</color>", false).PlainText(), "<color=red>x</color>");

  runtime::Color c;
  ASSERT_TRUE(RichText::ParseColor("#ff000080", &c));
  // The fourth pair is alpha: hex 80 is 128 of 255.
  EXPECT_NEAR(c.a, 128 / 255.0f, 1e-6f);
  ASSERT_TRUE(RichText::ParseColor("\"#0f0\"", &c));
  EXPECT_EQ(c, (runtime::Color{0, 1, 0, 1}));
  EXPECT_FALSE(RichText::ParseColor("#12345", &c));
}

class TextLayoutTest : public UiFixture {
 protected:
  // Fixed metrics: characters 0.5 sizes wide, lines 1.2 sizes apart, ascent 0.9.
  TextLayout::Result Lay(const std::string& s, TextLayout::Settings settings) {
    // Points at the fixture's own metrics; settings is a copy, so the caller's stays as it was.
    settings.metrics = &metrics;
    TextLayout::Result r;
    TextLayout::Layout(RichText::Parse(s), settings, r);
    return r;
  }
  FixedTextMetrics metrics;
};

TEST_F(TextLayoutTest, WrapsAtSpacesAlignsAndBreaksLongWords) {
  TextLayout::Settings s;
  s.rect = {0, 0, 100, 200};
  s.fontSize = 20;  // 10 units a character: 10 characters a line
  TextLayout::Result r = Lay("hello big world", s);
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_EQ(r.lines[0].glyphCount, 10);  // "hello big " with its trailing space
  // The trailing space is counted as a glyph but not in the width: 9 characters of 10 units, not
  // 10.
  EXPECT_FLOAT_EQ(r.lines[0].width, 90);
  EXPECT_FLOAT_EQ(r.lines[1].width, 50);
  // The ascent is 0.9 * 20 = 18 below the top at 200, and the next line is 1.2 * 20 = 24 lower.
  EXPECT_FLOAT_EQ(r.lines[0].baseline, 200 - 18);
  EXPECT_FLOAT_EQ(r.lines[1].baseline, 200 - 18 - 24);
  EXPECT_FLOAT_EQ(r.glyphs[10].pen.x, 0) << "the second line starts at the left edge";
  EXPECT_FALSE(r.brokeWords);

  s.hAlign = TextLayout::HAlign::Right;
  s.vAlign = TextLayout::VAlign::Bottom;
  r = Lay("hello big world", s);
  EXPECT_FLOAT_EQ(r.glyphs[10].pen.x, 50);
  // Two lines are 48 high, so at the bottom the block's top is at 48.
  EXPECT_FLOAT_EQ(r.lines[1].baseline, 48 - 18 - 24);
  s.hAlign = TextLayout::HAlign::Center;
  s.vAlign = TextLayout::VAlign::Middle;
  r = Lay("ab\ncdef", s);
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_FLOAT_EQ(r.glyphs[0].pen.x, 40);
  // Glyph 2 is "c", so the line break makes no glyph. Four characters are 40 wide and start at
  // (100 - 40) / 2 = 30.
  EXPECT_FLOAT_EQ(r.glyphs[2].pen.x, 30);
  // The 48-high block is centred on 100, which puts its top at 124.
  EXPECT_FLOAT_EQ(r.lines[0].baseline, 100 + 24 - 18);

  r = Lay("abcdefghijklmno", s);
  EXPECT_TRUE(r.brokeWords);
  EXPECT_EQ(r.lines[0].glyphCount, 10);
  s.wrap = false;
  r = Lay("hello big world", s);
  EXPECT_EQ(r.lines.size(), 1u);
  // Unwrapped, the 15 characters run to 150, past the 100-unit rectangle.
  EXPECT_FLOAT_EQ(r.size.x, 150);
}

TEST_F(TextLayoutTest, IconsTakeTheirAspectAndBestFitShrinksToFit) {
  InlineSprites::Register("gem", {}, 2);
  TextLayout::Settings s;
  s.rect = {0, 0, 1000, 100};
  s.fontSize = 20;
  TextLayout::Result r = Lay("12<sprite=gem>3", s);
  ASSERT_EQ(r.glyphs.size(), 4u);
  // Aspect 2 at size 20 makes the icon 40 wide, so the "3" starts at 10 + 10 + 40 = 60.
  EXPECT_FLOAT_EQ(r.glyphs[2].advance, 40);
  EXPECT_FLOAT_EQ(r.glyphs[3].pen.x, 60);
  // The registry is global; clearing it keeps "gem" out of later tests.
  InlineSprites::Clear();

  RectTransform* rt = RectTransform::Create("Label", Canvas::Create()->rectTransform());
  rt->SetSizeDelta({100, 30});
  auto* t = rt->gameObject().AddComponent<Text>();
  t->fontSize = 40;
  t->resizeTextForBestFit = true;
  t->minFontSize = 6;
  // One line of 16 characters needs 8 * size <= 100; two lines need 2.4 * size <= 30: 12 either way.
  t->SetText("Not enough coins");
  EXPECT_FLOAT_EQ(t->layout().fontSize, 12);
  EXPECT_TRUE(t->layout().Fits(rt->rect()));
  rt->SetSizeDelta({1000, 100});
  // No frame is stepped after the resize, so reading layout() must itself notice the new size.
  EXPECT_FLOAT_EQ(t->layout().fontSize, 40) << "room again: back to the full size";
}

}  // namespace
}  // namespace engine::ui::testing
