/*
 * Ties a Box2D body to a Transform in both directions. The body is created switched off on the
 * first enable and is kept through later disables; setters store their value in a field and pass
 * it on if the body exists. Around a step, SyncToBody first takes over Transform changes and turns
 * pending moves into velocities, then SyncFromBody restores the velocities and writes the new pose
 * back. The Transform's version number tells outside changes from the component's own writes, so
 * syncedVersion_ must be updated with each of them.
 */
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Box2DConvert.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ComponentBridge.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/GameObject.h"

namespace engine::physics {

using runtime::kDeg2Rad;
using runtime::kRad2Deg;
using runtime::Transform;
using runtime::Vec2;

namespace {

b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    default:
      return b2_dynamicBody;
  }
}

bool Finite(float v) {
  return std::isfinite(v);
}

}  // namespace

// Colliders lose their pointer to this component before the body goes. After OnDestroy the list is
// empty and body_ is null, so the body is not destroyed twice.
Rigidbody2D::~Rigidbody2D() {
  for (Collider2D* c : colliders_) c->rigidbody_ = nullptr;
  ComponentBridge::RigidbodyLinked();
  colliders_.clear();
  if (body_) PhysicsWorld::Instance().DestroyBody(body_);
  if (bridgeIndex_ >= 0) ComponentBridge::Instance().RemoveBody(*this);
}

// Returns the existing body or makes one from the stored fields, so values set earlier take
// effect. Null when the world gives no body.
b2Body* Rigidbody2D::EnsureBody() {
  if (body_) return body_;
  const Transform& t = transform();
  b2BodyDef def;
  def.type = ToB2(bodyType_);
  def.position = physics::ToB2(t.position());
  def.angle = t.rotation() * kDeg2Rad;
  def.linearVelocity = physics::ToB2(velocity_);
  def.angularVelocity = angularVelocity_ * kDeg2Rad;
  def.gravityScale = gravityScale_;
  def.linearDamping = drag_;
  def.angularDamping = angularDrag_;
  def.fixedRotation = freezeRotation_;
  def.bullet = detection_ == CollisionDetectionMode2D::Continuous;
  def.enabled = false;  // UpdateEnabled turns it on once the component is live
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = PhysicsWorld::Instance().CreateBody(def);
  if (!body_) return nullptr;
  syncedVersion_ = t.version();
  lastPosition_ = def.position;
  lastAngle_ = def.angle;
  ApplyMass();
  return body_;
}

// Sets the chosen mass while keeping the fixtures' centre and mass distribution. Box2D gives
// inertia about the body origin, so the centre's share is taken off, the rest scaled by the mass
// ratio and the share added back at the new mass. With fixture mass 2, inertia 10 and the centre 1
// unit away, 10 - 2 = 8 about the centre; at mass 1 that is 4, and 4 + 1 = 5 is set.
void Rigidbody2D::ApplyMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  // Box2D derives the centre and inertia from the fixtures; keep those, but at this mass.
  body_->ResetMassData();
  b2MassData md;
  body_->GetMassData(&md);
  float centre2 = b2Dot(md.center, md.center);
  float inertia = 0;
  if (md.mass > 0) {
    float aboutCentre = md.I - md.mass * centre2;
    inertia = aboutCentre * (mass_ / md.mass);
  } else {
    md.center.SetZero();
    centre2 = 0;
  }
  md.mass = mass_;
  // Box2D needs a positive inertia about the centre once the centre's share is removed; a
  // vanishing one, as with fixed rotation, is passed as 0, which means no turning.
  md.I = inertia > 1e-7f ? inertia + mass_ * centre2 : 0.0f;
  body_->SetMassData(&md);
}

// The body is on only while the component is live and simulated, so either switch alone can take
// it out.
void Rigidbody2D::UpdateEnabled() {
  bool on = live_ && simulated_;
  if (!body_ || body_->IsEnabled() == on) return;
  body_->SetEnabled(on);
  if (on && !body_->IsAwake()) PhysicsWorld::Instance().SleepChanged();  // a sleeper is back
  // Kinematic shapes at rest must look again at a static body that appeared or vanished.
  if (body_->GetType() == b2_staticBody) PhysicsWorld::Instance().TouchStatic();
}

void Rigidbody2D::OnEnable() {
  live_ = true;
  if (!EnsureBody()) return;
  const Transform& t = transform();
  // The Transform may have moved while the body was off. The pose is taken before switching on, so
  // the fixtures enter the broad phase at the new place.
  if (t.version() != syncedVersion_) {
    body_->SetTransform(physics::ToB2(t.position()), t.rotation() * kDeg2Rad);
    syncedVersion_ = t.version();
    lastPosition_ = body_->GetPosition();
    lastAngle_ = body_->GetAngle();
  }
  UpdateEnabled();
  if (bodyType_ != RigidbodyType2D::Static) body_->SetAwake(true);
  ComponentBridge::Instance().AddBody(*this);
  AdoptColliders(transform());
}

// Walks down from this object and reconnects active colliders not yet attached here. An inactive
// child or one with its own Rigidbody2D ends the walk on that branch, including everything below
// it.
void Rigidbody2D::AdoptColliders(Transform& t) {
  const auto& comps = t.gameObject().components();
  for (std::size_t i = 0; i < comps.size(); ++i) {
    auto* c = runtime::detail::ComponentAs<Collider2D>(comps[i]);  // the cast, remembered per type
    if (c && c->isActiveAndEnabled() && (c->rigidbody_ != this || !c->attached_)) c->Reconnect();
  }
  for (std::size_t i = 0; i < t.children().size(); ++i) {
    Transform* child = t.children()[i];
    if (!child->gameObject().activeSelf() || child->gameObject().GetComponent<Rigidbody2D>()) continue;
    AdoptColliders(*child);
  }
}

// Pending moves are dropped, so a later enable does not jump to an old target. The collider list
// and the body stay.
void Rigidbody2D::OnDisable() {
  live_ = false;
  hasMovePosition_ = hasMoveRotation_ = false;
  UpdateEnabled();
  ComponentBridge::Instance().RemoveBody(*this);
}

void Rigidbody2D::OnDestroy() {
  // Colliders that stay (only this component is going) move to another body or a static one.
  std::vector<Collider2D*> stay;
  // The list is moved out first, so colliders_ is already empty while the colliders connect
  // elsewhere. They must leave before the body is destroyed below.
  stay.swap(colliders_);
  ComponentBridge::RigidbodyLinked();
  for (Collider2D* c : stay) {
    c->rigidbody_ = nullptr;
    if (c->attached_) {
      c->Disconnect();
      c->Connect();
    }
  }
  if (body_) PhysicsWorld::Instance().DestroyBody(body_);
  body_ = nullptr;
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type != RigidbodyType2D::Dynamic && type != RigidbodyType2D::Kinematic &&
      type != RigidbodyType2D::Static) {
    return;
  }
  bodyType_ = type;
  if (!body_ || body_->GetType() == ToB2(type)) return;
  body_->SetType(ToB2(type));
  PhysicsWorld::Instance().TouchStatic();
  PhysicsWorld::Instance().SleepChanged();
  // SetType recomputes the mass from the fixtures, so the chosen mass has to be put back.
  ApplyMass();
}

// Steps change the body's velocity but not the field, so the body is asked first.
Vec2 Rigidbody2D::velocity() const {
  return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(Vec2 v) {
  if (!IsFinite(v)) return;
  velocity_ = v;
  if (body_) body_->SetLinearVelocity(physics::ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!Finite(degreesPerSecond)) return;
  angularVelocity_ = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody2D::SetGravityScale(float scale) {
  if (!Finite(scale)) return;
  gravityScale_ = scale;
  if (body_) {
    body_->SetGravityScale(scale);
    // Changing the scale does not wake a body in Box2D; a sleeper would go on ignoring it.
    body_->SetAwake(true);
  }
}

void Rigidbody2D::SetMass(float mass) {
  if (!Finite(mass) || mass <= 0) return;
  // Tiny positive masses are raised, 0.00001 to 0.0001 for example, while zero and negative ones
  // are refused above.
  mass_ = std::max(mass, 1e-4f);
  ApplyMass();
}

void Rigidbody2D::SetDrag(float drag) {
  if (!Finite(drag) || drag < 0) return;
  drag_ = drag;
  if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  if (!Finite(drag) || drag < 0) return;
  angularDrag_ = drag;
  if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody2D::SetFreezeRotation(bool on) {
  freezeRotation_ = on;
  if (!body_ || body_->IsFixedRotation() == on) return;
  // This too makes Box2D recompute the mass from the fixtures, hence ApplyMass afterwards.
  body_->SetFixedRotation(on);
  ApplyMass();
}

void Rigidbody2D::SetSimulated(bool on) {
  simulated_ = on;
  UpdateEnabled();
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
  detection_ = mode;
  // A Box2D bullet is also swept against other dynamic bodies, at extra cost.
  if (body_) body_->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

Vec2 Rigidbody2D::position() const {
  return body_ ? FromB2(body_->GetPosition()) : transform().position();
}

float Rigidbody2D::rotation() const {
  return body_ ? body_->GetAngle() * kRad2Deg : transform().rotation();
}

// Only notes the target; SyncToBody acts on it. A second call before the step replaces the first.
void Rigidbody2D::MovePosition(Vec2 position) {
  if (!IsFinite(position) || bodyType_ == RigidbodyType2D::Static) return;
  movePosition_ = position;
  hasMovePosition_ = true;
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (!Finite(degrees) || bodyType_ == RigidbodyType2D::Static) return;
  moveRotation_ = degrees;
  hasMoveRotation_ = true;
}

// Without a body the call is lost, not kept for later. An impulse changes the velocity at once, a
// force acts over the next step; both wake the body.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (!body_ || !IsFinite(force) || body_->GetType() != b2_dynamicBody) return;
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyLinearImpulseToCenter(physics::ToB2(force), true);
  } else {
    body_->ApplyForceToCenter(physics::ToB2(force), true);
  }
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
  if (!body_ || !IsFinite(force) || !IsFinite(worldPoint) || body_->GetType() != b2_dynamicBody) return;
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyLinearImpulse(physics::ToB2(force), physics::ToB2(worldPoint), true);
  } else {
    body_->ApplyForce(physics::ToB2(force), physics::ToB2(worldPoint), true);
  }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!body_ || !Finite(torque) || body_->GetType() != b2_dynamicBody) return;
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyAngularImpulse(torque, true);
  } else {
    body_->ApplyTorque(torque, true);
  }
}

bool Rigidbody2D::IsAwake() const {
  return body_ && body_->IsAwake();
}

void Rigidbody2D::WakeUp() {
  if (body_ && bodyType_ != RigidbodyType2D::Static) body_->SetAwake(true);
}

void Rigidbody2D::Sleep() {
  if (!body_) return;
  // Box2D also clears the velocities and gathered forces of a body put to sleep, so velocity()
  // then reads zero.
  body_->SetAwake(false);
  PhysicsWorld::Instance().SleepChanged();
}

// The list also holds colliders that are disabled at the moment, so only attached ones count.
int Rigidbody2D::attachedColliderCount() const {
  return static_cast<int>(
      std::count_if(colliders_.begin(), colliders_.end(), [](const Collider2D* c) { return c->attached_; }));
}

void Rigidbody2D::SyncPose() {
  // A body that is off keeps its old version number, which lets OnEnable notice the move later.
  if (!body_ || !body_->IsEnabled()) return;
  const Transform& t = gameObject().transform();
  if (t.version() != syncedVersion_) {
    // Code moved the Transform: the body follows (a teleport, as in the editor-driven engines).
    body_->SetTransform(physics::ToB2(t.position()), t.rotation() * kDeg2Rad);
    syncedVersion_ = t.version();
    lastPosition_ = body_->GetPosition();
    lastAngle_ = body_->GetAngle();
    if (body_->GetType() != b2_staticBody) {
      body_->SetAwake(true);
    } else {
      // A static body cannot be woken itself; instead sleepers at its new place are woken to react
      // to it.
      for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
        PhysicsWorld::Instance().WakeBodiesIn(f->GetAABB(0));
      }
    }
  }
}

void Rigidbody2D::SyncToBody(float dt) {
  SyncPose();
  if (!body_ || !body_->IsEnabled()) return;
  if (hasMovePosition_ || hasMoveRotation_) {
    // Both velocities are saved even if one move is pending, because SyncFromBody restores both.
    savedVelocity_ = body_->GetLinearVelocity();
    savedAngularVelocity_ = body_->GetAngularVelocity();
    float inv = 1.0f / dt;
    // The speed that covers the gap in one step: from x = 1 to x = 2 with dt = 0.02 it is 50 units
    // per second. dt must be above zero.
    if (hasMovePosition_)
      body_->SetLinearVelocity(inv * (physics::ToB2(movePosition_) - body_->GetPosition()));
    // The angle is not wrapped: from 10 to 350 degrees this asks for 340 forwards, not 20 back.
    if (hasMoveRotation_) body_->SetAngularVelocity((moveRotation_ * kDeg2Rad - body_->GetAngle()) * inv);
    body_->SetAwake(true);
  }
}

void Rigidbody2D::SyncFromBody() {
  if (!body_ || !body_->IsEnabled()) return;
  if (hasMovePosition_ || hasMoveRotation_) {
    // The move lasts one step. Without this the body would coast on at the move's speed; velocity
    // gained during the step is dropped as well.
    body_->SetLinearVelocity(savedVelocity_);
    body_->SetAngularVelocity(savedAngularVelocity_);
    hasMovePosition_ = hasMoveRotation_ = false;
  }
  if (body_->GetType() == b2_staticBody) return;
  b2Vec2 p = body_->GetPosition();
  float a = body_->GetAngle();
  // A body at rest leaves its Transform untouched, so the version does not change for nothing.
  if (p == lastPosition_ && a == lastAngle_) return;
  Transform& t = gameObject().transform();
  if (p != lastPosition_) t.SetPosition(FromB2(p));
  if (a != lastAngle_) t.SetRotation(a * kRad2Deg);
  lastPosition_ = p;
  lastAngle_ = a;
  // Read after both writes; otherwise the next SyncPose would take them for an outside move and
  // teleport the body.
  syncedVersion_ = t.version();
  // The write moved the colliders with the body, not relative to it: nothing to rebuild. (Their
  // own changes were taken just before the step.)
  for (Collider2D* c : colliders_) {
    if (!c->attached_) continue;
    c->syncedVersion_ = c->gameObject().transform().version();
    c->syncedBodyVersion_ = syncedVersion_;
  }
}

}  // namespace engine::physics
