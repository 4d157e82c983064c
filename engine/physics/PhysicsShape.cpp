/*
 * Keeps a shape's Box2D fixtures, and the data derived from them, in step with its body and its
 * registration in the world. Detach, Release and the destructor share one order: end the shape's
 * pairs, destroy its fixtures, then unregister it. The point, distance and bounds queries loop
 * over the fixtures and leave Box2D's polygon skin out of the result.
 */
#include "engine/physics/PhysicsShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/Box2DConvert.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

using runtime::Vec2;

PhysicsShape::~PhysicsShape() {
  if (!world_) return;
  if (body_) {
    world_->EndPairsOf(*this, false);
    DestroyFixtures();
    world_->Unregister(*this);
  }
  // Runs even without a body: events queued before a Detach may still point at this shape. It also
  // means world_ must outlast Unregister.
  world_->ReleaseEventsOf(*this, false);
}

void PhysicsShape::SetLayer(int layer) {
  if (layer < 0 || layer > 31 || layer == layer_) return;
  layer_ = layer;
  queryStale_ = true;
  if (world_ && body_ && body_->GetType() == b2_staticBody) world_->TouchStatic();
  // The layer is not in the fixtures' own filter data, so Box2D has to be told to recheck contacts
  // and look for new pairs.
  for (b2Fixture* f : fixtures_) f->Refilter();
}

void PhysicsShape::SetMaterial(const Material& m) {
  // Negative, NaN and infinite values fall back, so friction -1 becomes 0.4, while 0 is kept.
  // Fixtures take these values only when Attach builds them.
  auto clean = [](float v, float fallback) { return std::isfinite(v) && v >= 0 ? v : fallback; };
  material_.density = clean(m.density, 1.0f);
  material_.friction = clean(m.friction, 0.4f);
  material_.restitution = clean(m.restitution, 0.0f);
}

void PhysicsShape::Attach(PhysicsWorld& world, b2Body& body, std::span<const b2Shape* const> shapes) {
  // The next test relies on body_ being null after Detach. Attaching again to the same body skips
  // both and only swaps the fixtures.
  if (body_ && (world_ != &world || body_ != &body)) Detach();
  if (!body_) world.Register(*this);
  DestroyFixtures();
  body_ = &body;
  b2FixtureDef def;
  def.density = material_.density;
  def.friction = material_.friction;
  def.restitution = material_.restitution;
  def.isSensor = trigger_;
  // Fixtures carry this object's address, so it must not move while they exist.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  for (const b2Shape* s : shapes) {
    if (!s) continue;
    def.shape = s;
    fixtures_.push_back(body.CreateFixture(&def));
    // CreateFixture clones the shape, so the form is described from the clone and the caller's
    // shape may be temporary.
    forms_.push_back(ShapeOverlap::Describe(*fixtures_.back()->GetShape()));
    proxies_ += s->GetChildCount();
  }
  queryStale_ = true;
  gridStale_ = true;
  if (body.GetType() == b2_staticBody) world.TouchStatic();
  // The world judged sleepers by the shapes' bodies; this sleeper may have had none.
  if (body.GetType() == b2_dynamicBody && body.IsEnabled() && !body.IsAwake()) world.SleepChanged();
  b2AABB box;
  if (Bounds(box)) world.WakeBodiesIn(box);
}

void PhysicsShape::Detach() {
  if (!body_) return;
  world_->EndPairsOf(*this, true);
  DestroyFixtures();
  world_->Unregister(*this);
}

void PhysicsShape::Release() {
  if (!world_) return;
  if (body_) {
    world_->EndPairsOf(*this, true);
    DestroyFixtures();
    world_->Unregister(*this);
  }
  world_->ReleaseEventsOf(*this, true);
}

void PhysicsShape::DestroyFixtures() {
  // Needs body_, so it has to run before Unregister.
  for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);
  fixtures_.clear();
  forms_.clear();
  proxies_ = 0;
}

bool PhysicsShape::TestPoint(Vec2 point) const {
  b2Vec2 p = ToB2(point);
  for (const b2Fixture* f : fixtures_) {
    if (f->TestPoint(p)) return true;
  }
  return false;
}

Vec2 PhysicsShape::ClosestPoint(Vec2 point) const {
  // A point inside is its own closest point. A shape without fixtures gives the same answer, so
  // callers cannot tell the two apart.
  if (fixtures_.empty() || !IsFinite(point) || TestPoint(point)) return point;
  b2CircleShape dot;
  dot.m_radius = 0;
  b2DistanceInput in;
  in.proxyB.Set(&dot, 0);
  in.transformB.Set(ToB2(point), 0);
  in.useRadii = true;
  float best = std::numeric_limits<float>::max();
  Vec2 result = point;
  for (const b2Fixture* f : fixtures_) {
    // Box2D's polygon skin is a collision allowance, not geometry: measure the bare polygon.
    const b2Shape* s = f->GetShape();
    b2PolygonShape bare;
    if (s->GetType() == b2Shape::e_polygon) {
      bare = *static_cast<const b2PolygonShape*>(s);
      // Subtracting, not zeroing, keeps any rounding beyond the skin: skin + 0.2 is measured as
      // 0.2.
      bare.m_radius -= b2_polygonRadius;
      s = &bare;
    }
    // The proxy points into the shape's vertices, so bare must live until b2Distance returns.
    in.proxyA.Set(s, 0);
    in.transformA = f->GetBody()->GetTransform();
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    if (out.distance < best) {
      best = out.distance;
      result = FromB2(out.pointA);
    }
  }
  return result;
}

bool PhysicsShape::Bounds(b2AABB& out) const {
  return body_ && Bounds(out, body_->GetTransform());
}

bool PhysicsShape::Bounds(b2AABB& out, const b2Transform& xf) const {
  bool any = false;
  for (const b2Fixture* f : fixtures_) {
    b2AABB box;
    const b2Shape* s = f->GetShape();
    if (s->GetType() == b2Shape::e_circle) {
      auto* c = static_cast<const b2CircleShape*>(s);
      b2Vec2 p = b2Mul(xf, c->m_p);
      b2Vec2 r(c->m_radius, c->m_radius);
      box.lowerBound = p - r;
      box.upperBound = p + r;
    } else if (s->GetType() == b2Shape::e_polygon) {
      auto* poly = static_cast<const b2PolygonShape*>(s);
      b2Vec2 lo = b2Mul(xf, poly->m_vertices[0]);
      b2Vec2 hi = lo;
      for (int32 i = 1; i < poly->m_count; ++i) {
        b2Vec2 v = b2Mul(xf, poly->m_vertices[i]);
        lo = b2Min(lo, v);
        hi = b2Max(hi, v);
      }
      // Only a radius beyond the skin widens the box; a smaller one counts as 0.
      float edge = std::max(0.0f, poly->m_radius - b2_polygonRadius);
      box.lowerBound = lo - b2Vec2(edge, edge);
      box.upperBound = hi + b2Vec2(edge, edge);
    } else {
      s->ComputeAABB(&box, xf, 0);
    }
    if (any) {
      out.Combine(box);
    } else {
      // out may hold anything on entry, so the first box replaces it and later ones widen it.
      out = box;
      any = true;
    }
  }
  return any;
}

}  // namespace engine::physics
