#pragma once
// The standard easing curves. Evaluate maps normalised time t in [0, 1] to eased progress; Back
// and Elastic overshoot outside [0, 1] on purpose, every curve starts at 0 and ends at 1.

#include <cmath>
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

// The curve inside (0, 1), t finite.
float EvaluateInside(Ease ease, float t);

namespace detail {
inline float OutQuint(float t) {
  const float u = 1.0f - t;
  return 1.0f - u * u * u * u * u;
}
}  // namespace detail

// t is clamped to [0, 1]; a non-finite t reads as 0. Always inline, so the ends, Linear (most
// steps) and OutQuint (the damage numbers' timelines, dozens a frame) cost no call, even inside
// the large tween update the compiler would otherwise leave it out of.
[[gnu::always_inline]] inline float Evaluate(Ease ease, float t) {
  if (!std::isfinite(t) || t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  if (ease == Ease::Linear) return t;
  if (ease == Ease::OutQuint) return detail::OutQuint(t);
  return EvaluateInside(ease, t);
}

}  // namespace engine::tween
