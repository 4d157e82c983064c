#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <type_traits>

#include "engine/physics/Box2DConvert.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/ShapeOverlap.h"
#include "engine/runtime/Log.h"

namespace engine::physics {

using runtime::Vec2;

namespace {

uint64_t PairKey(uint32_t lo, uint32_t hi) {
  return (static_cast<uint64_t>(lo) << 32) | hi;
}

// Box2D's broad phase walked for the fixtures whose boxes overlap box: the same tree in the same
// order as b2World::QueryAABB, without its wrapper and a virtual call per candidate. f returns
// false to stop.
template <class F>
struct FixtureQuery {
  const b2BroadPhase* broadPhase;
  F* f;
  bool QueryCallback(int32 proxyId) {
    return (*f)(static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId))->fixture);
  }
};

template <class F>
void QueryFixtures(const b2World& world, const b2AABB& box, F&& f) {
  FixtureQuery<std::remove_reference_t<F>> q{&world.GetContactManager().m_broadPhase, &f};
  q.broadPhase->Query(&q, box);
}

float CleanDistance(float distance) {
  if (std::isnan(distance) || distance <= 0) return 0;
  return std::min(distance, PhysicsWorld::kMaxQueryDistance);
}

}  // namespace

PhysicsWorld& PhysicsWorld::Instance() {
  static PhysicsWorld instance;
  return instance;
}

PhysicsWorld::PhysicsWorld() {
  Reset();
}

PhysicsWorld::~PhysicsWorld() {
  // Owners outliving the world (static teardown) must not touch freed fixtures.
  for (PhysicsShape* s : attached_) {
    s->world_ = nullptr;
    s->body_ = nullptr;
    s->fixtures_.clear();
    s->forms_.clear();
    s->listIndex_ = -1;
  }
}

void PhysicsWorld::Reset() {
  if (stepping()) {
    runtime::Log::Warning("PhysicsWorld::Reset during a step or delivery; ignored");
    return;
  }
  if (!attached_.empty()) {
    runtime::Log::Warning("PhysicsWorld::Reset with ", attached_.size(), " shapes still attached");
  }
  for (PhysicsShape* s : attached_) {
    s->world_ = nullptr;
    s->body_ = nullptr;
    s->fixtures_.clear();
    s->forms_.clear();
    s->listIndex_ = -1;
    s->id_ = 0;
    s->pairList_.clear();
  }
  grid_.Clear();
  attached_.clear();
  freeIds_.clear();
  nextId_ = 1;
  pairs_.clear();
  freePairs_.clear();
  liveSlots_.clear();
  table_.Clear();
  events_.clear();
  nextEvent_ = 0;
  stepIndex_ = 0;
  // Room for a busy level up front, so the buffers rarely grow in play.
  pairs_.reserve(1024);
  freePairs_.reserve(1024);
  liveSlots_.reserve(1024 / 64);
  events_.reserve(1024);
  attached_.reserve(512);
  kinematic_.clear();
  kinematic_.reserve(512);
  hits_.reserve(64);
  shapes_.reserve(64);
  world_ = std::make_unique<b2World>(ToB2(kDefaultGravity));
  world_->SetContactListener(this);
  world_->SetContactFilter(this);
  sleepersKnown_ = false;
  for (uint32_t& row : matrix_) row = 0xFFFFFFFFu;
  velocityIterations = 8;
  positionIterations = 3;
}

Vec2 PhysicsWorld::gravity() const {
  return FromB2(world_->GetGravity());
}

void PhysicsWorld::SetGravity(Vec2 g) {
  if (!IsFinite(g)) return;
  world_->SetGravity(ToB2(g));
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
  }
}

b2Body* PhysicsWorld::CreateBody(const b2BodyDef& def) {
  if (world_->IsLocked()) return nullptr;
  SleepChanged();  // it may start asleep
  return world_->CreateBody(&def);
}

void PhysicsWorld::DestroyBody(b2Body* body) {
  if (!body || world_->IsLocked()) return;
  for (b2Fixture* f = body->GetFixtureList(); f;) {
    b2Fixture* next = f->GetNext();
    if (PhysicsShape* s = PhysicsShape::FromFixture(f)) {
      s->Detach();
      next = body->GetFixtureList();  // the shape took all of its fixtures with it
    }
    f = next;
  }
  world_->DestroyBody(body);
}

// ---- shapes and pairs ----

void PhysicsWorld::Register(PhysicsShape& s) {
  s.world_ = this;
  // Room for a crowded spot up front, so pooled shapes rarely grow their list in play.
  s.pairList_.reserve(32);
  if (freeIds_.empty()) {
    s.id_ = nextId_++;
  } else {
    s.id_ = freeIds_.back();
    freeIds_.pop_back();
  }
  s.listIndex_ = static_cast<int32_t>(attached_.size());
  attached_.push_back(&s);
}

void PhysicsWorld::Unregister(PhysicsShape& s) {
  grid_.Remove(s);
  if (s.listIndex_ >= 0) {
    PhysicsShape* last = attached_.back();
    attached_[static_cast<std::size_t>(s.listIndex_)] = last;
    last->listIndex_ = s.listIndex_;
    attached_.pop_back();
  }
  if (s.id_ != 0) freeIds_.push_back(s.id_);
  s.id_ = 0;
  s.listIndex_ = -1;
  s.body_ = nullptr;  // world_ stays: queued exits may still name the shape
}

int32_t PhysicsWorld::FindOrCreatePair(PhysicsShape& s1, PhysicsShape& s2) {
  PhysicsShape* a = s1.id_ < s2.id_ ? &s1 : &s2;
  PhysicsShape* b = a == &s1 ? &s2 : &s1;
  uint64_t key = PairKey(a->id_, b->id_);
  int32_t index = table_.Find(key);
  if (index != PairTable::kNone) return index;
  if (freePairs_.empty()) {
    index = static_cast<int32_t>(pairs_.size());
    pairs_.emplace_back();
  } else {
    index = freePairs_.back();
    freePairs_.pop_back();
  }
  Pair& p = pairs_[static_cast<std::size_t>(index)];
  uint32_t serial = p.serial;
  p = Pair{};
  p.serial = serial;
  p.a = a;
  p.b = b;
  p.key = key;
  p.alive = true;
  p.trigger = a->trigger_ || b->trigger_;
  const auto slot = static_cast<std::size_t>(index);
  if (slot / 64 >= liveSlots_.size()) liveSlots_.resize(slot / 64 + 1, 0);
  liveSlots_[slot / 64] |= uint64_t{1} << (slot % 64);
  a->pairList_.push_back(index);
  b->pairList_.push_back(index);
  table_.Insert(key, index);
  return index;
}

namespace {
void Unlist(std::vector<int32_t>& list, int32_t index) {
  auto it = std::find(list.begin(), list.end(), index);
  if (it != list.end()) list.erase(it);  // keeps creation order; lists are a handful long
}
}  // namespace

void PhysicsWorld::FreePair(int32_t index, const PhysicsShape* unlisted) {
  Pair& p = pairs_[static_cast<std::size_t>(index)];
  table_.Erase(p.key);
  if (p.a != unlisted) Unlist(p.a->pairList_, index);
  if (p.b != unlisted) Unlist(p.b->pairList_, index);
  p.alive = false;
  const auto slot = static_cast<std::size_t>(index);
  liveSlots_[slot / 64] &= ~(uint64_t{1} << (slot % 64));
  ++p.serial;
  freePairs_.push_back(index);
}

void PhysicsWorld::Push(ContactEventType type, int32_t pairIndex) {
  const Pair& p = pairs_[static_cast<std::size_t>(pairIndex)];
  ContactEvent e = p.info;
  e.type = type;
  e.sides = ContactEvent::kSideA | ContactEvent::kSideB;
  e.a = p.a;
  e.b = p.b;
  e.pair = pairIndex;
  e.serial = p.serial;
  events_.push_back(e);
}

void PhysicsWorld::EndPairsOf(PhysicsShape& s, bool queueExits) {
  // Pairs end in the order they began. Each leaves the other shape's list at once; this shape's
  // list is emptied whole at the end instead of shifted down once per pair.
  for (int32_t i : s.pairList_) {
    const Pair& p = pairs_[static_cast<std::size_t>(i)];
    if (queueExits && p.entered) {
      Push(p.trigger ? ContactEventType::TriggerExit : ContactEventType::CollisionExit, i);
    }
    FreePair(i, &s);
  }
  s.pairList_.clear();
}

void PhysicsWorld::ReleaseEventsOf(PhysicsShape& s, bool deliverExits) {
  for (std::size_t i = dispatching_ ? nextEvent_ : 0; i < events_.size(); ++i) {
    ContactEvent& e = events_[i];
    if (e.type == ContactEventType::None || (e.a != &s && e.b != &s)) continue;
    ContactEvent copy = e;
    e.type = ContactEventType::None;
    if (deliverExits && copy.IsExit() && listener_) {
      copy.sides &= copy.a == &s ? ContactEvent::kSideB : ContactEvent::kSideA;
      if (copy.sides != 0) listener_->Deliver(copy);
    }
  }
}

bool PhysicsWorld::ShouldCollide(const PhysicsShape& a, const PhysicsShape& b) const {
  return ((matrix_[a.layer_] >> b.layer_) & 1u) != 0;
}

bool PhysicsWorld::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  PhysicsShape* a = PhysicsShape::FromFixture(fa);
  PhysicsShape* b = PhysicsShape::FromFixture(fb);
  if (!a || !b) return b2ContactFilter::ShouldCollide(fa, fb);
  return a != b && ShouldCollide(*a, *b);
}

void PhysicsWorld::BeginContact(b2Contact* c) {
  PhysicsShape* sa = PhysicsShape::FromFixture(c->GetFixtureA());
  PhysicsShape* sb = PhysicsShape::FromFixture(c->GetFixtureB());
  if (!sa || !sb || sa == sb || !sa->body_ || !sb->body_) return;
  int32_t index = FindOrCreatePair(*sa, *sb);
  Pair& p = pairs_[static_cast<std::size_t>(index)];
  if (p.contacts++ > 0 || p.trigger || p.enterQueued) return;
  // First touch of a solid pair: keep what a collision callback wants to know about it.
  b2WorldManifold wm;
  c->GetWorldManifold(&wm);
  bool flip = sa != p.a;
  int n = std::clamp(c->GetManifold()->pointCount, 0, 2);
  p.info.pointCount = static_cast<uint8_t>(n);
  for (int i = 0; i < n; ++i) {
    p.info.points[i] = FromB2(wm.points[i]);
    p.info.separations[i] = wm.separations[i];
  }
  p.info.normal = flip ? -FromB2(wm.normal) : FromB2(wm.normal);
  b2Vec2 at = n > 0 ? wm.points[0] : c->GetFixtureA()->GetBody()->GetWorldCenter();
  b2Vec2 va = c->GetFixtureA()->GetBody()->GetLinearVelocityFromWorldPoint(at);
  b2Vec2 vb = c->GetFixtureB()->GetBody()->GetLinearVelocityFromWorldPoint(at);
  p.info.relativeVelocity = flip ? FromB2(vb - va) : FromB2(va - vb);
}

void PhysicsWorld::EndContact(b2Contact* c) {
  PhysicsShape* sa = PhysicsShape::FromFixture(c->GetFixtureA());
  PhysicsShape* sb = PhysicsShape::FromFixture(c->GetFixtureB());
  if (!sa || !sb || sa == sb || sa->id_ == 0 || sb->id_ == 0) return;
  uint64_t key = sa->id_ < sb->id_ ? PairKey(sa->id_, sb->id_) : PairKey(sb->id_, sa->id_);
  int32_t index = table_.Find(key);
  if (index == PairTable::kNone) return;
  Pair& p = pairs_[static_cast<std::size_t>(index)];
  if (p.contacts > 0) --p.contacts;
}

// ---- stepping ----

void PhysicsWorld::Step(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  if (stepping()) {
    runtime::Log::Warning("PhysicsWorld::Step called during a step or delivery; ignored");
    return;
  }
  stepping_ = true;
  if (listener_) listener_->BeforeStep(dt);
  // Box2D pairs moved or refiltered proxies only at the end of a step, so a teleported body or a
  // layer change would report a step late. Pair them now (cheap when nothing moved).
  const_cast<b2ContactManager&>(world_->GetContactManager()).FindNewContacts();
  ++stepIndex_;
  world_->Step(dt, std::max(1, velocityIterations), std::max(1, positionIterations));
  if (listener_) listener_->AfterStep();
  RunKinematicPass();
  CollectEvents();
  stepping_ = false;
  Dispatch();
}

namespace {

bool SamePose(const b2Transform& a, const b2Transform& b) {
  return a.p.x == b.p.x && a.p.y == b.p.y && a.q.s == b.q.s && a.q.c == b.q.c;
}

// Bounds of every fixture (every child of each) as Box2D computes them for the broad phase.
b2AABB BoundsOf(const std::vector<b2Fixture*>& fixtures, const b2Transform& xf) {
  b2AABB out;
  out.lowerBound.SetZero();
  out.upperBound.SetZero();
  bool any = false;
  for (const b2Fixture* f : fixtures) {
    const b2Shape* shape = f->GetShape();
    for (int32 child = 0; child < shape->GetChildCount(); ++child) {
      b2AABB box;
      shape->ComputeAABB(&box, xf, child);
      if (any) {
        out.Combine(box);
      } else {
        out = box;
        any = true;
      }
    }
  }
  return out;
}

}  // namespace

// Whether other (one of o's fixtures) is a pair the pass must see overlapping self's fixture.
bool PhysicsWorld::KinematicQuery::Hits(const PhysicsShape& o, const b2Fixture* other) const {
  const b2Body* ob = other->GetBody();
  if (ob == sb || ob->GetType() == b2_dynamicBody) return false;  // Box2D reports those itself
  if (&o == self || !o.body_) return false;
  if (!self->trigger_ && !o.trigger_) return false;
  // Two querying kinematic shapes see each other; let the lower id test the pair.
  if (ob->GetType() == b2_kinematicBody && o.querying_ && o.id_ < self->id_) return false;
  if (!world->ShouldCollide(*self, o)) return false;
  return ShapeOverlap::Test(*fixture->GetShape(), *form, sb->GetTransform(), *other->GetShape(),
                            o.FormOf(other), ob->GetTransform());
}

// Box2D's broad phase, walked directly: the same tree in the same order as b2World::QueryAABB,
// without a virtual call per candidate.
bool PhysicsWorld::KinematicQuery::QueryCallback(int32 proxyId) {
  const b2Fixture* other = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId))->fixture;
  PhysicsShape* o = PhysicsShape::FromFixture(other);
  if (!o || !Hits(*o, other)) return true;
  int32_t index = world->FindOrCreatePair(*self, *o);
  world->pairs_[static_cast<std::size_t>(index)].overlapStep = world->stepIndex_;
  return true;
}

// The grid names every shape that can overlap, but not in the broad phase's order, and new pairs
// are numbered (so their events ordered) as they are found. Pairs that exist only get this step's
// mark, in any order, and a lone new pair has no order to keep; with two or more new ones the
// broad phase is walked as before. False when the broad phase must be walked.
bool PhysicsWorld::QueryGrid(KinematicQuery& q, const b2AABB& box) {
  PhysicsShape* fresh = nullptr;
  int freshCount = 0;
  bool searched = grid_.ForEachNear(box, [&](PhysicsShape& o) {
    bool hit = false;
    for (const b2Fixture* other : o.fixtures_) {
      if (q.Hits(o, other)) {
        hit = true;
        break;
      }
    }
    if (!hit) return;
    PhysicsShape* lo = q.self->id_ < o.id_ ? q.self : &o;
    PhysicsShape* hi = lo == q.self ? &o : q.self;
    int32_t index = table_.Find(PairKey(lo->id_, hi->id_));
    if (index != PairTable::kNone) {
      pairs_[static_cast<std::size_t>(index)].overlapStep = stepIndex_;
    } else {
      fresh = &o;
      ++freshCount;
    }
  });
  if (!searched || freshCount > 1) return false;
  if (fresh) {
    int32_t index = FindOrCreatePair(*q.self, *fresh);
    pairs_[static_cast<std::size_t>(index)].overlapStep = stepIndex_;
  }
  return true;
}

void PhysicsWorld::RunKinematicPass() {
  // A kinematic shape that has not moved, in surroundings that have not changed, overlaps what
  // it overlapped last step, except for shapes that moved, and those query it themselves.
  // Bodies are read once per shape here; what the second loop needs of them (which shapes are
  // kinematic, which are on and not dynamic) is kept for this pass only, since bodies can be
  // switched, retyped and moved directly on Box2D between steps.
  kinematic_.clear();
  // Sleepers are looked for here, on the bodies read anyway, for WakeBodiesIn until the next step.
  bool sleeper = false;
  int64_t proxies = 0;
  for (PhysicsShape* s : attached_) {
    b2Body* body = s->body_;
    s->querying_ = false;
    const bool on = body && body->IsEnabled();
    const b2BodyType type = on ? body->GetType() : b2_dynamicBody;  // off: as dynamic
    if (on) {
      proxies += s->proxies_;
      sleeper = sleeper || (type == b2_dynamicBody && !body->IsAwake());
    }
    s->nonDynamic_ = type != b2_dynamicBody;
    // The grid holds every non-dynamic shape the broad phase holds, where it is now.
    if (type == b2_dynamicBody || s->fixtures_.empty()) {
      if (s->inGrid_) grid_.Remove(*s);
    } else if (s->gridStale_ || !s->inGrid_ || !SamePose(body->GetTransform(), s->griddedAt_)) {
      s->griddedAt_ = body->GetTransform();
      s->gridStale_ = false;
      grid_.Place(*s, BoundsOf(s->fixtures_, s->griddedAt_));
    }
    if (type != b2_kinematicBody) {
      s->queryStale_ = true;
      continue;
    }
    kinematic_.push_back(s);
    const b2Transform& at = body->GetTransform();
    s->querying_ = s->queryStale_ || s->queriedEpoch_ != staticEpoch_ || !SamePose(at, s->queriedAt_);
    if (!s->querying_) continue;
    s->queriedAt_ = at;
    s->queriedEpoch_ = staticEpoch_;
    s->queryStale_ = false;
  }
  // WakeBodiesIn's query can only find bodies with proxies. When every proxy is one of these
  // shapes', the answer covers them all; otherwise (fixtures made on Box2D directly) it walks.
  if (proxies == world_->GetProxyCount()) {
    anySleeper_ = sleeper;
    sleepersKnown_ = true;
    sleepersAt_ = stepIndex_;
  } else {
    sleepersKnown_ = false;
  }
  KinematicQuery q;
  q.world = this;
  q.broadPhase = &world_->GetContactManager().m_broadPhase;
  for (PhysicsShape* s : kinematic_) {
    b2Body* body = s->body_;
    if (!s->querying_) {
      for (int32_t index : s->pairList_) {
        Pair& p = pairs_[static_cast<std::size_t>(index)];
        const PhysicsShape* o = p.a == s ? p.b : p.a;
        if (!o->nonDynamic_ || o->querying_) continue;  // pairs name attached shapes only, all seen above
        if (p.overlapStep + 1 == stepIndex_) p.overlapStep = stepIndex_;
      }
      continue;
    }
    q.self = s;
    q.sb = body;
    for (std::size_t k = 0; k < s->fixtures_.size(); ++k) {
      const b2Fixture* f = s->fixtures_[k];
      q.fixture = f;
      q.form = &s->forms_[k];
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
      if (!QueryGrid(q, box)) q.broadPhase->Query(&q, box);
    }
  }
}

void PhysicsWorld::CollectEvents() {
  const bool stays = !listener_ || listener_->WantsStay();
  // A shape's answer is kept under the listener's version (even keys) or, without one, under a
  // number given to every collection in every world (odd keys), so it is never taken for one
  // asked under another. Nothing runs between the answers of one pass that could change them.
  static uint64_t passes = 0;
  ++passes;
  const uint64_t version = listener_ ? listener_->StayAnswersVersion() : 0;
  const uint64_t key = version != 0 ? version << 1 : (passes << 1) | 1;
  auto hears = [this, key](PhysicsShape& s) {
    if (s.stayPass_ != key) {
      s.stayPass_ = key;
      s.hearsStay_ = listener_->HearsStay(s);
    }
    return s.hearsStay_;
  };
  // Live pairs in slot order, found word by word in the live-slot bits (most slots are free).
  for (std::size_t w = 0; w < liveSlots_.size(); ++w) {
    for (uint64_t bits = liveSlots_[w]; bits != 0; bits &= bits - 1) {
      const std::size_t i = w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
      Pair& p = pairs_[i];
      auto index = static_cast<int32_t>(i);
      bool touching = p.contacts > 0 || p.overlapStep == stepIndex_;
      if (touching) {
        if (!p.enterQueued) {
          p.enterQueued = true;
          Push(p.trigger ? ContactEventType::TriggerEnter : ContactEventType::CollisionEnter, index);
        } else if (stays && p.trigger && p.entered && (!listener_ || hears(*p.a) || hears(*p.b))) {
          Push(ContactEventType::TriggerStay, index);
        }
      } else {
        if (p.entered)
          Push(p.trigger ? ContactEventType::TriggerExit : ContactEventType::CollisionExit, index);
        FreePair(index);
      }
    }
  }
}

void PhysicsWorld::Dispatch() {
  dispatching_ = true;
  // Deliveries may queue more events (exits of shapes disabled by a callback); they go out in
  // this same pass. Copy each event: the queue may grow under us.
  for (nextEvent_ = 0; nextEvent_ < events_.size();) {
    ContactEvent e = events_[nextEvent_++];
    if (e.type == ContactEventType::None) continue;
    bool enter = e.type == ContactEventType::TriggerEnter || e.type == ContactEventType::CollisionEnter;
    if (!e.IsExit()) {
      const Pair& p = pairs_[static_cast<std::size_t>(e.pair)];
      if (!p.alive || p.serial != e.serial) continue;  // ended before its turn
    }
    // Entered before the callbacks run: one of them may disable a side, which must then report
    // exit for this pair.
    if (enter) pairs_[static_cast<std::size_t>(e.pair)].entered = true;
    bool delivered = listener_ ? listener_->Deliver(e) : true;
    if (enter && !delivered) {
      Pair& p = pairs_[static_cast<std::size_t>(e.pair)];
      if (p.alive && p.serial == e.serial) p.entered = false;
    }
  }
  events_.clear();
  nextEvent_ = 0;
  dispatching_ = false;
}

// ---- layer matrix ----

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  uint32_t ra = matrix_[a], rb = matrix_[b];
  if (ignore) {
    matrix_[a] &= ~(1u << b);
    matrix_[b] &= ~(1u << a);
  } else {
    matrix_[a] |= 1u << b;
    matrix_[b] |= 1u << a;
  }
  if (ra == matrix_[a] && rb == matrix_[b]) return;
  TouchStatic();
  for (PhysicsShape* s : attached_) {
    if (s->layer_ != a && s->layer_ != b) continue;
    for (b2Fixture* f : s->fixtures_) f->Refilter();
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return ((matrix_[a] >> b) & 1u) == 0;
}

uint32_t PhysicsWorld::GetLayerCollisionMask(int layer) const {
  if (layer < 0 || layer > 31) return 0;
  return matrix_[layer];
}

void PhysicsWorld::SetLayerCollisionMask(int layer, uint32_t mask) {
  if (layer < 0 || layer > 31) return;
  for (int other = 0; other < 32; ++other) IgnoreLayerCollision(layer, other, ((mask >> other) & 1u) == 0);
}

bool PhysicsWorld::IsTouching(const PhysicsShape& a, const PhysicsShape& b) const {
  if (a.id_ == 0 || b.id_ == 0 || &a == &b) return false;
  uint64_t key = a.id_ < b.id_ ? PairKey(a.id_, b.id_) : PairKey(b.id_, a.id_);
  int32_t index = table_.Find(key);
  return index != PairTable::kNone && pairs_[static_cast<std::size_t>(index)].entered;
}

bool PhysicsWorld::IsTouchingLayers(const PhysicsShape& s, uint32_t layerMask) const {
  if (s.id_ == 0) return false;
  for (const Pair& p : pairs_) {
    if (!p.alive || !p.entered) continue;
    const PhysicsShape* other = p.a == &s ? p.b : (p.b == &s ? p.a : nullptr);
    if (other && ((layerMask >> other->layer_) & 1u) != 0) return true;
  }
  return false;
}

void PhysicsWorld::WakeBodiesIn(const b2AABB& box) {
  if (!sleepersKnown_ || sleepersAt_ != stepIndex_) {
    anySleeper_ = false;
    for (b2Body* b = world_->GetBodyList(); b && !anySleeper_; b = b->GetNext())
      anySleeper_ = b->GetType() == b2_dynamicBody && b->IsEnabled() && !b->IsAwake();
    sleepersKnown_ = true;
    sleepersAt_ = stepIndex_;
  }
  if (!anySleeper_) return;
  QueryFixtures(*world_, box, [](b2Fixture* f) {
    b2Body* b = f->GetBody();
    if (b->GetType() == b2_dynamicBody && !b->IsAwake()) b->SetAwake(true);
    return true;
  });
}

// ---- queries ----

bool PhysicsWorld::Accepts(const PhysicsShape& s, const QueryFilter& f) const {
  if (((f.layerMask >> s.layer_) & 1u) == 0) return false;
  return f.hitTriggers || !s.trigger_;
}

void PhysicsWorld::FinishHits(bool all) {
  std::sort(hits_.begin(), hits_.end(), [](const Hit& x, const Hit& y) { return x.fraction < y.fraction; });
  // One hit per shape (its nearest fixture), in distance order.
  ++queryMark_;
  std::size_t out = 0;
  for (std::size_t i = 0; i < hits_.size(); ++i) {
    PhysicsShape* s = hits_[i].shape;
    if (s->queryMark_ == queryMark_) continue;
    s->queryMark_ = queryMark_;
    hits_[out++] = hits_[i];
    if (!all) break;
  }
  hits_.resize(out);
}

std::span<PhysicsShape* const> PhysicsWorld::FinishShapes() {
  ++queryMark_;
  std::size_t out = 0;
  for (std::size_t i = 0; i < shapes_.size(); ++i) {
    PhysicsShape* s = shapes_[i];
    if (s->queryMark_ == queryMark_) continue;
    s->queryMark_ = queryMark_;
    shapes_[out++] = s;
  }
  shapes_.resize(out);
  return shapes_;
}

std::span<const PhysicsWorld::Hit> PhysicsWorld::RayCast(Vec2 origin, Vec2 direction, float distance,
                                                         const QueryFilter& filter, bool all) {
  hits_.clear();
  if (!IsFinite(origin) || !IsFinite(direction)) return {};
  Vec2 dir = direction.Normalized();
  distance = CleanDistance(distance);
  if (filter.startInColliders) {
    // Box2D ignores a shape the ray starts in; report it at the origin instead.
    for (PhysicsShape* s : OverlapPoint(origin, filter, all)) {
      Hit h;
      h.shape = s;
      h.point = origin;
      h.centroid = origin;
      h.normal = -dir;
      hits_.push_back(h);
    }
    if (!all && !hits_.empty()) return hits_;
  }
  if (distance <= 0 || dir.SqrLength() == 0) {
    FinishHits(all);
    return hits_;
  }
  struct Ray final : b2RayCastCallback {
    PhysicsWorld* world;
    const QueryFilter* filter;
    bool all;
    float distance;
    Vec2 origin, dir;
    Hit best;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
      PhysicsShape* s = PhysicsShape::FromFixture(f);
      if (!s || !world->Accepts(*s, *filter)) return -1.0f;
      Hit h;
      h.shape = s;
      h.point = FromB2(point);
      h.normal = FromB2(normal);
      h.fraction = fraction;
      h.distance = fraction * distance;
      h.centroid = h.point;
      if (all) {
        world->hits_.push_back(h);
        return 1.0f;
      }
      if (!best.shape || fraction < best.fraction) best = h;
      return fraction;
    }
  } ray;
  ray.world = this;
  ray.filter = &filter;
  ray.all = all;
  ray.distance = distance;
  ray.origin = origin;
  ray.dir = dir;
  world_->RayCast(&ray, ToB2(origin), ToB2(origin + dir * distance));
  if (!all && ray.best.shape) hits_.push_back(ray.best);
  FinishHits(all);
  return hits_;
}

std::span<const PhysicsWorld::Hit> PhysicsWorld::ShapeCast(const b2Shape& shape, Vec2 origin,
                                                           float angleDegrees, Vec2 direction, float distance,
                                                           const QueryFilter& filter, bool all) {
  hits_.clear();
  if (!IsFinite(origin) || !IsFinite(direction) || !std::isfinite(angleDegrees)) return {};
  Vec2 dir = direction.Normalized();
  distance = dir.SqrLength() == 0 ? 0 : CleanDistance(distance);
  b2Transform start(ToB2(origin), b2Rot(angleDegrees * runtime::kDeg2Rad));
  b2Vec2 translation = ToB2(dir * distance);
  b2AABB box;
  shape.ComputeAABB(&box, start, 0);
  b2AABB end = box;
  end.lowerBound += translation;
  end.upperBound += translation;
  box.Combine(end);

  struct Cast {
    PhysicsWorld* world;
    const QueryFilter* filter;
    const b2Shape* shape;
    b2Transform start;
    b2Vec2 translation;
    float distance;
    Vec2 origin, dir;
    bool operator()(b2Fixture* f) const {
      PhysicsShape* s = PhysicsShape::FromFixture(f);
      if (!s || !world->Accepts(*s, *filter)) return true;
      const b2Transform& xf = f->GetBody()->GetTransform();
      if (b2TestOverlap(f->GetShape(), 0, shape, 0, xf, start)) {
        if (filter->startInColliders) {
          Hit h;
          h.shape = s;
          h.point = s->ClosestPoint(origin);
          h.normal = -dir;
          h.centroid = origin;
          world->hits_.push_back(h);
        }
        return true;
      }
      if (distance <= 0) return true;
      b2ShapeCastInput in;
      in.proxyA.Set(f->GetShape(), 0);
      in.proxyB.Set(shape, 0);
      in.transformA = xf;
      in.transformB = start;
      in.translationB = translation;
      b2ShapeCastOutput out;
      if (!b2ShapeCast(&out, &in) || out.lambda < 0 || out.lambda > 1) return true;
      Hit h;
      h.shape = s;
      h.point = FromB2(out.point);
      h.normal = FromB2(out.normal);
      h.fraction = out.lambda;
      h.distance = out.lambda * distance;
      h.centroid = origin + dir * h.distance;
      world->hits_.push_back(h);
      return true;
    }
  } cast;
  cast.world = this;
  cast.filter = &filter;
  cast.shape = &shape;
  cast.start = start;
  cast.translation = translation;
  cast.distance = distance;
  cast.origin = origin;
  cast.dir = dir;
  QueryFixtures(*world_, box, cast);
  FinishHits(all);
  return hits_;
}

std::span<PhysicsShape* const> PhysicsWorld::Overlap(const b2Shape& shape, Vec2 position, float angleDegrees,
                                                     const QueryFilter& filter, bool all) {
  shapes_.clear();
  if (!IsFinite(position) || !std::isfinite(angleDegrees)) return {};
  b2Transform xf(ToB2(position), b2Rot(angleDegrees * runtime::kDeg2Rad));
  b2AABB box;
  shape.ComputeAABB(&box, xf, 0);
  struct Over {
    PhysicsWorld* world;
    const QueryFilter* filter;
    const b2Shape* shape;
    b2Transform xf;
    bool all;
    bool operator()(b2Fixture* f) const {
      PhysicsShape* s = PhysicsShape::FromFixture(f);
      if (!s || !world->Accepts(*s, *filter)) return true;
      if (!b2TestOverlap(f->GetShape(), 0, shape, 0, f->GetBody()->GetTransform(), xf)) return true;
      world->shapes_.push_back(s);
      return all;
    }
  } over;
  over.world = this;
  over.filter = &filter;
  over.shape = &shape;
  over.xf = xf;
  over.all = all;
  QueryFixtures(*world_, box, over);
  return FinishShapes();
}

std::span<PhysicsShape* const> PhysicsWorld::OverlapPoint(Vec2 point, const QueryFilter& filter, bool all) {
  shapes_.clear();
  if (!IsFinite(point)) return {};
  b2AABB box;
  box.lowerBound = ToB2(point) - b2Vec2(b2_linearSlop, b2_linearSlop);
  box.upperBound = ToB2(point) + b2Vec2(b2_linearSlop, b2_linearSlop);
  struct AtPoint {
    PhysicsWorld* world;
    const QueryFilter* filter;
    b2Vec2 p;
    bool all;
    bool operator()(b2Fixture* f) const {
      PhysicsShape* s = PhysicsShape::FromFixture(f);
      if (!s || !world->Accepts(*s, *filter) || !f->TestPoint(p)) return true;
      world->shapes_.push_back(s);
      return all;
    }
  } at;
  at.world = this;
  at.filter = &filter;
  at.p = ToB2(point);
  at.all = all;
  QueryFixtures(*world_, box, at);
  return FinishShapes();
}

}  // namespace engine::physics
