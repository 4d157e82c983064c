/*
 * Sorts a Box2D shape into the few forms that the inline overlap test can settle by arithmetic.
 * Whatever matches neither form keeps the default kOther, which makes Test hand the pair to
 * b2TestOverlap, so giving up early costs time but not correctness.
 */
#include "engine/physics/ShapeOverlap.h"

namespace engine::physics {

ShapeOverlap::Form ShapeOverlap::Describe(const b2Shape& s) {
  Form out;
  if (s.GetType() == b2Shape::e_circle) {
    const auto& c = static_cast<const b2CircleShape&>(s);
    out = {Form::kCircle, c.m_p.x, c.m_p.y, c.m_p.x, c.m_p.y, c.m_radius};
    return out;
  }
  if (s.GetType() != b2Shape::e_polygon) return out;
  const auto& poly = static_cast<const b2PolygonShape&>(s);
  if (poly.m_count != 4) return out;
  float minX = poly.m_vertices[0].x, maxX = minX, minY = poly.m_vertices[0].y, maxY = minY;
  for (int i = 1; i < 4; ++i) {
    minX = std::min(minX, poly.m_vertices[i].x);
    maxX = std::max(maxX, poly.m_vertices[i].x);
    minY = std::min(minY, poly.m_vertices[i].y);
    maxY = std::max(maxY, poly.m_vertices[i].y);
  }
  // Written as a negated "less than" so that NaN bounds are turned away along with flat ones.
  if (!(minX < maxX && minY < maxY)) return out;
  // A box has one vertex at each corner of its bounds.
  bool corner[4] = {};
  for (int i = 0; i < 4; ++i) {
    const b2Vec2& v = poly.m_vertices[i];
    bool left = v.x == minX, bottom = v.y == minY;
    if ((!left && v.x != maxX) || (!bottom && v.y != maxY)) return out;
    // Bit 0 means right and bit 1 means top, so the top left vertex sets corner[2]. A repeated
    // corner leaves another flag false.
    corner[(left ? 0 : 1) + (bottom ? 0 : 2)] = true;
  }
  if (!(corner[0] && corner[1] && corner[2] && corner[3])) return out;
  out = {Form::kBox, minX, minY, maxX, maxY, poly.m_radius};
  return out;
}

bool ShapeOverlap::Test(const b2Shape& a, const b2Transform& xfA, const b2Shape& b, const b2Transform& xfB) {
  return Test(a, Describe(a), xfA, b, Describe(b), xfB);
}

}  // namespace engine::physics
