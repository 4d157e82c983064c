/*
 * Random's static functions all draw from one shared generator, so the order of calls decides
 * which number each caller gets.
 */
#include "engine/runtime/Random.h"

namespace engine::runtime {

void Rng::Seed(uint64_t seed) {
  // PCG32 initialisation.
  state_ = 0;
  // The low bit is forced on because PCG needs an odd increment for its full period.
  inc_ = (seed << 1u) | 1u;
  Next();
  state_ += 0x853c49e6748fea9bULL ^ seed;
  Next();
}

namespace {
Rng& Shared() {
  static Rng rng(0x5eed);
  return rng;
}
}  // namespace

void Random::InitState(uint64_t seed) {
  Shared().Seed(seed);
}
uint32_t Random::NextUInt() {
  return Shared().Next();
}
float Random::value() {
  return Shared().Value();
}

float Random::Range(float min, float max) {
  return min + (max - min) * value();
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  return min + static_cast<int>(NextUInt() % span);
}

Vec2 Random::insideUnitCircle() {
  for (;;) {
    Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    // Rejecting the square's corners keeps the spread even, at a varying number of draws.
    if (p.SqrLength() <= 1.0f) return p;
  }
}

}  // namespace engine::runtime
