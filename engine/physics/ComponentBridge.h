#pragma once
// Connects the Box2D world to the runtime's components: before each step it moves bodies and
// shapes whose Transforms changed, after it writes moving bodies back to their Transforms, and it
// hands each trigger and collision event to the components of both sides.

#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Component.h"

namespace engine::runtime {
class GameObject;
}

namespace engine::physics {

class Collider2D;
class Rigidbody2D;

class ComponentBridge final : public PhysicsWorld::Listener {
 public:
  // Installs itself as the world's listener and the runtime's layer listener on first use.
  static ComponentBridge& Instance();

  void AddBody(Rigidbody2D& rb);
  void RemoveBody(Rigidbody2D& rb);
  void AddCollider(Collider2D& c);
  void RemoveCollider(Collider2D& c);

  // Moves bodies and shapes to Transforms changed since the last step, without stepping.
  void SyncTransforms();

  void BeforeStep(float dt) override;
  void AfterStep() override;
  bool Deliver(const ContactEvent& event) override;
  bool WantsStay() const override { return runtime::Component::StayListeners() > 0; }
  bool HearsStay(const PhysicsShape& s) const override;
  // Answers depend on the components attached (the runtime's hierarchy version) and on which
  // rigidbody each collider sends to (links).
  uint64_t StayAnswersVersion() const override;
  // A collider's rigidbody changed.
  static void RigidbodyLinked() { ++links_; }

 private:
  ComponentBridge();
  static void OnLayerChanged(runtime::GameObject& obj, int oldLayer);
  static void SendToSide(Collider2D& self, Collider2D& other, const ContactEvent& e, bool selfIsA);
  static bool HearsStay(const Collider2D& c);
  template <class T>
  static void AddTo(std::vector<T*>& list, T& item);
  template <class T>
  static void RemoveFrom(std::vector<T*>& list, T& item);

  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  static inline uint64_t links_ = 0;
  mutable uint64_t stayVersion_ = 1;
  mutable uint64_t stayHierarchy_ = 0;
  mutable uint64_t stayLinks_ = 0;
};

}  // namespace engine::physics
