#pragma once
// The text of a speech bubble over a character's head (the hero's, a boss's). When its object
// is switched on it types `message` into its TextMesh at charactersPerSecond, in scaled time so
// a paused game holds the line; marker tags (<?bg>, <?event=bg1>) are not shown and raise
// onMessage as the reveal passes them, which the speaker turns into voice clips.

#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"

namespace engine::render {
class TextMesh;
}

namespace game {

class SpeechBubble : public engine::runtime::Component {
 public:
  std::string message;
  float charactersPerSecond = 28;
  engine::render::TextMesh* text = nullptr;  // the object's own TextMesh when left empty

  engine::runtime::Event<const std::string&> onMessage;

  template <class V>
  void Visit(V& v) {
    v("message", message);
    v("charactersPerSecond", charactersPerSecond);
    v("text", text);
  }

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  // Starts typing `markup` from its first character.
  void ShowText(std::string_view markup);
  // Shows the whole line at once (raising the messages not reached yet).
  void SkipTypewriter();
  bool isTyping() const { return typing_; }
  // The plain line (markers removed) and how much of it shows.
  const std::string& plainText() const { return plain_; }
  int visibleCharacters() const { return shown_; }

  // Splits markup into its plain text and the markers with the plain length each stands at.
  struct Marker {
    int at = 0;
    std::string name;
  };
  static std::string Parse(std::string_view markup, std::vector<Marker>* markers);

 private:
  void Reveal(int count);

  std::string plain_;
  std::vector<Marker> markers_;
  std::size_t nextMarker_ = 0;
  int shown_ = 0;
  int total_ = 0;
  double elapsed_ = 0;
  bool typing_ = false;
};

}  // namespace game
