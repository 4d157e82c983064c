#pragma once
// Whether two Box2D shapes overlap, with Box2D's own rule (b2TestOverlap: the shapes' skins
// count, and a gap under ten float epsilons is a touch). Circles and boxes that are not turned,
// the shapes nearly every trigger has, are decided in closed form; anything else goes to
// Box2D's distance test.

#include <box2d/box2d.h>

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
  // The same answer for shapes already described (fa of a, fb of b).
  static bool Test(const b2Shape& a, const Form& fa, const b2Transform& xfA, const b2Shape& b, const Form& fb,
                   const b2Transform& xfB);
};

}  // namespace engine::physics
