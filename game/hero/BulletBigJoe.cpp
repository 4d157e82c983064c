#include "game/hero/BulletBigJoe.h"

#include <cmath>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace game {

using engine::runtime::Transform;
using engine::runtime::Vec2;
using engine::runtime::Vec3;

void BulletBigJoe::Shoot(Vec3 direction, bool) {
  const bool right = direction.x > 0;
  if (skeleton) {
    static constexpr const char* kFires[] = {"Fire1", "Fire2", "Fire3"};
    skeleton->animationState().SetAnimation(0, kFires[engine::runtime::Random::Range(0, 3)], false);
    skeleton->skeleton().scaleY = right ? 1.0f : -1.0f;
  }
  m_direction = direction;
  // No velocity: the blast stays where it was placed.
  if (rig) rig->SetVelocity({0, 0});
  angle = std::atan2(direction.y, direction.x) * 57.29577951308232f;
  transform().SetRotation(angle);
  // Turned by 180 degrees to face left, the blast is flipped back upright.
  transform().SetLocalScale({1, right ? 1.0f : -1.0f});
  if (transform().childCount() > 0) {
    // The fire blooms out of the muzzle.
    Transform& visual = *transform().GetChild(0);
    bloom_.Kill();
    visual.SetLocalScale({0.45f, 0.6f});
    bloom_ = engine::tween::DOScale(visual, Vec2{1, 1}, 0.14f).SetEase(engine::tween::Ease::OutBack);
  }
  StartCoroutine(AutoDisable());
}

void BulletBigJoe::ExtendWhenDisable() {
  Vec2 at = transform().childCount() > 0 ? transform().GetChild(0)->position() : transform().position();
  PlaceEffect("FxHitGunShort", at, angle);
  gameObject().SetActive(false);
}

bool BulletBigJoe::Strike(engine::physics::Collider2D& other) {
  if (!gameObject().activeInHierarchy() || IgnoresHit(other)) return false;
  Vec2 at = other.transform().position() + engine::runtime::Random::insideUnitCircle() * 0.2f;
  PlaceEffect("EffectHitAk", at, angle);
  // The blast ends on its first strike; its fire burns out where it was fired.
  PlaceEffect("BigJoeEffect", transform().position(), angle);
  StrikeWithHeroDamage(other, m_direction);
  return true;
}

void BulletBigJoe::OnTriggerEnter2D(engine::physics::Collider2D& other) {
  if (Strike(other)) gameObject().SetActive(false);
}

void BulletBigJoe::OnDisable() {
  bloom_.Kill();
}

}  // namespace game
