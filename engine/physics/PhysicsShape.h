#pragma once
// One collider's presence in the Box2D world: its fixtures on a body, the layer it filters by,
// its trigger flag and an opaque owner (the component it stands for). Contacts are tracked per
// pair of shapes, however many fixtures each has.

#include <box2d/box2d.h>

#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/ShapeOverlap.h"
#include "engine/runtime/Math.h"

namespace engine::physics {

class PhysicsWorld;

class PhysicsShape {
 public:
  struct Material {
    float density = 1.0f;
    float friction = 0.4f;
    float restitution = 0.0f;
  };

  explicit PhysicsShape(void* owner = nullptr) : owner_(owner) {}
  PhysicsShape(const PhysicsShape&) = delete;
  PhysicsShape& operator=(const PhysicsShape&) = delete;
  // Leaves the world silently: queued events that name this shape are dropped. A shape must not
  // outlive the world it was attached to (the singleton lives for the whole run).
  ~PhysicsShape();

  void* owner() const { return owner_; }
  void SetOwner(void* owner) {
    owner_ = owner;
    stayPass_ = 0;  // the listener's answer was about the old owner
  }

  int layer() const { return layer_; }
  // Applies at once: live contacts are filtered again at the next step.
  void SetLayer(int layer);
  bool isTrigger() const { return trigger_; }
  // Applies at the next Attach.
  void SetTrigger(bool trigger) { trigger_ = trigger; }
  const Material& material() const { return material_; }
  // Applies at the next Attach.
  void SetMaterial(const Material& m);

  // Creates one fixture per shape (body coordinates). Re-attaching to the same body swaps the
  // fixtures without reporting anything for pairs that still touch after the next step; moving
  // to another body ends the old contacts first.
  void Attach(PhysicsWorld& world, b2Body& body, std::span<const b2Shape* const> shapes);
  // Destroys the fixtures. Pairs that had reported enter get exit at the next delivery.
  void Detach();
  // Detach for an owner that is going away: queued exits naming this shape are delivered now,
  // to the other side only, and nothing else naming it stays queued.
  void Release();

  bool attached() const { return body_ != nullptr; }
  b2Body* body() const { return body_; }
  PhysicsWorld* world() const { return world_; }  // the last world attached to
  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
  uint32_t id() const { return id_; }

  bool TestPoint(runtime::Vec2 point) const;
  // The point itself when inside or when not attached.
  runtime::Vec2 ClosestPoint(runtime::Vec2 point) const;
  // World bounds of the geometry (without Box2D's collision skin); false when there is none.
  bool Bounds(b2AABB& out) const;
  // The same with the body placed at pose.
  bool Bounds(b2AABB& out, const b2Transform& pose) const;

  static PhysicsShape* FromFixture(const b2Fixture* f) {
    return f ? reinterpret_cast<PhysicsShape*>(const_cast<b2Fixture*>(f)->GetUserData().pointer) : nullptr;
  }

 private:
  friend class PhysicsWorld;
  friend class OverlapGrid;
  void DestroyFixtures();
  // The form of one of this shape's fixtures.
  const ShapeOverlap::Form& FormOf(const b2Fixture* f) const {
    std::size_t i = 0;
    while (i + 1 < fixtures_.size() && fixtures_[i] != f) ++i;  // most shapes have one fixture
    return forms_[i];
  }

  void* owner_;
  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  std::vector<ShapeOverlap::Form> forms_;  // one per fixture, for the overlap pass
  int32_t proxies_ = 0;                    // broad-phase proxies of the fixtures on a switched-on body
  Material material_;
  int layer_ = 0;
  bool trigger_ = false;
  uint32_t id_ = 0;
  int32_t listIndex_ = -1;  // slot in the world's attached list
  mutable uint32_t queryMark_ = 0;
  std::vector<int32_t> pairList_;  // the world's live pairs naming this shape
  // The kinematic pass re-queries a shape only when it moved or its surroundings may have
  // changed; these remember its last query.
  b2Transform queriedAt_{};
  uint64_t queriedEpoch_ = 0;
  bool queryStale_ = true;
  bool querying_ = false;
  bool nonDynamic_ = false;  // on a switched-on, non-dynamic body, as of the current kinematic pass
  // Where the world's overlap grid filed the shape, and the body pose it was filed at.
  b2Transform griddedAt_{};
  b2AABB gridBox_{};
  int32_t gridX0_ = 0, gridY0_ = 0, gridX1_ = -1, gridY1_ = -1;
  uint32_t gridMark_ = 0;
  bool inGrid_ = false;
  bool gridBig_ = false;
  bool gridStale_ = true;
  // Whether the listener would hear this shape's stays, as asked in event collection pass stayPass_.
  uint64_t stayPass_ = 0;
  bool hearsStay_ = false;
};

}  // namespace engine::physics
