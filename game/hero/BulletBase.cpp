/*
 * Holds what the hero's shots share: giving the object a physics body and trigger, flying it,
 * timing its end, sorting contacts and dealing damage. After Awake has prepared the body, a
 * derived Shoot typically sets the velocity through Launch and starts AutoDisable, which ends the
 * shot when its time is up. If a contact comes first, a straight shot's trigger handler asks
 * IgnoresHit, strikes through StrikeWithHeroDamage and deactivates the object. The pool, player
 * and game manager are reached through THIS pointers, which are tested for null before use.
 */
#include "game/hero/BulletBase.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <typeinfo>

#include "engine/io/Resources.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ShapeDesc.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"
#include "game/enemies/EnemyBase.h"
#include "game/hero/PlayerController.h"
#include "game/level/ObstacleBase.h"

namespace game {

using engine::runtime::GameObject;
using engine::runtime::Routine;
using engine::runtime::Vec2;
using engine::runtime::Vec3;

namespace {
constexpr int kEnemyLayer = 6;
constexpr int kDefendedWallLayer = 12;
constexpr float kRad2Deg = 57.29577951308232f;
// Whether a component is a hero shot or an enemy. Both depend only on its dynamic type, so they
// are remembered per type together (as the runtime's casts remember one answer each): the walk of
// a hit's hierarchy looks up one table per component instead of two.
struct HitKind {
  bool shot = false;
  bool enemy = false;
};

// c must not be null, since typeid reads its dynamic type. Two types that share a slot overwrite
// each other, which costs repeated casts but not a wrong answer, because the stored type is
// compared before the entry is used. The table is per thread, so it needs no lock.
HitKind HitKindOf(engine::runtime::Component* c) {
  struct Entry {
    const std::type_info* type = nullptr;
    HitKind kind;
  };
  // More slots than the runtime's casts keep: a walk up a hit's hierarchy meets a dozen types.
  static thread_local std::array<Entry, 256> cache;
  const std::type_info* type = &typeid(*c);
  // The multiplication spreads the address bits and the shift keeps the top 8 of 64, giving a slot
  // from 0 to 255. The shift and the table size of 256 must change together.
  const auto slot =
      (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(type)) * 0x9E3779B97F4A7C15ull) >> 56;
  Entry& e = cache[slot];
  if (e.type != type) {
    e.type = type;
    e.kind.shot = dynamic_cast<BulletBase*>(c) != nullptr;
    e.kind.enemy = dynamic_cast<EnemyBase*>(c) != nullptr;
  }
  return e.kind;
}

}  // namespace

engine::physics::Rigidbody2D* BulletBase::EnsureShotBody(GameObject& obj) {
  auto* body = obj.GetComponent<engine::physics::Rigidbody2D>();
  // A body the object already has is returned with its own settings untouched.
  if (body) return body;
  body = obj.AddComponent<engine::physics::Rigidbody2D>();
  body->SetGravityScale(0);
  body->SetFreezeRotation(true);
  body->SetCollisionDetectionMode(engine::physics::CollisionDetectionMode2D::Continuous);
  return body;
}

void BulletBase::Awake() {
  rig = EnsureShotBody(gameObject());
  // Any kind of collider already on the object counts, and then colliderRadius goes unused.
  if (!GetComponent<engine::physics::Collider2D>()) {
    auto* c = gameObject().AddComponent<engine::physics::CircleCollider2D>();
    c->SetRadius(colliderRadius);
    c->SetIsTrigger(true);
  }
  // The wait is fixed here, so changing timeDisable after waking does not alter how long
  // AutoDisable waits.
  waitDisable = engine::runtime::WaitForSeconds{timeDisable};
}

void BulletBase::Shoot(engine::runtime::Vec3, bool) {}

void BulletBase::ExtendWhenDisable() {}

// The hook runs while the object is still active, so an override can read the shot's position and
// children before it goes back to the pool.
Routine BulletBase::AutoDisable() {
  co_await waitDisable;
  ExtendWhenDisable();
  gameObject().SetActive(false);
}

bool BulletBase::IsFriendly(engine::physics::Collider2D& other) {
  GameObject& obj = other.gameObject();
  if (obj.CompareTag("Player")) return true;
  // The collider may sit on an untagged child, so the object that owns its body is checked for the
  // tag too.
  if (other.attachedRigidbody() && other.attachedRigidbody()->gameObject().CompareTag("Player")) return true;
  return obj.GetComponentInParent<BulletBase>() != nullptr;
}

namespace {

void Place(GameObject* fx, Vec2 position, float rotation) {
  if (!fx) return;
  // Position and rotation come before activation, so a reused effect starts at its new place and
  // not where it last played.
  fx->transform().SetPosition(position);
  fx->transform().SetRotation(rotation);
  fx->SetActive(true);
}

}  // namespace

void BulletBase::PlaceEffect(const char* pool, Vec2 position, float rotation) {
  if (ObjectPooling::THIS) Place(ObjectPooling::THIS->GetPooledObject(pool), position, rotation);
}

void BulletBase::PlaceEffect(PoolName& pool, Vec2 position, float rotation) {
  if (ObjectPooling::THIS) Place(ObjectPooling::THIS->GetPooledObject(pool), position, rotation);
}

bool BulletBase::PassesThrough(GameObject& hit) {
  if (hit.layer() == kDefendedWallLayer) return true;
  return hit.layer() != kEnemyLayer && hit.GetComponentInParent<EnemyBase>() != nullptr;
}

bool BulletBase::IgnoresHit(engine::physics::Collider2D& other) {
  GameObject& obj = other.gameObject();
  if (obj.CompareTag("Player")) return true;
  if (other.attachedRigidbody() && other.attachedRigidbody()->gameObject().CompareTag("Player")) return true;
  if (obj.layer() == kDefendedWallLayer) return true;
  // On the enemy layer only a shot's own parts are ignored; elsewhere an enemy above means a body
  // already dying.
  const bool dyingCounts = obj.layer() != kEnemyLayer;
  // The walk starts at the hit object itself and stops at the first match. For example, an enemy's
  // collider on layer 6 gets past its EnemyBase and returns false, while the same collider moved
  // to layer 0 returns true.
  for (const engine::runtime::Transform* t = &obj.transform(); t; t = t->parent()) {
    for (engine::runtime::Component* c : t->gameObject().components()) {
      if (c->IsDestroyed()) continue;
      const HitKind kind = HitKindOf(c);
      if (kind.shot) return true;
      if (dyingCounts && kind.enemy) return true;
    }
  }
  return false;
}

// The enemy layer is tested before the tags, so a tag on an enemy-layer object has no effect here.
// Without a player the damage is 0, but the target's TakeDmg still runs.
void BulletBase::StrikeWithHeroDamage(engine::physics::Collider2D& other, Vec3 direction) {
  const float dmg = PlayerController::THIS ? PlayerController::THIS->damage : 0;
  GameObject& obj = other.gameObject();
  SoundManager* sound = ObjectPooling::THIS ? ObjectPooling::THIS->SoundManager : nullptr;
  if (obj.layer() == kEnemyLayer) {
    if (auto* enemy = obj.GetComponentInParent<EnemyBase>()) enemy->TakeDmg(dmg, direction, true);
  } else if (obj.CompareTag("BinGift")) {
    if (sound) sound->PlaySoundFX(sound->audioHitObjectDestroy);
    if (auto* obstacle = obj.GetComponentInParent<ObstacleBase>()) obstacle->TakeDmg(dmg, direction);
  } else if (obj.CompareTag("Obstacle")) {
    if (sound) sound->PlaySoundFX(sound->audioHitObjectNotDestroy);
    if (auto* obstacle = obj.GetComponentInParent<ObstacleBase>()) obstacle->TakeDmg(0, direction);
  }
}

void BulletBase::ApplyBulletSprite(engine::render::SpriteRenderer* renderer) {
  if (!renderer || !GameManager::THIS) return;
  if (auto* shape = dynamic_cast<engine::render::ShapeRenderer*>(renderer)) {
    const std::string& path = GameManager::THIS->pathBulletSprite;
    if (path.empty()) return;
    // One look per run: the equipped gun and its level do not change inside the play scene.
    static std::string loadedPath;
    static engine::render::ShapeDesc loaded;
    static bool loadedOk = false;
    if (path != loadedPath) {
      // The path is recorded before loading, so a failed load is not tried again for each bullet;
      // loadedOk stays false and the renderer keeps its shape until the path changes.
      loadedPath = path;
      std::string error;
      engine::render::ShapeDesc desc;
      loadedOk = engine::io::Resources::Load(path, desc, &error);
      if (loadedOk) loaded = desc;
    }
    // Pooled bullets often wear this shape already, and the comparison spares them another
    // SetShape.
    if (loadedOk && !(shape->shape == loaded)) shape->SetShape(loaded);
    return;
  }
  if (GameManager::THIS->sprBulletLoaded.valid()) renderer->sprite = GameManager::THIS->sprBulletLoaded;
}

// The length of direction is the speed; only its angle goes into the rotation. A direction of (0,
// 5) gives 90 degrees and (-10, 0) gives 180.
float BulletBase::Launch(Vec3 direction) {
  if (rig) rig->SetVelocity({direction.x, direction.y});
  const float angle = std::atan2(direction.y, direction.x) * kRad2Deg;
  transform().SetRotation(angle);
  return angle;
}

}  // namespace game
