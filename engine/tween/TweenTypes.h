#pragma once
// Small value types shared by the tween headers.

#include <cstdint>

namespace engine::tween {

// How a looping tween starts its next loop: from the start again, backwards, or onward from
// where the last loop ended.
enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

enum class Axis : uint8_t { X, Y };

// Identifies one pooled tween for one lifetime. A reference whose generation no longer matches
// its slot names a tween that has ended; every operation on it is ignored.
struct TweenRef {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live tween
  constexpr bool operator==(const TweenRef&) const = default;
};

}  // namespace engine::tween
