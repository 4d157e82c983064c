#pragma once
// Base of the hero's pooled projectiles: a 2D body that flies by itself and returns to its pool
// by deactivating, on impact or when its lifetime runs out (ExtendWhenDisable first).

#include "engine/runtime/Component.h"
#include "engine/runtime/Coroutine.h"
#include "engine/runtime/Math.h"
#include "game/core/PoolName.h"

namespace engine::physics {
class Rigidbody2D;
}

namespace engine::render {
class SpriteRenderer;
}

namespace game {

class BulletBase : public engine::runtime::Component {
 public:
  engine::physics::Rigidbody2D* rig = nullptr;
  float timeDisable = 0.5f;  // lifetime in seconds
  engine::runtime::WaitForSeconds waitDisable{0.5f};
  float fireForce = 0;
  bool isBulletPlayer = true;

  // The trigger made at wake when the object has no body of its own (prefabs name only game
  // components): a dynamic body without gravity, so contacts with every kind of body report.
  float colliderRadius = 0.08f;

  template <class V>
  void Visit(V& v) {
    v("timeDisable", timeDisable);
    v("colliderRadius", colliderRadius);
    v("fireForce", fireForce);
    v("isBulletPlayer", isBulletPlayer);
  }

  void Awake() override;

  // direction is the full velocity (speed applied).
  virtual void Shoot(engine::runtime::Vec3 direction, bool isPlayerBuller);
  // Runs when the lifetime ends, just before the object deactivates.
  virtual void ExtendWhenDisable();

  engine::runtime::Routine AutoDisable();

 public:
  // Helpers shared by the hero's shots and their parts.
  // True for what a hero's shot never strikes: the hero and the other shots.
  static bool IsFriendly(engine::physics::Collider2D& other);
  // Places a pooled effect (by pool name) and activates it.
  static void PlaceEffect(const char* pool, engine::runtime::Vec2 position, float rotation = 0);
  static void PlaceEffect(PoolName& pool, engine::runtime::Vec2 position, float rotation = 0);
  // True for what the straight shots fly over: the defended wall the hero stands behind and bodies
  // already dying (moved off the enemy layer), so the shots reach the living enemies.
  static bool PassesThrough(engine::runtime::GameObject& hit);
  // IsFriendly(other) || PassesThrough(other's object) in one walk up the hierarchy: the straight
  // shots ask both on every contact they enter, and each alone walks to the root for a miss.
  static bool IgnoresHit(engine::physics::Collider2D& other);
  // The straight shots' strike with the hero's damage now: an enemy takes it, a breakable obstacle
  // takes it with the breaking sound, a hard one takes 0 (its hit reaction) with a clink.
  static void StrikeWithHeroDamage(engine::physics::Collider2D& other, engine::runtime::Vec3 direction);
  // Dresses a bullet in the equipped gun's look at its level ("TextureGun/<gun>/<n>"): a shape
  // drawn by a ShapeRenderer, or the loaded sprite for a plain sprite renderer.
  static void ApplyBulletSprite(engine::render::SpriteRenderer* renderer);
  // The gravity-free dynamic body of a shot on `obj`, made when it has none.
  static engine::physics::Rigidbody2D* EnsureShotBody(engine::runtime::GameObject& obj);
  // Velocity, stored direction and rotation of a straight shot; returns the angle in degrees.
  float Launch(engine::runtime::Vec3 direction);
};

}  // namespace game
