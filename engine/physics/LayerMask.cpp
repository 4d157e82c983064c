/*
 * Keeps the one process-wide table of layer names and translates between names, layer numbers and
 * bit masks. Lookups and renames share the same static array, so a rename shows in the next
 * lookup. A view from LayerToName points into that array and is good only until the layer is
 * renamed or the names are reset.
 */
#include "engine/physics/LayerMask.h"

#include <array>

namespace engine::physics {

namespace {

std::array<std::string, LayerMask::kLayerCount> DefaultNames() {
  std::array<std::string, LayerMask::kLayerCount> n{};
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
  n[6] = "Enemy";
  n[8] = "Obstacle";
  n[12] = "Wall";
  return n;
}

std::array<std::string, LayerMask::kLayerCount>& Names() {
  static std::array<std::string, LayerMask::kLayerCount> names = DefaultNames();
  return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < kLayerCount; ++i) {
    if (names[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return Names()[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view n : names) {
    int layer = NameToLayer(n);
    // With the default names, "Water" and "UI" give 1<<4 | 1<<5 = 48.
    if (layer >= 0) mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) return;
  Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

void LayerMask::ResetNames() {
  Names() = DefaultNames();
}

}  // namespace engine::physics
