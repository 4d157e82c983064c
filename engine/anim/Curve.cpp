#include "engine/anim/Curve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <tuple>

namespace engine::anim {

namespace {
// One coordinate of a cubic bezier from 0 to 1 with inner control values p1, p2.
float Cubic(float p1, float p2, float s) {
  float u = 1 - s;
  return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}
float CubicSlope(float p1, float p2, float s) {
  float u = 1 - s;
  return 3 * u * u * p1 + 6 * u * s * (p2 - p1) + 3 * s * s * (1 - p2);
}
}  // namespace

Curve Curve::Stepped() {
  Curve c;
  c.type_ = Type::Stepped;
  return c;
}

Curve Curve::Bezier(float cx1, float cy1, float cx2, float cy2) {
  Curve c;
  c.type_ = Type::Bezier;
  c.cx1_ = std::clamp(cx1, 0.0f, 1.0f);
  c.cy1_ = cy1;
  c.cx2_ = std::clamp(cx2, 0.0f, 1.0f);
  c.cy2_ = cy2;
  return c;
}

float Curve::Apply(float t) const {
  switch (type_) {
    case Type::Linear:
      return t;
    case Type::Stepped:
      return t >= 1.0f ? 1.0f : 0.0f;
    case Type::Bezier:
      break;
  }
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // Solve x(s) = t for the curve parameter s: Newton steps, falling back to bisection where the
  // slope is flat. x(s) is monotonic because both control x values lie in 0..1.
  float s = t;
  for (int i = 0; i < 6; ++i) {
    float err = Cubic(cx1_, cx2_, s) - t;
    if (std::fabs(err) < 1e-6f) return Cubic(cy1_, cy2_, s);
    float slope = CubicSlope(cx1_, cx2_, s);
    if (std::fabs(slope) < 1e-6f) break;
    s -= err / slope;
    if (s < 0 || s > 1) break;
  }
  float lo = 0, hi = 1;
  s = t;
  for (int i = 0; i < 30; ++i) {
    float x = Cubic(cx1_, cx2_, s);
    if (std::fabs(x - t) < 1e-6f) break;
    if (x < t) {
      lo = s;
    } else {
      hi = s;
    }
    s = (lo + hi) * 0.5f;
  }
  return Cubic(cy1_, cy2_, s);
}

const float* Curve::Table() const {
  using Points = std::tuple<float, float, float, float>;
  static std::map<Points, const float*> index;
  static std::deque<std::array<float, kTableSteps + 1>> tables;
  Points key{cx1_, cy1_, cx2_, cy2_};
  if (auto it = index.find(key); it != index.end()) return it->second;
  auto& t = tables.emplace_back();
  for (int i = 0; i <= kTableSteps; ++i) t[i] = Apply(static_cast<float>(i) / kTableSteps);
  index.emplace(key, t.data());
  return t.data();
}

}  // namespace engine::anim
