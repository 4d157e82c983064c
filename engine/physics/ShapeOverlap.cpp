#include "engine/physics/ShapeOverlap.h"

#include <algorithm>

namespace engine::physics {

namespace {

// A form placed in world space; false when the closed form does not apply there (a turned box).
bool Place(const ShapeOverlap::Form& f, const b2Transform& xf, ShapeOverlap::Form* out) {
  if (f.kind == ShapeOverlap::Form::kCircle) {
    b2Vec2 p = b2Mul(xf, b2Vec2(f.minX, f.minY));
    *out = {f.kind, p.x, p.y, p.x, p.y, f.radius};
    return true;
  }
  if (f.kind != ShapeOverlap::Form::kBox || xf.q.s != 0.0f || xf.q.c != 1.0f) return false;
  *out = {f.kind, f.minX + xf.p.x, f.minY + xf.p.y, f.maxX + xf.p.x, f.maxY + xf.p.y, f.radius};
  return true;
}

// Gap along one axis between the intervals [aMin, aMax] and [bMin, bMax] (0 where they meet).
float Gap(float aMin, float aMax, float bMin, float bMax) {
  return std::max({0.0f, bMin - aMax, aMin - bMax});
}

}  // namespace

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
  if (!(minX < maxX && minY < maxY)) return out;
  // A box has one vertex at each corner of its bounds.
  bool corner[4] = {};
  for (int i = 0; i < 4; ++i) {
    const b2Vec2& v = poly.m_vertices[i];
    bool left = v.x == minX, bottom = v.y == minY;
    if ((!left && v.x != maxX) || (!bottom && v.y != maxY)) return out;
    corner[(left ? 0 : 1) + (bottom ? 0 : 2)] = true;
  }
  if (!(corner[0] && corner[1] && corner[2] && corner[3])) return out;
  out = {Form::kBox, minX, minY, maxX, maxY, poly.m_radius};
  return out;
}

bool ShapeOverlap::Test(const b2Shape& a, const b2Transform& xfA, const b2Shape& b, const b2Transform& xfB) {
  return Test(a, Describe(a), xfA, b, Describe(b), xfB);
}

bool ShapeOverlap::Test(const b2Shape& a, const Form& fa, const b2Transform& xfA, const b2Shape& b,
                        const Form& fb, const b2Transform& xfB) {
  Form sa, sb;
  if (!Place(fa, xfA, &sa) || !Place(fb, xfB, &sb)) return b2TestOverlap(&a, 0, &b, 0, xfA, xfB);
  // Distance between the cores (points or boxes), against the skins plus Box2D's touch margin.
  const float dx = Gap(sa.minX, sa.maxX, sb.minX, sb.maxX);
  const float dy = Gap(sa.minY, sa.maxY, sb.minY, sb.maxY);
  const float reach = sa.radius + sb.radius + 10.0f * b2_epsilon;
  return dx * dx + dy * dy < reach * reach;
}

}  // namespace engine::physics
