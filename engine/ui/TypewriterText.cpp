/*
 * Turns elapsed time into a number of visible characters and hands it to the Text as a limit.
 * ShowText resets the counters, Update moves the clock on, and both end in Reveal, as
 * SkipTypewriter does. Reveal fires the marker messages and closes the run.
 */
#include "engine/ui/TypewriterText.h"

#include <cmath>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Text.h"

namespace engine::ui {

Text* TypewriterText::Target() {
  if (!text) text = GetComponent<Text>();
  return text;
}

void TypewriterText::ShowText(std::string_view textWithMarkup) {
  Text* t = Target();
  if (!t) return;
  t->SetText(textWithMarkup);
  ++restarts_;
  total_ = t->visibleCharacterCount();
  shown_ = 0;
  elapsed_ = 0;
  nextMarker_ = 0;
  typing_ = true;
  t->SetMaxVisibleCharacters(0);
  // Markers before the first character fire at once.
  Reveal(0, true);
}

void TypewriterText::SkipTypewriter() {
  if (!typing_) return;
  Reveal(total_, raiseSkippedMessages);
}

void TypewriterText::Update() {
  if (!typing_) return;
  float dt = useUnscaledTime ? runtime::Time::unscaledDeltaTime() : runtime::Time::deltaTime();
  if (!(dt > 0)) return;
  elapsed_ += dt;
  double cps = std::isfinite(charactersPerSecond) && charactersPerSecond > 0 ? charactersPerSecond : 0;
  // The 1e-6 absorbs rounding: 2.9999999 still counts as 3 characters. Without a usable speed the
  // whole text appears on this update.
  int count = cps > 0 ? static_cast<int>(std::floor(elapsed_ * cps + 1e-6)) : total_;
  Reveal(std::min(count, total_), true);
}

void TypewriterText::Reveal(int count, bool raiseMessages) {
  Text* t = Target();
  if (!t) return;
  const auto& markers = t->parsed().markers;
  shown_ = std::max(shown_, count);
  t->SetMaxVisibleCharacters(shown_ >= total_ ? -1 : shown_);
  // Each handler may change the text (a new line of dialogue), which restarts everything.
  while (typing_ && nextMarker_ < markers.size() && markers[nextMarker_].position <= shown_) {
    // The index moves on before the handler runs, and the message is a copy, because ShowText in a
    // handler may replace the markers.
    const auto& m = markers[nextMarker_++];
    if (!raiseMessages) continue;
    std::string message = (m.name == "event" && !m.value.empty()) ? m.value
                          : m.value.empty()                       ? m.name
                                                                  : m.name + "=" + m.value;
    uint64_t startedAt = restarts_;
    onMessage.Invoke(message);
    if (restarts_ != startedAt) return;  // the handler showed a new text
  }
  if (typing_ && shown_ >= total_) {
    // Cleared before the event, so a handler that calls ShowText keeps its new run.
    typing_ = false;
    onTextShowed.Invoke();
  }
}

}  // namespace engine::ui
