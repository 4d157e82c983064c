/*
 * Keeps one shape on a Box2D body in step with a collider's Transform. Enabling runs Connect,
 * which picks the nearest rigidbody or creates a static body, then Rebuild, where the derived
 * class fills a ShapeSink whose shapes are attached. Later changes arrive through the setters or
 * through SyncShape, which compares Transform versions and rebuilds when the pose relative to the
 * body has changed. attached_ gates these updates, while rigidbody_ outlives a disable.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Box2DConvert.h"
#include "engine/physics/ComponentBridge.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/GameObject.h"

namespace engine::physics {

using runtime::Affine2;
using runtime::Rect;
using runtime::Transform;
using runtime::Vec2;

namespace {

// Smallest polygon area Box2D can take the mass of, with margin.
constexpr float kMinArea = 1e-5f;
constexpr float kMinRadius = 1e-4f;

// Compares with a tolerance so that rounding in a recomputed relative pose does not count as a
// change.
bool Near(const Affine2& x, const Affine2& y) {
  constexpr float kLinear = 1e-4f, kOffset = 1e-3f;
  return std::fabs(x.a - y.a) < kLinear && std::fabs(x.b - y.b) < kLinear && std::fabs(x.c - y.c) < kLinear &&
         std::fabs(x.d - y.d) < kLinear && std::fabs(x.tx - y.tx) < kOffset &&
         std::fabs(x.ty - y.ty) < kOffset;
}

// Is this point welded to an earlier one by Box2D's polygon hull?
bool Welded(std::span<const b2Vec2> pts, std::size_t i) {
  constexpr float kWeld = 0.5f * b2_linearSlop;
  for (std::size_t j = 0; j < i; ++j) {
    if (b2DistanceSquared(pts[i], pts[j]) < kWeld * kWeld) return true;
  }
  return false;
}

}  // namespace

// ---- ShapeSink ----

bool Collider2D::ShapeSink::AddPolygon(std::span<const b2Vec2> points, float radius) {
  if (points.size() < 3 || points.size() > b2_maxPolygonVertices || !std::isfinite(radius)) return false;
  b2Vec2 unique[b2_maxPolygonVertices];
  int n = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (!points[i].IsValid()) return false;
    if (!Welded(points, i)) unique[n++] = points[i];
  }
  // Counted after welding: a quad with two coincident corners passes as a triangle, one with two
  // such pairs is refused.
  if (n < 3) return false;
  float area2 = 0;
  // The cross products sum to twice the signed area: a 1 by 1 box gives 2, so area 1. A mirroring
  // scale reverses the winding and the sign, hence the fabs below.
  for (int i = 0; i < n; ++i) area2 += b2Cross(unique[i], unique[(i + 1) % n]);
  if (std::fabs(area2) * 0.5f < kMinArea) return false;
  b2PolygonShape poly;
  poly.Set(unique, n);
  poly.m_radius = std::max(radius, 0.0f);
  polygons_.push_back(poly);
  return true;
}

bool Collider2D::ShapeSink::AddCircle(b2Vec2 center, float radius) {
  if (!center.IsValid() || !std::isfinite(radius) || radius < kMinRadius) return false;
  b2CircleShape c;
  c.m_p = center;
  c.m_radius = radius;
  circles_.push_back(c);
  return true;
}

void Collider2D::ShapeSink::Clear() {
  polygons_.clear();
  circles_.clear();
  pointers_.clear();
}

std::span<const b2Shape* const> Collider2D::ShapeSink::shapes() {
  // Addresses are taken only now because an earlier push_back may have moved the stored shapes.
  // The span holds until the sink is next changed.
  pointers_.clear();
  for (const b2PolygonShape& p : polygons_) pointers_.push_back(&p);
  for (const b2CircleShape& c : circles_) pointers_.push_back(&c);
  return pointers_;
}

// ---- Collider2D ----

Collider2D::Collider2D() : shape_(this) {}

Collider2D::~Collider2D() {
  // Normally undone by OnDisable/OnDestroy; this covers a collider that never got them.
  if (rigidbody_) std::erase(rigidbody_->colliders_, this);
  // Box2D destroys a body's fixtures along with it, so the shape detaches before the own body
  // goes.
  if (attached_) shape_.Detach();
  DestroyOwnBody();
  if (bridgeIndex_ >= 0) ComponentBridge::Instance().RemoveCollider(*this);
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (trigger == shape_.isTrigger()) return;
  if (!attached_) {
    shape_.SetTrigger(trigger);
    return;
  }
  shape_.Detach();
  shape_.SetTrigger(trigger);
  Rebuild();
}

void Collider2D::SetOffset(Vec2 offset) {
  if (!IsFinite(offset)) return;
  offset_ = offset;
  GeometryChanged();
}

void Collider2D::SetDensity(float density) {
  PhysicsShape::Material m = shape_.material();
  m.density = density;
  shape_.SetMaterial(m);
  GeometryChanged();
}

void Collider2D::SetFriction(float friction) {
  PhysicsShape::Material m = shape_.material();
  m.friction = friction;
  shape_.SetMaterial(m);
  GeometryChanged();
}

void Collider2D::SetBounciness(float bounciness) {
  PhysicsShape::Material m = shape_.material();
  m.restitution = bounciness;
  shape_.SetMaterial(m);
  GeometryChanged();
}

Rect Collider2D::bounds() const {
  const Transform& bt = rigidbody_ ? rigidbody_->transform() : transform();
  b2Transform pose(ToB2(bt.position()), b2Rot(bt.rotation() * runtime::kDeg2Rad));
  b2AABB box;
  if (!attached_ || !shape_.Bounds(box, pose)) {
    Vec2 p = transform().position();
    return Rect{p.x, p.y, 0, 0};
  }
  return Rect{box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x,
              box.upperBound.y - box.lowerBound.y};
}

Vec2 Collider2D::ClosestPoint(Vec2 position) const {
  return shape_.ClosestPoint(position);
}

bool Collider2D::OverlapPoint(Vec2 point) const {
  return shape_.TestPoint(point);
}

bool Collider2D::IsTouching(const Collider2D& other) const {
  return attached_ && other.attached_ && PhysicsWorld::Instance().IsTouching(shape_, other.shape_);
}

bool Collider2D::IsTouchingLayers(int layerMask) const {
  return attached_ && PhysicsWorld::Instance().IsTouchingLayers(shape_, static_cast<uint32_t>(layerMask));
}

void Collider2D::OnEnable() {
  Connect();
  ComponentBridge::Instance().AddCollider(*this);
}

void Collider2D::OnDisable() {
  Disconnect();
  ComponentBridge::Instance().RemoveCollider(*this);
}

void Collider2D::OnDestroy() {
  shape_.Release();
  SetRigidbody(nullptr);
}

Rigidbody2D* Collider2D::FindRigidbody() const {
  // The walk starts at the collider's own object, so a rigidbody there wins over one on a parent.
  for (const Transform* t = &transform(); t; t = t->parent()) {
    if (Rigidbody2D* rb = t->gameObject().GetComponent<Rigidbody2D>()) return rb;
  }
  return nullptr;
}

void Collider2D::SetRigidbody(Rigidbody2D* rb) {
  if (rb == rigidbody_) return;
  if (rigidbody_) std::erase(rigidbody_->colliders_, this);
  rigidbody_ = rb;
  // Stay messages also go to the rigidbody's object, so a changed link must make cached stay
  // answers stale.
  ComponentBridge::RigidbodyLinked();
  if (rb) rb->colliders_.push_back(this);
}

void Collider2D::Connect() {
  Rigidbody2D* rb = FindRigidbody();
  SetRigidbody(rb);
  if (rb) {
    DestroyOwnBody();
    // Without a body the collider stays unattached, though the link to the rigidbody made above
    // remains.
    if (!rb->EnsureBody()) return;
  } else if (!ownBody_) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(transform().position());
    def.angle = transform().rotation() * runtime::kDeg2Rad;
    ownBody_ = PhysicsWorld::Instance().CreateBody(def);
    if (!ownBody_) return;
  }
  attached_ = true;
  parent_ = transform().parent();
  Rebuild();
}

void Collider2D::Disconnect() {
  if (!attached_) return;
  attached_ = false;
  shape_.Detach();
  DestroyOwnBody();
  // Applied after the detach, so this shape is no longer on the body when its mass is set.
  if (rigidbody_) rigidbody_->ApplyMass();
}

void Collider2D::Reconnect() {
  if (!attached_) return;
  Disconnect();
  Connect();
}

void Collider2D::DestroyOwnBody() {
  if (!ownBody_) return;
  PhysicsWorld::Instance().DestroyBody(ownBody_);
  ownBody_ = nullptr;
}

Affine2 Collider2D::ToBody() const {
  const Transform& t = transform();
  const Transform& bt = rigidbody_ ? rigidbody_->transform() : t;
  const Affine2& world = t.localToWorld();
  // Undoes the body's rotation and position but not its scale: a Box2D body has no scale, so it
  // must end up in the shape's own coordinates.
  float r = -bt.rotation() * runtime::kDeg2Rad;
  float c = std::cos(r), s = std::sin(r);
  if (&bt == &t) {
    // Same object: only the linear part is left once the body's rotation is taken out. Computing
    // it directly avoids the rounding of subtracting two large positions.
    return Affine2{c * world.a - s * world.b,
                   s * world.a + c * world.b,
                   c * world.c - s * world.d,
                   s * world.c + c * world.d,
                   0,
                   0};
  }
  // With the body at (10, 0) turned 90 degrees and the collider at (10, 2), the world difference
  // (0, 2) becomes (2, 0) in body space.
  Vec2 p = bt.position();
  Affine2 inverse{c, s, -s, c, 0, 0};
  inverse.tx = -(c * p.x - s * p.y);
  inverse.ty = -(s * p.x + c * p.y);
  return inverse * world;
}

void Collider2D::Rebuild() {
  if (!attached_) return;
  b2Body* body = rigidbody_ ? rigidbody_->body_ : ownBody_;
  if (!body) return;
  // Shared by all colliders, so a BuildShapes override must not cause another Rebuild: that would
  // clear the sink while it is being filled.
  static ShapeSink sink;  // reused: building a shape allocates nothing once warm
  sink.Clear();
  relative_ = ToBody();
  BuildShapes(relative_, transform().lossyScale(), sink);
  shape_.SetLayer(gameObject().layer());
  shape_.Attach(PhysicsWorld::Instance(), *body, sink.shapes());
  if (rigidbody_) rigidbody_->ApplyMass();
  // Recording the versions here lets the next SyncShape return early for changes this build
  // already includes.
  syncedVersion_ = transform().version();
  syncedBodyVersion_ = rigidbody_ ? rigidbody_->transform().version() : syncedVersion_;
}

void Collider2D::GeometryChanged() {
  if (attached_) Rebuild();
}

void Collider2D::SyncShape() {
  if (!attached_) return;
  Transform& t = transform();
  // A new parent can bring a different nearest rigidbody, so the whole connection is made again.
  if (t.parent() != parent_) {
    Reconnect();
    return;
  }
  uint32_t v = t.version();
  uint32_t bv = rigidbody_ ? rigidbody_->transform().version() : v;
  if (v == syncedVersion_ && bv == syncedBodyVersion_) return;
  syncedVersion_ = v;
  syncedBodyVersion_ = bv;
  if (ownBody_) {
    // The own body follows position and rotation directly, so a static collider that only moves or
    // turns keeps its shape; a scale change still shows up in ToBody below.
    ownBody_->SetTransform(ToB2(t.position()), t.rotation() * runtime::kDeg2Rad);
    b2AABB box;
    // Wakes sleeping bodies around the new place so that they respond to the moved collider.
    if (shape_.Bounds(box)) PhysicsWorld::Instance().WakeBodiesIn(box);
  }
  // When a rigidbody carries a child collider along, both versions change but the relative pose
  // does not, and no rebuild follows. relative_ dates from the last build, not the last sync, so
  // slow drift adds up until it passes the tolerance.
  if (!Near(ToBody(), relative_)) Rebuild();
}

}  // namespace engine::physics
