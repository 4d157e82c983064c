#pragma once
// A set of layers as a 32-bit mask, and the table of layer names (0..31). The defaults name the
// layers the game's content uses; the game may rename any of them at boot.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine::physics {

class LayerMask {
 public:
  static constexpr int kLayerCount = 32;

  constexpr LayerMask() = default;
  constexpr LayerMask(int mask) : value(mask) {}  // NOLINT: masks convert freely, as in designer data
  constexpr operator int() const { return value; }
  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < kLayerCount && ((static_cast<uint32_t>(value) >> layer) & 1u) != 0;
  }

  // -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // Empty for an unnamed or out-of-range layer.
  static std::string_view LayerToName(int layer);
  // Mask of the named layers; unknown names are skipped.
  static int GetMask(std::initializer_list<std::string_view> names);
  // Out-of-range layers are ignored. An empty name unnames the layer.
  static void SetLayerName(int layer, std::string name);
  static void ResetNames();

  int value = 0;
};

}  // namespace engine::physics
