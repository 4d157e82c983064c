#pragma once
// The physics of a projectile or blast that its prefab does not spell out: a kinematic body (it
// moves by velocity or by tween) with a circular trigger, so its contacts with the hero's
// kinematic body and with static props are reported.

namespace engine::physics {
class Collider2D;
class Rigidbody2D;
}  // namespace engine::physics
namespace engine::runtime {
class GameObject;
}

namespace game {

// Adds what is missing and returns the object's body and collider.
void EnsureTriggerBody(engine::runtime::GameObject& obj, float radius, engine::physics::Rigidbody2D** body,
                       engine::physics::Collider2D** collider);

}  // namespace game
