#pragma once
// Named sorting layers, drawn in list order. A layer's value is its position relative to
// "Default" (value 0), so layers before it are negative. Unknown names mean "Default".

#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

class SortingLayer {
 public:
  // Background, Default, Foreground, Effect, Mask: the game's layers, back to front.
  static const std::vector<std::string>& layers();
  // Replaces the list; it must contain "Default" (otherwise it is added first).
  static void SetLayers(std::vector<std::string> namesBackToFront);
  static int ValueOf(std::string_view name);
  // The name for a value; "Default" when none matches.
  static std::string_view NameOf(int value);
  static void Reset();
};

}  // namespace engine::render
