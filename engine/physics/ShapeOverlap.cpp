#include "engine/physics/ShapeOverlap.h"

#include <algorithm>

namespace engine::physics {

namespace {

// A circle, or a box whose sides run along the world's axes, in world space; radius is the
// shape's skin (a circle's radius, a polygon's rounding).
struct Simple {
  bool box = false;
  float minX = 0, minY = 0, maxX = 0, maxY = 0;  // a box's core, or the circle's centre twice
  float radius = 0;
};

bool ToSimple(const b2Shape& s, const b2Transform& xf, Simple* out) {
  if (s.GetType() == b2Shape::e_circle) {
    const auto& c = static_cast<const b2CircleShape&>(s);
    b2Vec2 p = b2Mul(xf, c.m_p);
    *out = {false, p.x, p.y, p.x, p.y, c.m_radius};
    return true;
  }
  if (s.GetType() != b2Shape::e_polygon || xf.q.s != 0.0f || xf.q.c != 1.0f) return false;
  const auto& poly = static_cast<const b2PolygonShape&>(s);
  if (poly.m_count != 4) return false;
  float minX = poly.m_vertices[0].x, maxX = minX, minY = poly.m_vertices[0].y, maxY = minY;
  for (int i = 1; i < 4; ++i) {
    minX = std::min(minX, poly.m_vertices[i].x);
    maxX = std::max(maxX, poly.m_vertices[i].x);
    minY = std::min(minY, poly.m_vertices[i].y);
    maxY = std::max(maxY, poly.m_vertices[i].y);
  }
  if (!(minX < maxX && minY < maxY)) return false;
  // A box has one vertex at each corner of its bounds.
  bool corner[4] = {};
  for (int i = 0; i < 4; ++i) {
    const b2Vec2& v = poly.m_vertices[i];
    bool left = v.x == minX, bottom = v.y == minY;
    if ((!left && v.x != maxX) || (!bottom && v.y != maxY)) return false;
    corner[(left ? 0 : 1) + (bottom ? 0 : 2)] = true;
  }
  if (!(corner[0] && corner[1] && corner[2] && corner[3])) return false;
  *out = {true, minX + xf.p.x, minY + xf.p.y, maxX + xf.p.x, maxY + xf.p.y, poly.m_radius};
  return true;
}

// Gap along one axis between the intervals [aMin, aMax] and [bMin, bMax] (0 where they meet).
float Gap(float aMin, float aMax, float bMin, float bMax) {
  return std::max({0.0f, bMin - aMax, aMin - bMax});
}

}  // namespace

bool ShapeOverlap::Test(const b2Shape& a, const b2Transform& xfA, const b2Shape& b, const b2Transform& xfB) {
  Simple sa, sb;
  if (!ToSimple(a, xfA, &sa) || !ToSimple(b, xfB, &sb)) return b2TestOverlap(&a, 0, &b, 0, xfA, xfB);
  // Distance between the cores (points or boxes), against the skins plus Box2D's touch margin.
  const float dx = Gap(sa.minX, sa.maxX, sb.minX, sb.maxX);
  const float dy = Gap(sa.minY, sa.maxY, sb.minY, sb.maxY);
  const float reach = sa.radius + sb.radius + 10.0f * b2_epsilon;
  return dx * dx + dy * dy < reach * reach;
}

}  // namespace engine::physics
