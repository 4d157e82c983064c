#pragma once
// Icons that rich text shows inline with <sprite=name>. The coin and the gem are registered by
// number and by name ("0" and "coin", "1" and "gem") so both spellings of the tables work.
// An icon is as tall as the font size and as wide as its aspect ratio makes it.

#include <string>
#include <string_view>

#include "engine/render/TextureRegion.h"

namespace engine::ui {

class InlineSprites {
 public:
  struct Icon {
    render::TextureRegion region;  // may be invalid (measured, not drawn)
    float aspect = 1;              // width / height
  };

  // aspect 0 takes it from the region's pixel size.
  static void Register(std::string name, const render::TextureRegion& region, float aspect = 0);
  static const Icon* Find(std::string_view name);
  static void Clear();
};

}  // namespace engine::ui
