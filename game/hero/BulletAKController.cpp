#include "game/hero/BulletAKController.h"

#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Transform.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"
#include "game/enemies/EnemyBase.h"
#include "game/hero/PlayerController.h"
#include "game/level/ObstacleBase.h"

namespace game {

namespace {
constexpr int kDefendedWallLayer = 12;
}  // namespace

using engine::runtime::GameObject;
using engine::runtime::Vec2;
using engine::runtime::Vec3;

namespace {
constexpr int kEnemyLayer = 6;
constexpr float kRad2Deg = 57.29577951308232f;
}  // namespace

void BulletAKController::Shoot(Vec3 direction, bool) {
  if (sprBullet && GameManager::THIS && GameManager::THIS->sprBulletLoaded.valid())
    sprBullet->sprite = GameManager::THIS->sprBulletLoaded;
  if (rig) rig->SetVelocity({direction.x, direction.y});
  m_direction = direction;
  angle = std::atan2(direction.y, direction.x) * kRad2Deg;
  transform().SetRotation(angle);
  StartCoroutine(AutoDisable());
}

void BulletAKController::ExtendWhenDisable() {
  PlaceEffect("FxHitGunShort", transform().position(), angle);
}

void BulletAKController::OnTriggerEnter2D(engine::physics::Collider2D& other) {
  if (!gameObject().activeInHierarchy() || IsFriendly(other)) return;
  GameObject& hit = other.gameObject();
  // Shots fly over the defended wall the hero stands behind, and through bodies already dying
  // (moved off the enemy layer), so they reach the living enemies.
  if (hit.layer() == kDefendedWallLayer) return;
  if (hit.layer() != kEnemyLayer && hit.GetComponentInParent<EnemyBase>()) return;
  Vec2 at = transform().position() + engine::runtime::Random::insideUnitCircle() * 0.2f;
  PlaceEffect("EffectHitAk", at, angle);
  const float dmg = PlayerController::THIS ? PlayerController::THIS->damage : 0;
  GameObject& obj = other.gameObject();
  SoundManager* sound = ObjectPooling::THIS ? ObjectPooling::THIS->SoundManager : nullptr;
  if (obj.layer() == kEnemyLayer) {
    if (auto* enemy = obj.GetComponentInParent<EnemyBase>()) enemy->TakeDmg(dmg, m_direction, true);
  } else if (obj.CompareTag("BinGift")) {
    if (sound) sound->PlaySoundFX(sound->audioHitObjectDestroy);
    if (auto* obstacle = obj.GetComponentInParent<ObstacleBase>()) obstacle->TakeDmg(dmg, m_direction);
  } else if (obj.CompareTag("Obstacle")) {
    if (sound) sound->PlaySoundFX(sound->audioHitObjectNotDestroy);
    if (auto* obstacle = obj.GetComponentInParent<ObstacleBase>()) obstacle->TakeDmg(0, m_direction);
  }
  gameObject().SetActive(false);
}

}  // namespace game
