#pragma once
// Rich-text markup as the interface writes it:
//   <color=#f00> <color=#ff0000> <color=#ff000080> <color=red> ... </color>   nested colours
//   <b> </b> <i> </i>                                                         bold, italic
//   <sprite=coin> <sprite="0"> <sprite name="gem">                            inline icon, one character
//   <?event=name> <?name>                                                     markers for the typewriter, not
//   shown
// Anything else that looks like a tag is shown as written. Text is UTF-8; invalid bytes show as
// U+FFFD. Every shown code point and every icon counts as one visible character.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Math.h"

namespace engine::ui {

class RichText {
 public:
  struct Item {
    uint32_t codepoint = 0;  // 0 for an icon
    int sprite = -1;         // index into Parsed::sprites for an icon
    runtime::Color color;
    bool colored = false;  // inside a <color> tag (else color is the base colour)
    bool bold = false;
    bool italic = false;
  };
  struct Marker {
    int position = 0;  // visible characters before it
    std::string name;  // "event" for <?event=x>, the tag for <?x>
    std::string value;
  };
  struct Parsed {
    std::vector<Item> items;  // one per visible character
    std::vector<std::string> sprites;
    std::vector<Marker> markers;
    int visibleCount() const { return static_cast<int>(items.size()); }
    std::string PlainText() const;  // shown characters, icons as U+FFFC
  };

  // With richText false every character is shown as written.
  static void Parse(std::string_view text, bool richText, runtime::Color baseColor, Parsed& out);
  static Parsed Parse(std::string_view text, bool richText = true, runtime::Color baseColor = {});

  // #rgb, #rgba, #rrggbb, #rrggbbaa or a colour name; false when it is none of these.
  static bool ParseColor(std::string_view text, runtime::Color* out);
  // Next code point from s at i (advancing i); U+FFFD for invalid bytes.
  static uint32_t DecodeUtf8(std::string_view s, std::size_t& i);
  static void AppendUtf8(uint32_t codepoint, std::string& out);
};

}  // namespace engine::ui
