/*
 * Types out a line character by character and raises named events at set places in it. ShowText
 * has Parse split the markup into plain text and markers, then resets the progress; Update turns
 * elapsed time into a character count. Every change of the visible text goes through Reveal, which
 * also raises the markers and ends the typing. Positions count UTF-8 characters, not bytes.
 */
#include "game/ui/SpeechBubble.h"

#include <algorithm>
#include <cmath>

#include "engine/render/TextMesh.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"

namespace game {

namespace {

// Bytes of the UTF-8 sequence that starts with `lead` (1 for stray continuation bytes).
int SequenceLength(unsigned char lead) {
  // Bytes from 0xF8 up count as 1, so every scan moves on by at least one byte.
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Byte length of the first `chars` characters of `s`.
std::size_t PrefixBytes(const std::string& s, int chars) {
  std::size_t at = 0;
  for (int i = 0; i < chars && at < s.size(); ++i) {
    at += static_cast<std::size_t>(SequenceLength(static_cast<unsigned char>(s[at])));
  }
  // A sequence cut off at the end of the string can carry the position past it, hence the limit.
  return std::min(at, s.size());
}

int CountCharacters(const std::string& s) {
  int n = 0;
  for (std::size_t at = 0; at < s.size(); ++n) {
    at += static_cast<std::size_t>(SequenceLength(static_cast<unsigned char>(s[at])));
  }
  return n;
}

}  // namespace

std::string SpeechBubble::Parse(std::string_view markup, std::vector<Marker>* markers) {
  std::string plain;
  plain.reserve(markup.size());
  int chars = 0;
  std::size_t i = 0;
  while (i < markup.size()) {
    // "Hi <?bg>there" gives "Hi there" and a marker "bg" at 3. A tag with no closing '>' stays in
    // the text as written, and an empty "<?>" is dropped without a marker.
    if (markup.compare(i, 2, "<?") == 0) {
      std::size_t close = markup.find('>', i + 2);
      if (close != std::string_view::npos) {
        std::string_view body = markup.substr(i + 2, close - i - 2);
        if (body.rfind("event=", 0) == 0) body.remove_prefix(6);
        if (markers && !body.empty()) markers->push_back({chars, std::string(body)});
        i = close + 1;
        continue;
      }
    }
    const int len = SequenceLength(static_cast<unsigned char>(markup[i]));
    plain.append(markup.substr(i, static_cast<std::size_t>(len)));
    i += static_cast<std::size_t>(len);
    ++chars;
  }
  return plain;
}

void SpeechBubble::Awake() {
  if (!text) text = GetComponent<engine::render::TextMesh>();
}

void SpeechBubble::OnEnable() {
  if (!message.empty()) ShowText(message);
}

void SpeechBubble::ShowText(std::string_view markup) {
  markers_.clear();
  plain_ = Parse(markup, &markers_);
  total_ = CountCharacters(plain_);
  nextMarker_ = 0;
  elapsed_ = 0;
  // -1 differs from any count, so Reveal(0) rewrites the text and clears the previous line.
  // Markers at position 0 are raised within this call, and an empty line finishes at once.
  shown_ = -1;
  typing_ = true;
  Reveal(0);
}

void SpeechBubble::SkipTypewriter() {
  if (!typing_) return;
  Reveal(total_);
}

void SpeechBubble::Update() {
  if (!typing_) return;
  elapsed_ += engine::runtime::Time::deltaTime();
  const double rate =
      std::isfinite(charactersPerSecond) && charactersPerSecond > 0 ? charactersPerSecond : 1e9;
  // Taking the minimum before the cast keeps a huge product out of int. At 28 characters per
  // second, 0.5 s shows 14.
  Reveal(static_cast<int>(std::min<double>(elapsed_ * rate, total_)));
}

void SpeechBubble::Reveal(int count) {
  count = std::clamp(count, 0, total_);
  if (count != shown_) {
    shown_ = count;
    if (text) text->SetText(std::string_view(plain_).substr(0, PrefixBytes(plain_, count)));
  }
  // A marker fires when the reveal reaches the character it stands before.
  while (nextMarker_ < markers_.size() && markers_[nextMarker_].at <= count) {
    // Markers are stored in text order, so one index is enough, and a long frame raises all those
    // it passed in sequence.
    onMessage.Invoke(markers_[nextMarker_++].name);
  }
  // This comes after the loop, so a marker at the very end of the line has been raised before
  // typing stops.
  if (count >= total_) typing_ = false;
}

}  // namespace game
