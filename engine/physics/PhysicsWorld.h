#pragma once
// The Box2D world and the bookkeeping around it: shapes, per-pair contact tracking, the layer
// collision matrix, events collected after each step and delivered once the step is over, and
// the queries (rays, shape casts, overlaps).
//
// Box2D makes no contacts between two non-dynamic bodies. Triggers on kinematic bodies (bullets,
// pickups, hit boxes) must still see static ground and kinematic enemies, so after each Box2D
// step an own pass tests every kinematic shape against the non-dynamic shapes its box overlaps
// whenever one side of the pair is a trigger.

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/physics/ContactEvent.h"
#include "engine/physics/OverlapGrid.h"
#include "engine/physics/PairTable.h"
#include "engine/runtime/Math.h"

namespace engine::physics {

class PhysicsShape;

class PhysicsWorld : private b2ContactListener, private b2ContactFilter {
 public:
  // The layer above the core: syncs bodies with transforms and hands events to components.
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void BeforeStep(float dt) = 0;
    virtual void AfterStep() = 0;
    // Returns false, having called nothing, when an enter cannot be delivered (an owner is going
    // away); the pair then never reports exit.
    virtual bool Deliver(const ContactEvent& event) = 0;
    // False when nothing would hear a stay event, so none are queued.
    virtual bool WantsStay() const { return true; }
    // The same for one side: a pair's stay is queued when either side would hear it. Asked at
    // most once per shape per step.
    virtual bool HearsStay(const PhysicsShape& /*s*/) const { return true; }
    // Changes whenever an answer of HearsStay may have changed, so answers are kept from step to
    // step while it holds; 0 to have them asked afresh each step.
    virtual uint64_t StayAnswersVersion() const { return 0; }
  };

  struct QueryFilter {
    uint32_t layerMask = 0xFFFFFFFFu;
    bool hitTriggers = true;
    bool startInColliders = true;
  };

  struct Hit {
    PhysicsShape* shape = nullptr;
    runtime::Vec2 point;
    runtime::Vec2 normal;
    runtime::Vec2 centroid;  // where the cast shape's origin was at the hit
    float distance = 0;
    float fraction = 0;
  };

  // Infinite or longer query distances are clamped to this many units.
  static constexpr float kMaxQueryDistance = 10000.0f;
  static constexpr runtime::Vec2 kDefaultGravity{0.0f, -9.81f};

  static PhysicsWorld& Instance();

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  b2World& box2d() { return *world_; }
  runtime::Vec2 gravity() const;
  void SetGravity(runtime::Vec2 g);
  void SetListener(Listener* listener) { listener_ = listener; }
  Listener* listener() const { return listener_; }

  int velocityIterations = 8;
  int positionIterations = 3;

  b2Body* CreateBody(const b2BodyDef& def);
  // Shapes on the body are detached first (their entered pairs get exit).
  void DestroyBody(b2Body* body);

  // Sync, Box2D step, kinematic trigger pass, event collection, then delivery. Non-positive or
  // non-finite steps are ignored; so is a step requested from inside a step or a delivery.
  void Step(float dt);
  uint64_t stepCount() const { return stepIndex_; }
  // A static body appeared, vanished or was refiltered: kinematic shapes at rest query again.
  void TouchStatic() { ++staticEpoch_; }
  bool stepping() const { return stepping_ || dispatching_; }

  // Forgets every body, shape, pair and queued event and restores the defaults (gravity, matrix).
  // Meant for tests and shutdown, once every owner of a body or shape is gone.
  void Reset();

  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  uint32_t GetLayerCollisionMask(int layer) const;
  void SetLayerCollisionMask(int layer, uint32_t mask);
  bool ShouldCollide(const PhysicsShape& a, const PhysicsShape& b) const;

  // Touching as of the last step (enter reported, exit not yet).
  bool IsTouching(const PhysicsShape& a, const PhysicsShape& b) const;
  bool IsTouchingLayers(const PhysicsShape& s, uint32_t layerMask) const;

  // Box2D leaves sleeping bodies alone when something appears over them; wake them.
  void WakeBodiesIn(const b2AABB& box);
  // A body may have been put to sleep, a sleeping one switched on, or one given fixtures while
  // asleep, other than by a step or a shape's Attach: WakeBodiesIn must look for sleepers again.
  // (Steps, CreateBody and Attach see to it themselves.)
  void SleepChanged() { sleepersKnown_ = false; }

  // Results live in scratch buffers valid until the next query; sorted nearest first, one per
  // shape. With all == false at most one result.
  std::span<const Hit> RayCast(runtime::Vec2 origin, runtime::Vec2 direction, float distance,
                               const QueryFilter& filter, bool all);
  std::span<const Hit> ShapeCast(const b2Shape& shape, runtime::Vec2 origin, float angleDegrees,
                                 runtime::Vec2 direction, float distance, const QueryFilter& filter,
                                 bool all);
  std::span<PhysicsShape* const> Overlap(const b2Shape& shape, runtime::Vec2 position, float angleDegrees,
                                         const QueryFilter& filter, bool all);
  std::span<PhysicsShape* const> OverlapPoint(runtime::Vec2 point, const QueryFilter& filter, bool all);

  std::size_t pairCount() const { return table_.size(); }
  std::size_t queuedEventCount() const { return events_.size(); }

 private:
  friend class PhysicsShape;

  struct Pair {
    PhysicsShape* a = nullptr;  // lower id
    PhysicsShape* b = nullptr;
    uint64_t key = 0;
    uint64_t overlapStep = 0;  // step in which the kinematic pass last saw the pair overlap
    int32_t contacts = 0;      // touching Box2D contacts between their fixtures
    uint32_t serial = 0;
    bool alive = false;
    bool trigger = false;
    bool enterQueued = false;
    bool entered = false;
    ContactEvent info;  // collision details from when the pair began touching
  };

  // One kinematic fixture's search for the non-dynamic shapes it overlaps.
  struct KinematicQuery {
    PhysicsWorld* world = nullptr;
    const b2BroadPhase* broadPhase = nullptr;
    PhysicsShape* self = nullptr;
    const b2Fixture* fixture = nullptr;
    const ShapeOverlap::Form* form = nullptr;
    const b2Body* sb = nullptr;
    bool Hits(const PhysicsShape& o, const b2Fixture* other) const;
    bool QueryCallback(int32 proxyId);  // b2BroadPhase::Query
  };

  // b2ContactListener, b2ContactFilter
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

  void Register(PhysicsShape& s);
  void Unregister(PhysicsShape& s);
  void EndPairsOf(PhysicsShape& s, bool queueExits);
  void ReleaseEventsOf(PhysicsShape& s, bool deliverExits);
  int32_t FindOrCreatePair(PhysicsShape& s1, PhysicsShape& s2);
  // Leaves unlisted's list (one of the pair's shapes) for the caller to empty.
  void FreePair(int32_t index, const PhysicsShape* unlisted = nullptr);
  void Push(ContactEventType type, int32_t pairIndex);
  void RunKinematicPass();
  bool QueryGrid(KinematicQuery& q, const b2AABB& box);
  void CollectEvents();
  void Dispatch();
  bool Accepts(const PhysicsShape& s, const QueryFilter& f) const;
  void FinishHits(bool all);
  std::span<PhysicsShape* const> FinishShapes();

  std::unique_ptr<b2World> world_;
  Listener* listener_ = nullptr;
  uint32_t matrix_[32];
  std::vector<PhysicsShape*> attached_;
  std::vector<PhysicsShape*>
      kinematic_;  // the kinematic pass's switched-on kinematic shapes, in attached_ order
  std::vector<uint32_t> freeIds_;
  uint32_t nextId_ = 1;
  std::vector<Pair> pairs_;
  std::vector<int32_t> freePairs_;
  std::vector<uint64_t> liveSlots_;  // bit i set while pairs_[i] is alive
  PairTable table_;
  OverlapGrid grid_;  // the non-dynamic shapes, for the kinematic pass
  std::vector<ContactEvent> events_;
  std::size_t nextEvent_ = 0;  // first undelivered event while dispatching
  std::vector<Hit> hits_;
  std::vector<PhysicsShape*> shapes_;
  uint32_t queryMark_ = 0;
  uint64_t stepIndex_ = 0;
  // Bumped when a static shape appears or is refiltered, or the layer matrix changes: every
  // kinematic shape must then query again.
  uint64_t staticEpoch_ = 1;
  bool stepping_ = false;
  bool dispatching_ = false;
  // Whether any switched-on dynamic body with proxies sleeps, as of the last look (each step's
  // kinematic pass, or a walk of the bodies): most of the time none does, and then WakeBodiesIn
  // has nothing to search for. Box2D puts bodies to sleep only in a step, so the answer holds
  // until the next one.
  bool sleepersKnown_ = false;
  bool anySleeper_ = true;
  uint64_t sleepersAt_ = 0;  // the step they were looked for in
};

}  // namespace engine::physics
