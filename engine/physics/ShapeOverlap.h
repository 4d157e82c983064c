#pragma once
// Whether two Box2D shapes overlap, with Box2D's own rule (b2TestOverlap: the shapes' skins
// count, and a gap under ten float epsilons is a touch). Circles and boxes that are not turned,
// the shapes nearly every trigger has, are decided in closed form; anything else goes to
// Box2D's distance test.

#include <box2d/box2d.h>

namespace engine::physics {

class ShapeOverlap {
 public:
  static bool Test(const b2Shape& a, const b2Transform& xfA, const b2Shape& b, const b2Transform& xfB);
};

}  // namespace engine::physics
