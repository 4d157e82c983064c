#pragma once
// A label: a UTF-8 string with optional rich-text markup (see RichText), laid out in the
// object's rectangle with the font size in canvas units. Best fit shrinks the size (down to
// minFontSize) until the text fits without splitting words. maxVisibleCharacters hides the
// characters after a count without re-flowing the text, which is how the typewriter reveals it.
// Texts do not take pointers unless raycastTarget is switched on.

#include <string>
#include <string_view>

#include "engine/runtime/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
 public:
  std::string font;  // face name; empty for the default face
  float fontSize = 40;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool richText = true;
  bool wordWrap = true;
  float lineSpacing = 1;
  bool resizeTextForBestFit = false;
  float minFontSize = 12;
  bool bold = false;
  runtime::Color outlineColor = runtime::Color::Black();
  float outlineWidth = 0;  // canvas units; 0 draws none

  Text() { raycastTarget = false; }

  template <class V>
  void Visit(V& v) {
    Graphic::Visit(v);
    v("text", text_);
    ++textVersion_;
    v("font", font);
    v("fontSize", fontSize);
    v("alignment", alignment);
    v("richText", richText);
    v("wordWrap", wordWrap);
    v("lineSpacing", lineSpacing);
    v("resizeTextForBestFit", resizeTextForBestFit);
    v("minFontSize", minFontSize);
    v("bold", bold);
    v("outlineColor", outlineColor);
    v("outlineWidth", outlineWidth);
  }

  const std::string& text() const { return text_; }
  void SetText(std::string_view text);
  // -1 shows everything.
  int maxVisibleCharacters() const { return maxVisible_; }
  void SetMaxVisibleCharacters(int count) { maxVisible_ = count; }

  // Parsed markup and layout for the current rectangle, redone only when something changed.
  const RichText::Parsed& parsed();
  const TextLayout::Result& layout();
  int visibleCharacterCount() { return parsed().visibleCount(); }
  // Size the text takes without wrapping, for fitting boxes to labels.
  runtime::Vec2 PreferredSize();

  void Draw(ScreenDrawContext& ctx) override;

 private:
  TextLayout::Settings MakeSettings(runtime::Rect rect, float size) const;
  std::string text_;
  int maxVisible_ = -1;
  uint64_t textVersion_ = 1;

  RichText::Parsed parsed_;
  uint64_t parsedVersion_ = 0;
  bool parsedRich_ = true;
  runtime::Color parsedColor_{};

  TextLayout::Result layout_;
  struct Key {
    uint64_t textVersion = 0;
    uint32_t metrics = 0;
    runtime::Rect rect;
    std::string font;
    float fontSize = 0, minFontSize = 0, lineSpacing = 0;
    TextAnchor alignment{};
    bool wrap = false, bestFit = false, bold = false;
    bool operator==(const Key&) const = default;
  } layoutKey_;
};

}  // namespace engine::ui
