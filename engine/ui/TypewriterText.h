#pragma once
// Reveals a Text character by character at charactersPerSecond, raising onMessage as the reveal
// passes each marker tag (<?event=name> raises "name", <?name> raises "name") and onTextShowed
// once everything is shown. Colour tags and icons work as in any Text; an icon is one character.
// Scaled time by default (speech bubbles pause with the game); set useUnscaledTime for panels
// shown while paused.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"

namespace engine::ui {

class Text;

class TypewriterText : public runtime::Component {
 public:
  float charactersPerSecond = 30;
  bool useUnscaledTime = false;
  // Skipping raises the messages not reached yet, in order, when true.
  bool raiseSkippedMessages = false;
  Text* text = nullptr;  // the object's own Text when left empty

  runtime::Event<const std::string&> onMessage;
  runtime::Event<> onTextShowed;

  template <class V>
  void Visit(V& v) {
    v("charactersPerSecond", charactersPerSecond);
    v("useUnscaledTime", useUnscaledTime);
    v("raiseSkippedMessages", raiseSkippedMessages);
    v("text", text);
  }

  // Sets the text (markup included) and starts revealing it from the first character.
  void ShowText(std::string_view textWithMarkup);
  // Shows everything at once; onTextShowed follows.
  void SkipTypewriter();
  bool isShowingText() const { return typing_; }
  int visibleCharacters() const { return shown_; }
  int totalCharacters() const { return total_; }

  void Update() override;

 private:
  Text* Target();
  void Reveal(int count, bool raiseMessages);
  bool typing_ = false;
  double elapsed_ = 0;
  int shown_ = 0;
  int total_ = 0;
  std::size_t nextMarker_ = 0;
  uint64_t restarts_ = 0;
};

}  // namespace engine::ui
