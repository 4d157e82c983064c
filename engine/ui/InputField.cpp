/*
 * Holds a field's UTF-8 text and keeps its label and placeholder in step with it. Set and inserted
 * text passes through the filter in SetText, while DeleteBackward trims the stored string
 * directly; both refresh the display before raising onValueChanged. Activation only asks UIInput
 * for focus: the field's own flag changes in OnFocusChanged, which also raises onEndEdit when
 * focus goes.
 */
#include "engine/ui/InputField.h"

#include <cstdint>

#include "engine/runtime/GameObject.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIInput.h"

namespace engine::ui {

namespace {

// Length of the UTF-8 sequence starting with byte b, or 0 when b cannot start one.
int SequenceLength(unsigned char b) {
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 0;
}

int CodePoints(std::string_view s) {
  int n = 0;
  // Continuation bytes (10xxxxxx) are skipped, so a two-byte letter counts once.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

bool Accepts(InputField::ContentType type, std::string_view ch, std::string_view current) {
  unsigned char c = static_cast<unsigned char>(ch[0]);
  if (ch.size() == 1 && (c < 0x20 || c == 0x7F)) return false;  // control characters
  switch (type) {
    case InputField::ContentType::Standard:
      return true;
    case InputField::ContentType::IntegerNumber:
      // current holds what was kept so far, so a minus passes only in front: "-4-2" becomes "-42".
      return (c >= '0' && c <= '9') || (c == '-' && current.empty());
    case InputField::ContentType::Alphanumeric:
      return ch.size() == 1 && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
  }
  return false;
}

}  // namespace

void InputField::SetText(std::string_view text) {
  std::string old = std::move(text_);
  text_.clear();
  for (std::size_t i = 0; i < text.size();) {
    int len = SequenceLength(static_cast<unsigned char>(text[i]));
    if (len == 0 || i + len > text.size()) break;  // malformed UTF-8 ends the text
    std::string_view ch = text.substr(i, len);
    i += len;
    // Only accepted characters use up the limit: with a limit of 3, an integer field given
    // "a12b34" keeps "123".
    if (characterLimit > 0 && CodePoints(text_) >= characterLimit) break;
    if (Accepts(contentType, ch, text_)) text_.append(ch);
  }
  Show();
  if (text_ != old) onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
  if (IsInteractable()) UIInput::SetFocus(this);
}

void InputField::DeactivateInputField() {
  if (UIInput::focusedField() == this) UIInput::SetFocus(nullptr);
}

void InputField::InsertText(std::string_view utf8) {
  // The joined text is filtered again as a whole, so the limit and the leading minus rule see what
  // is already there.
  SetText(text_ + std::string(utf8));
}

void InputField::DeleteBackward() {
  if (text_.empty()) return;
  // Steps back over continuation bytes to the lead byte, so a whole code point goes and the string
  // stays valid UTF-8.
  std::size_t i = text_.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
  text_.erase(i);
  Show();
  onValueChanged.Invoke(text_);
}

void InputField::OnFocusChanged(bool focused) {
  // A repeated notice of the same state must not raise onEndEdit twice.
  if (focused_ == focused) return;
  focused_ = focused;
  if (!focused) onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(const PointerEventData& /*e*/) {
  ActivateInputField();
}

void InputField::Awake() {
  Selectable::Awake();
  Show();
}

void InputField::OnDisable() {
  if (focused_) UIInput::SetFocus(nullptr);
  Selectable::OnDisable();
}

void InputField::Show() {
  if (gameObject().IsDestroyed()) return;  // children may be gone
  if (textComponent && !textComponent->IsDestroyed()) textComponent->SetText(text_);
  if (placeholder && !placeholder->IsDestroyed()) placeholder->SetEnabled(text_.empty());
}

}  // namespace engine::ui
