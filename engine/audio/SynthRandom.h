#pragma once
// The synthesiser's own PRNG (PCG32). Every noise source is seeded from the clip name and the
// voice, so a clip comes out bit-identical on every run and in any generation order.

#include <cstdint>
#include <string_view>

namespace engine::audio {

class SynthRandom {
 public:
  explicit SynthRandom(uint64_t seed = 1);

  uint32_t NextU32();
  float NextFloat();   // [0, 1)
  float NextSigned();  // [-1, 1)

  // Stable 32-bit hash (FNV-1a) for turning names into seeds.
  static uint32_t Hash(std::string_view text);
  // Mixes two seeds into one well-spread seed.
  static uint32_t Combine(uint32_t a, uint32_t b);

 private:
  uint64_t state_ = 0;
};

}  // namespace engine::audio
