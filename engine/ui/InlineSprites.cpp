/*
 * Keeps one shared map from icon names to a texture region and a width-to-height ratio, which
 * Register fills or overwrites and Find reads.
 */
#include "engine/ui/InlineSprites.h"

#include <cmath>
#include <map>

namespace engine::ui {

namespace {
std::map<std::string, InlineSprites::Icon, std::less<>>& Icons() {
  static std::map<std::string, InlineSprites::Icon, std::less<>> icons;
  return icons;
}
}  // namespace

void InlineSprites::Register(std::string name, const render::TextureRegion& region, float aspect) {
  Icon icon;
  icon.region = region;
  // Zero, negative and non-finite ratios fall back to the region's pixels: 64 by 32 gives 2, no
  // height gives 1.
  if (!(std::isfinite(aspect) && aspect > 0)) {
    aspect = region.height > 0 ? static_cast<float>(region.width) / static_cast<float>(region.height) : 1.0f;
  }
  icon.aspect = aspect;
  Icons()[std::move(name)] = icon;
}

const InlineSprites::Icon* InlineSprites::Find(std::string_view name) {
  auto it = Icons().find(name);
  return it == Icons().end() ? nullptr : &it->second;
}

void InlineSprites::Clear() {
  Icons().clear();
}

}  // namespace engine::ui
