/*
 * Turns the static physics calls into calls on the one PhysicsWorld and converts what comes back.
 * A query builds a filter from the layer mask and the current static flags, makes a temporary
 * Box2D shape if it needs one, and ends its world call with false for a single result or true for
 * the All and NonAlloc forms. The world answers with spans, which the helpers below turn at once
 * into hits or collider pointers, so callers never see the spans themselves.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/ComponentBridge.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

using runtime::Vec2;

namespace {

PhysicsWorld& World() {
  return PhysicsWorld::Instance();
}

PhysicsWorld::QueryFilter Filter(int layerMask) {
  // The flags are read anew for every query, so a change to them counts from the next call. The
  // cast keeps the mask's bits: AllLayers, -1, becomes 0xFFFFFFFF.
  PhysicsWorld::QueryFilter f;
  f.layerMask = static_cast<uint32_t>(layerMask);
  f.hitTriggers = Physics2D::queriesHitTriggers;
  f.startInColliders = Physics2D::queriesStartInColliders;
  return f;
}

RaycastHit2D ToHit(const PhysicsWorld::Hit& h) {
  RaycastHit2D r;
  // The cast has no runtime check, here or in the collider helpers below: a shape the world
  // reports must be owned by a Collider2D.
  r.collider = static_cast<Collider2D*>(h.shape->owner());
  r.point = h.point;
  r.normal = h.normal;
  r.centroid = h.centroid;
  r.distance = h.distance;
  r.fraction = h.fraction;
  return r;
}

// Takes whichever hit the world put first; nothing is sorted here. With no hits the result is a
// default RaycastHit2D.
RaycastHit2D First(std::span<const PhysicsWorld::Hit> hits) {
  return hits.empty() ? RaycastHit2D{} : ToHit(hits.front());
}

std::vector<RaycastHit2D> AllHits(std::span<const PhysicsWorld::Hit> hits) {
  std::vector<RaycastHit2D> out;
  out.reserve(hits.size());
  for (const PhysicsWorld::Hit& h : hits) out.push_back(ToHit(h));
  return out;
}

// Returns the number written, not the number found: 5 hits into a buffer of 3 give 3. Entries past
// the returned count keep their old contents.
int CopyHits(std::span<const PhysicsWorld::Hit> hits, std::span<RaycastHit2D> results) {
  std::size_t n = std::min(hits.size(), results.size());
  for (std::size_t i = 0; i < n; ++i) results[i] = ToHit(hits[i]);
  return static_cast<int>(n);
}

Collider2D* FirstCollider(std::span<PhysicsShape* const> shapes) {
  return shapes.empty() ? nullptr : static_cast<Collider2D*>(shapes.front()->owner());
}

// Keeps the world's order and removes no duplicates.
std::vector<Collider2D*> AllColliders(std::span<PhysicsShape* const> shapes) {
  std::vector<Collider2D*> out;
  out.reserve(shapes.size());
  for (PhysicsShape* s : shapes) out.push_back(static_cast<Collider2D*>(s->owner()));
  return out;
}

int CopyColliders(std::span<PhysicsShape* const> shapes, std::span<Collider2D*> results) {
  std::size_t n = std::min(shapes.size(), results.size());
  for (std::size_t i = 0; i < n; ++i) results[i] = static_cast<Collider2D*>(shapes[i]->owner());
  return static_cast<int>(n);
}

// Half extent from a full size. The sign is dropped, and zero, tiny or non-finite sizes become
// 1e-4 so the box always has some area: -3 gives 1.5, while 0 and NaN give 0.0001.
float Half(float size) {
  return std::isfinite(size) ? std::max(std::fabs(size) * 0.5f, 1e-4f) : 1e-4f;
}

// Query shapes carry no collision skin: they are measured exactly.
b2PolygonShape Box(Vec2 size) {
  b2PolygonShape box;
  box.SetAsBox(Half(size.x), Half(size.y));
  box.m_radius = 0;
  return box;
}

b2CircleShape Circle(float radius) {
  b2CircleShape c;
  // Same floor as for boxes, but a radius is not halved: -2 gives 2, and 0 gives 0.0001.
  c.m_radius = std::isfinite(radius) ? std::max(std::fabs(radius), 1e-4f) : 1e-4f;
  return c;
}

}  // namespace

Vec2 Physics2D::gravity() {
  return World().gravity();
}

void Physics2D::SetGravity(Vec2 g) {
  World().SetGravity(g);
}

void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  World().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
  return World().GetIgnoreLayerCollision(layer1, layer2);
}

int Physics2D::GetLayerCollisionMask(int layer) {
  // A mask that includes layer 31 comes out as a negative int; the bits are unchanged, and
  // SetLayerCollisionMask casts them back.
  return static_cast<int>(World().GetLayerCollisionMask(layer));
}

void Physics2D::SetLayerCollisionMask(int layer, int mask) {
  World().SetLayerCollisionMask(layer, static_cast<uint32_t>(mask));
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  return First(World().RayCast(origin, direction, distance, Filter(layerMask), false));
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  return AllHits(World().RayCast(origin, direction, distance, Filter(layerMask), true));
}

int Physics2D::RaycastNonAlloc(Vec2 origin, Vec2 direction, std::span<RaycastHit2D> results, float distance,
                               int layerMask) {
  // Asks for all hits and then cuts them to the buffer, so a small buffer does not shorten the
  // search itself.
  return CopyHits(World().RayCast(origin, direction, distance, Filter(layerMask), true), results);
}

RaycastHit2D Physics2D::Linecast(Vec2 start, Vec2 end, int layerMask) {
  Vec2 d = end - start;
  // The difference serves as the direction and its length as the reach, so the ray ends at the end
  // point: (1, 1) to (4, 5) casts along (3, 4) for a distance of 5.
  return Raycast(start, d, d.Length(), layerMask);
}

RaycastHit2D Physics2D::BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance,
                                int layerMask) {
  b2PolygonShape box = Box(size);
  // The angle is handed on in degrees, just as the caller gave it.
  return First(World().ShapeCast(box, origin, angle, direction, distance, Filter(layerMask), false));
}

std::vector<RaycastHit2D> Physics2D::BoxCastAll(Vec2 origin, Vec2 size, float angle, Vec2 direction,
                                                float distance, int layerMask) {
  b2PolygonShape box = Box(size);
  return AllHits(World().ShapeCast(box, origin, angle, direction, distance, Filter(layerMask), true));
}

int Physics2D::BoxCastNonAlloc(Vec2 origin, Vec2 size, float angle, Vec2 direction,
                               std::span<RaycastHit2D> results, float distance, int layerMask) {
  b2PolygonShape box = Box(size);
  return CopyHits(World().ShapeCast(box, origin, angle, direction, distance, Filter(layerMask), true),
                  results);
}

RaycastHit2D Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, int layerMask) {
  b2CircleShape c = Circle(radius);
  // A circle is the same at every angle, so the angle is simply 0.
  return First(World().ShapeCast(c, origin, 0, direction, distance, Filter(layerMask), false));
}

std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                                   int layerMask) {
  b2CircleShape c = Circle(radius);
  return AllHits(World().ShapeCast(c, origin, 0, direction, distance, Filter(layerMask), true));
}

int Physics2D::CircleCastNonAlloc(Vec2 origin, float radius, Vec2 direction, std::span<RaycastHit2D> results,
                                  float distance, int layerMask) {
  b2CircleShape c = Circle(radius);
  return CopyHits(World().ShapeCast(c, origin, 0, direction, distance, Filter(layerMask), true), results);
}

Collider2D* Physics2D::OverlapCircle(Vec2 point, float radius, int layerMask) {
  b2CircleShape c = Circle(radius);
  // The first shape the world reports wins; nothing here ranks overlaps by distance to the point.
  return FirstCollider(World().Overlap(c, point, 0, Filter(layerMask), false));
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 point, float radius, int layerMask) {
  b2CircleShape c = Circle(radius);
  return AllColliders(World().Overlap(c, point, 0, Filter(layerMask), true));
}

int Physics2D::OverlapCircleNonAlloc(Vec2 point, float radius, std::span<Collider2D*> results,
                                     int layerMask) {
  b2CircleShape c = Circle(radius);
  return CopyColliders(World().Overlap(c, point, 0, Filter(layerMask), true), results);
}

Collider2D* Physics2D::OverlapBox(Vec2 point, Vec2 size, float angle, int layerMask) {
  b2PolygonShape box = Box(size);
  return FirstCollider(World().Overlap(box, point, angle, Filter(layerMask), false));
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 point, Vec2 size, float angle, int layerMask) {
  b2PolygonShape box = Box(size);
  return AllColliders(World().Overlap(box, point, angle, Filter(layerMask), true));
}

int Physics2D::OverlapBoxNonAlloc(Vec2 point, Vec2 size, float angle, std::span<Collider2D*> results,
                                  int layerMask) {
  b2PolygonShape box = Box(size);
  return CopyColliders(World().Overlap(box, point, angle, Filter(layerMask), true), results);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) {
  // A point needs no query shape, so the size floors above do not apply to it.
  return FirstCollider(World().OverlapPoint(point, Filter(layerMask), false));
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, int layerMask) {
  return AllColliders(World().OverlapPoint(point, Filter(layerMask), true));
}

int Physics2D::OverlapPointNonAlloc(Vec2 point, std::span<Collider2D*> results, int layerMask) {
  return CopyColliders(World().OverlapPoint(point, Filter(layerMask), true), results);
}

void Physics2D::SyncTransforms() {
  // No query in this class calls this by itself, so the caller chooses when to pay for it, ideally
  // once after a batch of moves.
  ComponentBridge::Instance().SyncTransforms();
}

void Physics2D::Reset() {
  ComponentBridge::Instance();  // the world keeps its listener across resets
  // Gravity and the layer matrix live in the world, so their defaults come back through this call.
  // The flags and layer names below are static state outside it and have to be restored
  // separately, or one test's changes would leak into the next.
  World().Reset();
  queriesHitTriggers = true;
  queriesStartInColliders = true;
  LayerMask::ResetNames();
}

}  // namespace engine::physics
