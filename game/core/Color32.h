#pragma once
// An 8-bit RGBA colour as the designers write it in the tables: {"r":255,"g":200,"b":0,"a":255}.

#include <cstdint>

#include "engine/runtime/Math.h"

namespace game {

struct Color32 {
  int32_t r = 255;
  int32_t g = 255;
  int32_t b = 255;
  int32_t a = 255;

  engine::runtime::Color ToColor() const {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
  }

  bool operator==(const Color32&) const = default;

  template <class V>
  void Visit(V& v) {
    v("r", r);
    v("g", g);
    v("b", b);
    v("a", a);
  }
};

}  // namespace game
