#include "game/hero/BulletRocketChild.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

namespace game {

using engine::runtime::Routine;

void BulletRocketChild::Awake() {
  parent = transform().parent();
}

void BulletRocketChild::WhenParentExplosion() {
  if (!gameObject().activeInHierarchy()) return;
  // The rocket deactivates right after this; the trail's routine must not die with it, so the
  // trail leaves it first for the rocket's own holder (the pool, which outlives scenes).
  transform().SetParent(parent ? parent->parent() : nullptr, true);
  detached_ = true;
  StartCoroutine(IEWaitParent());
}

Routine BulletRocketChild::IEWaitParent() {
  co_await waitTime;
  Reattach();
}

void BulletRocketChild::Reattach() {
  if (!detached_) return;
  StopAllCoroutines();
  detached_ = false;
  if (!parent || parent->gameObject().IsDestroyed()) return;
  transform().SetParent(parent, false);
  transform().SetLocalPosition({0, 0});
}

}  // namespace game
