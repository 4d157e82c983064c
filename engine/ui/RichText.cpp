/*
 * Turns UTF-8 markup into one styled item per visible character. Parse walks the text once: at an
 * opening bracket it tries the enclosed body as a tag, and otherwise decodes one code point and
 * emits it. Tags change local state (a colour stack, bold and italic depths) that is copied into
 * the items emitted after them, so an item needs no link back to its tag. Icon names and markers
 * go to side lists in the same result.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace engine::ui {

using runtime::Color;

namespace {

// Returns -1 for a character that is not a hex digit; ParseColor then rejects the whole string.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Strips one matching pair of quotes after trimming; spaces inside the quotes are kept. A lone or
// mismatched quote stays part of the value.
std::string_view Unquote(std::string_view s) {
  s = Trim(s);
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
    s = s.substr(1, s.size() - 2);
  }
  return s;
}

// Lowercases s alone, so the prefix must be given in lower case; one with capitals cannot match.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && StartsWithNoCase(a, b);
}

}  // namespace

bool RichText::ParseColor(std::string_view text, Color* out) {
  text = Unquote(text);
  if (!text.empty() && text[0] == '#') {
    std::string_view h = text.substr(1);
    // Digits past the eighth are not stored; strings that long end in the default case below and
    // fail.
    std::array<int, 8> d{};
    for (std::size_t i = 0; i < h.size() && i < d.size(); ++i) {
      d[i] = HexDigit(h[i]);
      if (d[i] < 0) return false;
    }
    auto byte = [&](int hi, int lo) { return (d[hi] * 16 + d[lo]) / 255.0f; };
    // A single digit stands for a doubled pair: 8 becomes 8 * 17 = 136, the same as hex 88.
    auto nib = [&](int i) { return (d[i] * 17) / 255.0f; };
    switch (h.size()) {
      case 3:
        *out = {nib(0), nib(1), nib(2), 1};
        return true;
      case 4:
        *out = {nib(0), nib(1), nib(2), nib(3)};
        return true;
      case 6:
        *out = {byte(0, 1), byte(2, 3), byte(4, 5), 1};
        return true;
      case 8:
        *out = {byte(0, 1), byte(2, 3), byte(4, 5), byte(6, 7)};
        return true;
      default:
        return false;
    }
  }
  struct Named {
    std::string_view name;
    Color color;
  };
  static constexpr Named kNames[] = {
      {"red", {1, 0, 0, 1}},           {"green", {0, 1, 0, 1}},         {"blue", {0, 0, 1, 1}},
      {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},         {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.5f, 0, 1}},     {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"purple", {0.63f, 0.13f, 0.94f, 1}},
  };
  for (const Named& n : kNames) {
    if (EqualsNoCase(text, n.name)) {
      *out = n.color;
      return true;
    }
  }
  return false;
}

uint32_t RichText::DecodeUtf8(std::string_view s, std::size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  int len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
  // A stray continuation byte, or a sequence cut off by the end of s, costs one byte so that
  // decoding resumes at the next.
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
  for (int k = 1; k < len; ++k) {
    auto c = static_cast<unsigned char>(s[i + k]);
    // A broken sequence consumes its lead byte alone, so the bytes after it get their own chance:
    // E2 41 gives U+FFFD and then 'A'.
    if ((c & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += len;
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  // The whole sequence is already consumed here, so the overlong pair C0 80 yields one U+FFFD, not
  // two.
  if (cp < kMin[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0xFFFD;
  return cp;
}

void RichText::AppendUtf8(uint32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string RichText::Parsed::PlainText() const {
  std::string s;
  for (const Item& it : items) AppendUtf8(it.sprite >= 0 ? 0xFFFC : it.codepoint, s);
  return s;
}

RichText::Parsed RichText::Parse(std::string_view text, bool richText, Color baseColor) {
  Parsed p;
  Parse(text, richText, baseColor, p);
  return p;
}

// Clears the lists instead of replacing them, so a caller that passes the same Parsed again reuses
// their storage.
void RichText::Parse(std::string_view text, bool richText, Color baseColor, Parsed& out) {
  out.items.clear();
  out.sprites.clear();
  out.markers.clear();
  // The base colour sits at the bottom of the stack and is not popped, which keeps colors.back()
  // valid in emit.
  std::vector<Color> colors{baseColor};
  int bold = 0, italic = 0;

  auto emit = [&](uint32_t cp, int sprite) {
    Item it;
    it.codepoint = cp;
    it.sprite = sprite;
    it.color = colors.back();
    it.colored = colors.size() > 1;
    it.bold = bold > 0;
    it.italic = italic > 0;
    out.items.push_back(it);
  };

  // Applies the tag body (between < and >); false when it is not a tag this markup knows.
  auto applyTag = [&](std::string_view body) -> bool {
    if (body.empty()) return false;
    if (body[0] == '?') {
      std::string_view rest = Trim(body.substr(1));
      if (rest.empty()) return false;
      Marker m;
      // A marker adds no item; it records how many came before it, so after two shown characters
      // its position is 2.
      m.position = out.visibleCount();
      std::size_t eq = rest.find('=');
      if (eq == std::string_view::npos) {
        m.name = std::string(rest);
      } else {
        m.name = std::string(Trim(rest.substr(0, eq)));
        m.value = std::string(Unquote(rest.substr(eq + 1)));
      }
      out.markers.push_back(std::move(m));
      return true;
    }
    if (EqualsNoCase(body, "/color")) {
      // A surplus closing tag changes nothing but still counts as a tag, so it is not shown.
      if (colors.size() > 1) colors.pop_back();
      return true;
    }
    int* style = nullptr;
    bool closing = body[0] == '/';
    std::string_view styleName = closing ? body.substr(1) : body;
    if (EqualsNoCase(styleName, "b")) style = &bold;
    if (EqualsNoCase(styleName, "i")) style = &italic;
    // Counting depth keeps text bold after the inner of two nested bold tags closes; surplus
    // closing tags stop at 0.
    if (style) {
      *style = closing ? std::max(0, *style - 1) : *style + 1;
      return true;
    }
    if (StartsWithNoCase(body, "color=")) {
      Color c;
      // An unreadable colour rejects the tag before the stack is touched, and the tag is then
      // shown as text.
      if (!ParseColor(body.substr(6), &c)) return false;
      colors.push_back(c);
      return true;
    }
    std::string_view name;
    if (StartsWithNoCase(body, "sprite=")) {
      name = Unquote(body.substr(7));
    } else if (StartsWithNoCase(body, "sprite ")) {
      std::string_view attrs = Trim(body.substr(7));
      if (!StartsWithNoCase(attrs, "name=")) return false;
      name = Unquote(attrs.substr(5));
    } else {
      return false;
    }
    if (name.empty()) return false;
    // The name goes in before emit because the item stores the index of the last entry. Repeated
    // names get separate entries.
    out.sprites.emplace_back(name);
    emit(0, static_cast<int>(out.sprites.size()) - 1);
    return true;
  };

  for (std::size_t i = 0; i < text.size();) {
    if (richText && text[i] == '<') {
      std::size_t close = text.find('>', i + 1);
      std::size_t nextOpen = text.find('<', i + 1);
      // A tag must close before another bracket opens, so a stray "less than" sign earlier in the
      // line does not swallow a real tag after it.
      if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen) &&
          applyTag(text.substr(i + 1, close - i - 1))) {
        i = close + 1;
        continue;
      }
    }
    // A rejected tag also lands here: its bracket is emitted alone and the rest is scanned as
    // ordinary text. DecodeUtf8 advances i by at least one, so the loop ends.
    emit(DecodeUtf8(text, i), -1);
  }
}

}  // namespace engine::ui
