/*
 * Turns a point outline into convex Box2D pieces. SetPoints stores a checked outline and reports
 * the change; BuildShapes moves the points into body space, drops those that add nothing and makes
 * the order counter-clockwise, which the convexity and ear tests rely on. A convex outline goes to
 * the sink whole or as a fan, a concave one as triangles from Triangulate. The stored points stay
 * as given, so each build starts from them afresh.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Box2DConvert.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"

namespace engine::physics {

using runtime::Vec2;

namespace {

// Positive when o, a, b turn left, zero when they lie on one line.
float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) {
  return b2Cross(a - o, b - o);
}

bool IsConvex(const std::vector<b2Vec2>& p) {
  std::size_t n = p.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) < 0) return false;
  }
  return true;
}

bool InTriangle(b2Vec2 p, b2Vec2 a, b2Vec2 b, b2Vec2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Ear clipping of a counter-clockwise simple polygon; false if it is not simple.
bool Triangulate(std::vector<b2Vec2> p, std::vector<b2Vec2>& triangles) {
  // Each round cuts off one corner, so n points end as n - 2 triangles: 5 points give two clipped
  // ones and the last three points.
  while (p.size() > 3) {
    std::size_t n = p.size();
    bool clipped = false;
    for (std::size_t i = 0; i < n && !clipped; ++i) {
      b2Vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
      if (Cross(a, b, c) <= 0) continue;
      bool empty = true;
      // Another point inside the candidate or on its edge means the cut would run through the rest
      // of the outline, so this corner has to wait.
      for (std::size_t k = 0; k < n && empty; ++k) {
        if (k == i || k == (i + n - 1) % n || k == (i + 1) % n) continue;
        if (InTriangle(p[k], a, b, c)) empty = false;
      }
      if (!empty) continue;
      triangles.insert(triangles.end(), {a, b, c});
      p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
    }
    // Triangles clipped before the dead end stay in the output, and BuildShapes still adds them.
    if (!clipped) return false;
  }
  triangles.insert(triangles.end(), p.begin(), p.end());
  return true;
}

}  // namespace

PolygonCollider2D::PolygonCollider2D()
    : points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}} {}

bool PolygonCollider2D::SetPoints(std::span<const Vec2> points) {
  if (points.size() < 3 || points.size() > kMaxPoints) return false;
  for (Vec2 v : points) {
    if (!IsFinite(v)) return false;
  }
  points_.assign(points.begin(), points.end());
  GeometryChanged();
  return true;
}

void PolygonCollider2D::BuildShapes(const runtime::Affine2& toBody, Vec2 /*scale*/, ShapeSink& out) const {
  // Body-space points without repeats or straight-through vertices, counter-clockwise.
  std::vector<b2Vec2> p;
  p.reserve(points_.size());
  for (Vec2 v : points_) {
    b2Vec2 q = ToB2(toBody.Apply(v + offset()));
    if (p.empty() || b2DistanceSquared(q, p.back()) > b2_linearSlop * b2_linearSlop) p.push_back(q);
  }
  while (p.size() > 1 && b2DistanceSquared(p.front(), p.back()) <= b2_linearSlop * b2_linearSlop)
    p.pop_back();
  for (std::size_t i = 0; p.size() >= 3 && i < p.size();) {
    std::size_t n = p.size();
    // After a removal i stays put, since the next point has moved into its place.
    if (std::fabs(Cross(p[(i + n - 1) % n], p[i], p[(i + 1) % n])) < 1e-7f) {
      p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  if (p.size() < 3) return;
  float area2 = 0;
  for (std::size_t i = 0; i < p.size(); ++i) area2 += b2Cross(p[i], p[(i + 1) % p.size()]);
  // Done after the transform, because a mirroring one reverses the order of the points.
  if (area2 < 0) std::reverse(p.begin(), p.end());

  if (IsConvex(p)) {
    // A fan of convex pieces of up to 8 points each.
    if (p.size() <= b2_maxPolygonVertices) {
      out.AddPolygon(p);
      return;
    }
    b2Vec2 piece[b2_maxPolygonVertices];
    // Pieces meet along a shared spoke, hence the step of 6 for 7 outer points: 10 points give 0
    // to 7, then 0, 7, 8, 9.
    for (std::size_t start = 1; start + 1 < p.size(); start += b2_maxPolygonVertices - 2) {
      std::size_t count = std::min<std::size_t>(b2_maxPolygonVertices - 1, p.size() - start);
      piece[0] = p[0];
      for (std::size_t k = 0; k < count; ++k) piece[k + 1] = p[start + k];
      out.AddPolygon(std::span<const b2Vec2>(piece, count + 1));
    }
    return;
  }
  std::vector<b2Vec2> triangles;
  if (!Triangulate(p, triangles)) {
    runtime::Log::Warning("PolygonCollider2D on ", gameObject().name(),
                          ": the points cross each other; using the pieces found");
  }
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    out.AddPolygon(std::span<const b2Vec2>(&triangles[i], 3));
  }
}

}  // namespace engine::physics
