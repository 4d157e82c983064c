#pragma once
// The run's random source. Seedable so a headless run with a seed replays exactly. Float ranges
// include both ends; integer ranges exclude the maximum.

#include <cstdint>

#include "engine/runtime/Math.h"

namespace engine::runtime {

class Random {
 public:
  static void InitState(uint64_t seed);
  static float value();                      // [0, 1]
  static float Range(float min, float max);  // [min, max]
  static int Range(int min, int max);        // [min, max), min when max <= min
  static Vec2 insideUnitCircle();
  static uint32_t NextUInt();
};

// An independent generator for code that must not disturb the shared sequence.
class Rng {
 public:
  explicit Rng(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  // PCG32, inline: particle spawns draw seven numbers each.
  uint32_t Next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
  }
  float Value() { return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1); }

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

}  // namespace engine::runtime
