#pragma once
// A Box2D body driven by its object's Transform. Code that moves the Transform of a static or
// kinematic body moves the body at the next step; after each step the positions and rotations of
// moving bodies are written back to their Transforms. Colliders on the object and on children
// without a Rigidbody2D of their own attach to this body. Disabling the component takes the body
// out of the simulation, as simulated = false does.

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace engine::physics {

class Collider2D;

enum class RigidbodyType2D : int32_t { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D : int32_t { Force = 0, Impulse = 1 };
enum class CollisionDetectionMode2D : int32_t { Discrete = 0, Continuous = 1 };

class Rigidbody2D : public runtime::Component {
 public:
  Rigidbody2D() = default;
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
  void SetIsKinematic(bool on) { SetBodyType(on ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

  runtime::Vec2 velocity() const;
  void SetVelocity(runtime::Vec2 v);
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  // Fixed mass (not derived from the colliders' areas); the default is 1.
  float mass() const { return mass_; }
  void SetMass(float mass);
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool on);
  bool fixedRotation() const { return freezeRotation_; }
  void SetFixedRotation(bool on) { SetFreezeRotation(on); }
  // A body that is not simulated takes part in no contacts and no queries.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool on);
  CollisionDetectionMode2D collisionDetectionMode() const { return detection_; }
  void SetCollisionDetectionMode(CollisionDetectionMode2D mode);

  // The body's pose (the Transform's until the body exists).
  runtime::Vec2 position() const;
  float rotation() const;
  // Moves through the next step (as a velocity for that step), so contacts on the way report.
  // Box2D caps a body's travel at 2 units per step; use the Transform to teleport further.
  void MovePosition(runtime::Vec2 position);
  void MoveRotation(float degrees);

  void AddForce(runtime::Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceImpulse(runtime::Vec2 impulse) { AddForce(impulse, ForceMode2D::Impulse); }
  void AddForceAtPosition(runtime::Vec2 force, runtime::Vec2 worldPoint,
                          ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  bool IsAwake() const;
  bool IsSleeping() const { return !IsAwake(); }
  void WakeUp();
  void Sleep();

  int attachedColliderCount() const;
  b2Body* body() const { return body_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Collider2D;
  friend class ComponentBridge;

  b2Body* EnsureBody();
  void ApplyMass();
  void UpdateEnabled();
  void AdoptColliders(runtime::Transform& t);
  void SyncPose();
  void SyncToBody(float dt);
  void SyncFromBody();

  b2Body* body_ = nullptr;
  std::vector<Collider2D*> colliders_;  // attached, or last attached here while disabled
  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  CollisionDetectionMode2D detection_ = CollisionDetectionMode2D::Discrete;
  runtime::Vec2 velocity_;  // kept while the body does not exist
  float angularVelocity_ = 0;
  float gravityScale_ = 1;
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool freezeRotation_ = false;
  bool simulated_ = true;
  bool live_ = false;
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  runtime::Vec2 movePosition_;
  float moveRotation_ = 0;
  b2Vec2 savedVelocity_{0, 0};
  float savedAngularVelocity_ = 0;
  uint32_t syncedVersion_ = 0;
  b2Vec2 lastPosition_{0, 0};
  float lastAngle_ = 0;
  int32_t bridgeIndex_ = -1;
};

}  // namespace engine::physics
