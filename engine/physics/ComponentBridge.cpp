/*
 * Carries data both ways around a physics step and turns contact events into component calls.
 * BeforeStep pushes changed Transforms into Box2D, AfterStep pulls moved bodies back out, and
 * Deliver serves the sides an event names, first the collider's own object and then its
 * rigidbody's object if that is another. Versions and remembered poses let unchanged items be
 * skipped. Handlers may destroy objects during delivery, so liveness is checked again between
 * calls.
 */
#include "engine/physics/ComponentBridge.h"

#include <optional>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

namespace engine::physics {

using runtime::Component;
using runtime::GameObject;

namespace {

bool Gone(const Collider2D& c) {
  return c.IsDestroyed() || c.gameObject().IsDestroyed();
}

// Calls the message on every component of obj. Enter and stay stop once either side is going
// away; exits always finish.
void SendToObject(GameObject& obj, ContactEventType type, Collider2D& other, Collision2D* collision) {
  const std::vector<Component*>& comps = obj.components();
  bool exit = type == ContactEventType::TriggerExit || type == ContactEventType::CollisionExit;
  // Indexing with the size read on each turn stays valid when a handler adds a component, where an
  // iterator could dangle.
  for (std::size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i];
    if (c->IsDestroyed()) continue;
    switch (type) {
      case ContactEventType::TriggerEnter:
        c->OnTriggerEnter2D(other);
        break;
      case ContactEventType::TriggerStay:
        c->OnTriggerStay2D(other);
        break;
      case ContactEventType::TriggerExit:
        c->OnTriggerExit2D(other);
        break;
      case ContactEventType::CollisionEnter:
        c->OnCollisionEnter2D(*collision);
        break;
      case ContactEventType::CollisionExit:
        c->OnCollisionExit2D(*collision);
        break;
      default:
        return;
    }
    if (!exit && (obj.IsDestroyed() || Gone(other))) return;
  }
}

}  // namespace

void ComponentBridge::SendToSide(Collider2D& self, Collider2D& other, const ContactEvent& e, bool selfIsA) {
  if (Gone(self)) return;
  if (e.type == ContactEventType::TriggerStay && !HearsStay(self)) return;
  // Trigger messages (most) take no Collision2D: it is filled in only for collisions.
  std::optional<Collision2D> storage;
  Collision2D* col = nullptr;
  if (e.type == ContactEventType::CollisionEnter || e.type == ContactEventType::CollisionExit) {
    Collision2D& collision = storage.emplace();
    collision.collider = &other;
    collision.otherCollider = &self;
    collision.rigidbody = other.attachedRigidbody();
    collision.otherRigidbody = self.attachedRigidbody();
    // The event holds the velocity as side A sees it, so side B gets it negated.
    collision.relativeVelocity = selfIsA ? e.relativeVelocity : -e.relativeVelocity;
    if (e.type == ContactEventType::CollisionEnter) {
      collision.contactCount = e.pointCount;
      for (int i = 0; i < e.pointCount && i < 2; ++i) {
        collision.contacts[i].point = e.points[i];
        // The receiver's normal must point from the other collider towards itself. With an event
        // normal of (1, 0), A gets (-1, 0) and B gets (1, 0).
        collision.contacts[i].normal = selfIsA ? -e.normal : e.normal;
        collision.contacts[i].separation = e.separations[i];
      }
    }
    col = &collision;
  }
  GameObject& obj = self.gameObject();
  // Uses rigidbody_ because attachedRigidbody() is null once the collider is disabled, and its
  // exit must still reach the body's object.
  Rigidbody2D* rb = self.rigidbody_;
  SendToObject(obj, e.type, other, col);
  if (rb && &rb->gameObject() != &obj && !rb->IsDestroyed()) {
    bool exit = e.IsExit();
    // The first round of handlers may have destroyed either side, which ends an enter or stay here
    // but not an exit.
    if (!exit && (Gone(self) || Gone(other))) return;
    SendToObject(rb->gameObject(), e.type, other, col);
  }
}

template <class T>
void ComponentBridge::AddTo(std::vector<T*>& list, T& item) {
  // bridgeIndex_ is the item's place in the list, or -1 when it is in none, so adding twice has no
  // effect.
  if (item.bridgeIndex_ >= 0) return;
  item.bridgeIndex_ = static_cast<int32_t>(list.size());
  list.push_back(&item);
}

template <class T>
void ComponentBridge::RemoveFrom(std::vector<T*>& list, T& item) {
  int32_t index = item.bridgeIndex_;
  if (index < 0) return;
  T* last = list.back();
  // Fills the gap with the last item, so removal takes constant time but does not keep order:
  // taking Q from [P, Q, R] leaves [P, R] with R's index now 1. When the item is itself the last,
  // it is written over itself, which is why its index is set to -1 only at the end.
  list[static_cast<std::size_t>(index)] = last;
  last->bridgeIndex_ = index;
  list.pop_back();
  item.bridgeIndex_ = -1;
}

ComponentBridge& ComponentBridge::Instance() {
  static ComponentBridge instance;
  return instance;
}

ComponentBridge::ComponentBridge() {
  PhysicsWorld::Instance().SetListener(this);
  GameObject::AddLayerChangedListener(&ComponentBridge::OnLayerChanged);
}

void ComponentBridge::AddBody(Rigidbody2D& rb) {
  AddTo(bodies_, rb);
}

void ComponentBridge::RemoveBody(Rigidbody2D& rb) {
  RemoveFrom(bodies_, rb);
}

void ComponentBridge::AddCollider(Collider2D& c) {
  AddTo(colliders_, c);
}

void ComponentBridge::RemoveCollider(Collider2D& c) {
  RemoveFrom(colliders_, c);
}

void ComponentBridge::SyncTransforms() {
  // Box2D does not allow bodies to be moved while its world is locked in a step.
  if (PhysicsWorld::Instance().stepping()) return;
  for (Rigidbody2D* rb : bodies_) rb->SyncPose();
  for (Collider2D* c : colliders_) c->SyncShape();
}

// The tests here are the ones the sync calls open with, read in place: most bodies and colliders
// have nothing to sync in a step, and then cost no call.
void ComponentBridge::BeforeStep(float dt) {
  for (Rigidbody2D* rb : bodies_) {
    const b2Body* body = rb->body_;
    if (!body || !body->IsEnabled()) continue;
    // A pending move request needs the sync even though the Transform has not changed.
    if (rb->gameObject().transform().version() == rb->syncedVersion_ && !rb->hasMovePosition_ &&
        !rb->hasMoveRotation_)
      continue;
    rb->SyncToBody(dt);
  }
  for (Collider2D* c : colliders_) {
    if (!c->attached_) continue;
    const runtime::Transform& t = c->gameObject().transform();
    const uint32_t v = t.version();
    const uint32_t bv = c->rigidbody_ ? c->rigidbody_->gameObject().transform().version() : v;
    // Mirrors the early returns of SyncShape; a new reason to sync added there must be added here
    // too, or the call is never made.
    if (t.parent() == c->parent_ && v == c->syncedVersion_ && bv == c->syncedBodyVersion_) continue;
    c->SyncShape();
  }
}

void ComponentBridge::AfterStep() {
  for (Rigidbody2D* rb : bodies_) {
    const b2Body* body = rb->body_;
    if (!body || !body->IsEnabled()) continue;
    // The exact comparison works because a sleeping body keeps its pose bit for bit. Skipping it
    // leaves its Transform alone, while a pending move request goes through even if the body did
    // not move.
    if (!rb->hasMovePosition_ && !rb->hasMoveRotation_ &&
        (body->GetType() == b2_staticBody ||
         (body->GetPosition() == rb->lastPosition_ && body->GetAngle() == rb->lastAngle_)))
      continue;
    rb->SyncFromBody();
  }
}

// Whether a stay message to this side would reach a component that handles it (the same objects
// SendToSide calls): most trigger pairs (shots, pickups, bodies side by side) have none.
bool ComponentBridge::HearsStay(const Collider2D& c) {
  if (c.gameObject().HandlesTriggerStay()) return true;
  const Rigidbody2D* rb = c.rigidbody_;
  return rb && !rb->IsDestroyed() && rb->gameObject().HandlesTriggerStay();
}

uint64_t ComponentBridge::StayAnswersVersion() const {
  // Folds two counters into one number, so a caller may keep its cached HearsStay answers while
  // the result is the same. Several changes between two calls raise it by just one.
  if (GameObject::HierarchyVersion() != stayHierarchy_ || links_ != stayLinks_) {
    stayHierarchy_ = GameObject::HierarchyVersion();
    stayLinks_ = links_;
    ++stayVersion_;
  }
  return stayVersion_;
}

bool ComponentBridge::HearsStay(const PhysicsShape& s) const {
  // The cast relies on the owner being the Collider2D that passed itself to its shape's
  // constructor.
  const auto* c = static_cast<const Collider2D*>(s.owner());
  return c && HearsStay(*c);
}

bool ComponentBridge::Deliver(const ContactEvent& e) {
  auto* a = static_cast<Collider2D*>(e.a->owner());
  auto* b = static_cast<Collider2D*>(e.b->owner());
  if (!a || !b) return false;
  if (!e.IsExit()) {
    // Enter and stay are dropped when either side is gone or disabled. Exits skip this test, since
    // disabling a collider is itself a cause of one.
    if (Gone(*a) || Gone(*b) || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) return false;
  }
  if (e.sides & ContactEvent::kSideA) SendToSide(*a, *b, e, true);
  if (e.sides & ContactEvent::kSideB) SendToSide(*b, *a, e, false);
  return true;
}

void ComponentBridge::OnLayerChanged(GameObject& obj, int /*oldLayer*/) {
  const std::vector<Component*>& comps = obj.components();
  for (std::size_t i = 0; i < comps.size(); ++i) {
    // Each collider takes its layer from its own object, not its rigidbody's, so only this
    // object's colliders change, and without a rebuild.
    if (auto* c = runtime::detail::ComponentAs<Collider2D>(comps[i])) c->shape_.SetLayer(obj.layer());
  }
}

}  // namespace engine::physics
