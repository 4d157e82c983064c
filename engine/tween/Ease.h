#pragma once
// The standard easing curves. Evaluate maps normalised time t in [0, 1] to eased progress; Back
// and Elastic overshoot outside [0, 1] on purpose, every curve starts at 0 and ends at 1.

#include <cstdint>

namespace engine::tween {

enum class Ease : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// t is clamped to [0, 1]; a non-finite t reads as 0.
float Evaluate(Ease ease, float t);

}  // namespace engine::tween
