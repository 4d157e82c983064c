#pragma once
// Interpolation between two keys of a timeline. Bezier handles live in the unit square of the
// segment (time and value both normalised to 0..1), so one curve serves keys of any spacing.

namespace engine::anim {

class Curve {
 public:
  enum class Type { Linear, Stepped, Bezier };

  static Curve Linear() { return {}; }
  static Curve Stepped();
  // Control points (cx1, cy1), (cx2, cy2); the x values are clamped to 0..1 so the curve stays a
  // function of time.
  static Curve Bezier(float cx1, float cy1, float cx2, float cy2);

  Type type() const { return type_; }
  // Maps the segment's time fraction t (0..1) to its value fraction, solving the cubic.
  float Apply(float t) const;

  // Apply sampled at kTableSteps + 1 evenly spaced times, shared by every segment with the same
  // control points and kept for the run. Reading it with linear interpolation stays within 1e-3
  // of Apply for the usual ease curves.
  static constexpr int kTableSteps = 64;
  const float* Table() const;

 private:
  Type type_ = Type::Linear;
  float cx1_ = 0, cy1_ = 0, cx2_ = 1, cy2_ = 1;
};

}  // namespace engine::anim
