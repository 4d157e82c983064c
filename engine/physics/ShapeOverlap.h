#pragma once
// Whether two Box2D shapes overlap, with Box2D's own rule (b2TestOverlap: the shapes' skins
// count, and a gap under ten float epsilons is a touch). Circles and boxes that are not turned,
// the shapes nearly every trigger has, are decided in closed form; anything else goes to
// Box2D's distance test.

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>

namespace engine::physics {

class ShapeOverlap {
 public:
  // What the closed form needs of a shape, in its body's coordinates. Worked out once per
  // fixture (a shape's geometry never changes after its fixture is made), so the overlap pass
  // does not re-inspect polygons every step.
  struct Form {
    enum Kind : uint8_t { kOther, kCircle, kBox };
    Kind kind = kOther;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;  // a box's core, or the circle's centre twice
    float radius = 0;                              // skin: a circle's radius, a polygon's rounding
  };

  static Form Describe(const b2Shape& s);
  static bool Test(const b2Shape& a, const b2Transform& xfA, const b2Shape& b, const b2Transform& xfB);
  // The same answer for shapes already described (fa of a, fb of b). Inline: the overlap pass
  // calls it for every candidate.
  static bool Test(const b2Shape& a, const Form& fa, const b2Transform& xfA, const b2Shape& b, const Form& fb,
                   const b2Transform& xfB) {
    Form sa, sb;
    if (!Place(fa, xfA, &sa) || !Place(fb, xfB, &sb)) return b2TestOverlap(&a, 0, &b, 0, xfA, xfB);
    // Distance between the cores (points or boxes), against the skins plus Box2D's touch margin.
    const float dx = Gap(sa.minX, sa.maxX, sb.minX, sb.maxX);
    const float dy = Gap(sa.minY, sa.maxY, sb.minY, sb.maxY);
    const float reach = sa.radius + sb.radius + 10.0f * b2_epsilon;
    return dx * dx + dy * dy < reach * reach;
  }

 private:
  // A form placed in world space; false when the closed form does not apply there (a turned box).
  static bool Place(const Form& f, const b2Transform& xf, Form* out) {
    if (f.kind == Form::kCircle) {
      b2Vec2 p = b2Mul(xf, b2Vec2(f.minX, f.minY));
      *out = {f.kind, p.x, p.y, p.x, p.y, f.radius};
      return true;
    }
    if (f.kind != Form::kBox || xf.q.s != 0.0f || xf.q.c != 1.0f) return false;
    *out = {f.kind, f.minX + xf.p.x, f.minY + xf.p.y, f.maxX + xf.p.x, f.maxY + xf.p.y, f.radius};
    return true;
  }
  // Gap along one axis between the intervals [aMin, aMax] and [bMin, bMax] (0 where they meet).
  static float Gap(float aMin, float aMax, float bMin, float bMax) {
    return std::max({0.0f, bMin - aMax, aMin - bMax});
  }
};

}  // namespace engine::physics
