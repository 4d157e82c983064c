#pragma once
// A single-line text entry. A click focuses it (UIInput then sends it the keyboard's text and
// editing keys); touching anything else, Enter or Escape ends the edit with onEndEdit. The text
// is shown in textComponent, the placeholder while it is empty. Text is UTF-8 and limited to
// characterLimit code points (0 = no limit); control characters are dropped.

#include <string>
#include <string_view>

#include "engine/runtime/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Text;

class InputField : public Selectable {
 public:
  enum class ContentType { Standard, IntegerNumber, Alphanumeric };

  Text* textComponent = nullptr;
  Graphic* placeholder = nullptr;
  int characterLimit = 0;
  ContentType contentType = ContentType::Standard;
  runtime::Event<const std::string&> onValueChanged;
  runtime::Event<const std::string&> onEndEdit;

  InputField() { transition = Transition::ColorTint; }

  template <class V>
  void Visit(V& v) {
    Selectable::Visit(v);
    v("textComponent", textComponent);
    v("placeholder", placeholder);
    v("characterLimit", characterLimit);
    v("contentType", contentType);
  }

  const std::string& text() const { return text_; }
  // Filtered like typed text; raises onValueChanged when it changes.
  void SetText(std::string_view text);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  // From UIInput.
  void InsertText(std::string_view utf8);
  void DeleteBackward();
  void OnFocusChanged(bool focused);

  void OnPointerClick(const PointerEventData& e) override;
  void Awake() override;
  void OnDisable() override;

 private:
  void Show();
  std::string text_;
  bool focused_ = false;
};

}  // namespace engine::ui
