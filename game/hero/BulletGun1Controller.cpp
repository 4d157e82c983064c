/*
 * Flies a group of child segments as one body and leaves the striking to them. A struck segment
 * goes inactive by itself, so the bullet's lifetime runs on even when none are left.
 */
#include "game/hero/BulletGun1Controller.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Transform.h"
#include "game/core/GunType.h"
#include "game/core/ObjectPooling.h"

namespace game {

using engine::runtime::GameObject;
using engine::runtime::Transform;
using engine::runtime::Vec2;
using engine::runtime::Vec3;

void BulletGun1Controller::Awake() {
  // The segments carry the triggers; the bullet itself only flies.
  rig = EnsureShotBody(gameObject());
  // This override does not call the base Awake, so it must set the wait itself.
  waitDisable = engine::runtime::WaitForSeconds{timeDisable};
}

void BulletGun1Controller::Shoot(Vec3 direction, bool isPlayerBuller) {
  const bool bizon = ObjectPooling::THIS && ObjectPooling::THIS->UserEmpty.gunTypeEquipped == GunType::Bizon;
  if (bizon) {
    ApplyBulletSprite(sprBullet1);
    ApplyBulletSprite(sprBullet2);
  }
  isBulletPlayer = isPlayerBuller;
  // Segments spent in the last flight are still inactive in the pooled bullet and must be switched
  // back on.
  for (int i = 0; i < transform().childCount(); ++i) transform().GetChild(i)->gameObject().SetActive(true);
  m_direction = direction;
  angle = Launch(direction);
  StartCoroutine(AutoDisable());
}

void BulletGun1Controller::ExtendWhenDisable() {
  for (int i = 0; i < transform().childCount(); ++i) {
    // Only unspent segments leave a puff: with three children and one spent, two appear.
    if (!transform().GetChild(i)->gameObject().activeSelf()) continue;
    PlaceEffect("FxHitGunShort", transform().position() + engine::runtime::Random::insideUnitCircle() * 0.2f);
  }
}

}  // namespace game
