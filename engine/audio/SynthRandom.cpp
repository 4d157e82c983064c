/*
 * Produces repeatable random numbers from a 64-bit state that each draw advances, plus stateless
 * hashing to derive seeds from text and integers.
 */
#include "engine/audio/SynthRandom.h"

namespace engine::audio {

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;
}  // namespace

SynthRandom::SynthRandom(uint64_t seed) {
  state_ = 0;
  NextU32();
  state_ += seed;
  NextU32();
}

uint32_t SynthRandom::NextU32() {
  uint64_t old = state_;
  state_ = old * kMultiplier + kIncrement;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  // The mask avoids an undefined shift by 32 when rot is 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float SynthRandom::NextFloat() {
  // Keeps 24 bits, which a float holds exactly, so the largest result is 16777215 / 16777216,
  // below 1.
  return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f);
}

float SynthRandom::NextSigned() {
  return NextFloat() * 2.0f - 1.0f;
}

uint32_t SynthRandom::Hash(std::string_view text) {
  uint32_t h = 2166136261u;
  for (char c : text) {
    // The cast gives the same hash whether char is signed or not.
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return h;
}

uint32_t SynthRandom::Combine(uint32_t a, uint32_t b) {
  // Not symmetric, so argument order matters.
  uint32_t h = a ^ (b + 0x9e3779b9u + (a << 6) + (a >> 2));
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

}  // namespace engine::audio
