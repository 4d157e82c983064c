/*
 * Turns overlaps with a boss's hit box into effects and damage. Awake finds the owner, remembers
 * the box's resting x and adds a trigger collider if none exists. FollowFacing then mirrors the
 * box on waking, on enabling and every frame. OnTriggerEnter2D shows a pooled effect for whatever
 * enters, and goes on to vibration, sound and damage only for the hero.
 */
#include "game/enemies/bosses/BoxiBoxAttack.h"

#include "engine/io/Preferences.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Haptics.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"
#include "game/core/StaticValue.h"
#include "game/enemies/EnemyBase.h"
#include "game/hero/PlayerController.h"

namespace game {

using engine::runtime::Vec2;

namespace {
constexpr float kSpread = 0.2f;  // strikes on a body land around the point nearest the box
}

void BoxiBoxAttack::Awake() {
  enemyBase = GetComponentInParent<EnemyBase>();
  // Must be read before FollowFacing first moves the box, or a mirrored position would be taken as
  // the resting one.
  restX_ = transform().localPosition().x;
  awoken_ = true;
  // A collider already on the object is kept as it is, and size and offset then have no effect.
  if (!GetComponent<engine::physics::Collider2D>()) {
    auto* box = gameObject().AddComponent<engine::physics::BoxCollider2D>();
    box->SetSize(size);
    box->SetOffset(offset);
    box->SetIsTrigger(true);
  }
  FollowFacing();
}

// Opened after the owner turned: placed before the next physics step looks for overlaps.
void BoxiBoxAttack::OnEnable() {
  FollowFacing();
}

void BoxiBoxAttack::Update() {
  FollowFacing();
}

void BoxiBoxAttack::FollowFacing() {
  if (!enemyBase) return;
  const Vec2 p = transform().localPosition();
  // Worked out from restX_ rather than the current x, so repeated calls do not flip the box back
  // and forth: a rest of -1.5 gives -1.5 at facing 1 and 1.5 at facing -1.
  const float x = restX_ * enemyBase->FacingX();
  if (p.x != x) transform().SetLocalPosition(Vec2(x, p.y));
}

float BoxiBoxAttack::restX() const {
  // Before Awake restX_ is still 0, so the untouched prefab position is returned instead.
  return awoken_ ? restX_ : transform().localPosition().x;
}

const char* BoxiBoxAttack::EffectPool() const {
  // The second and third attacks share one effect pool.
  return boxAttackIndex == BoxAttackIndex::BoxAttack1 ? "BoxiBooHitAttack1" : "BoxiBooHitAttack2";
}

void BoxiBoxAttack::OnTriggerEnter2D(engine::physics::Collider2D& other) {
  if (!enemyBase) return;
  if (ObjectPooling::THIS) {
    if (engine::runtime::GameObject* fx = ObjectPooling::THIS->GetPooledObject(EffectPool())) {
      // The hammer's crater shows where the fists come down; a swing or the ground wave bursts
      // on whatever it meets.
      const Vec2 at = boxAttackIndex == BoxAttackIndex::BoxAttack1
                          ? transform().position()
                          : other.ClosestPoint(transform().position()) +
                                engine::runtime::Random::insideUnitCircle() * kSpread;
      // Moved before it is switched on, so the effect does not start at its previous place.
      fx->transform().SetPosition(at);
      fx->SetActive(true);
    }
  }
  if (!other.gameObject().CompareTag("Player") || !PlayerController::THIS) return;
  // A player who never stored the setting gets 1, so vibration is on by default.
  if (engine::io::Preferences::GetInt(StaticValue::Vibrate, 1) == 1) engine::platform::Haptics::Emphasis();
  // The enum value is the attack's index, 0 to 2, so its order must match what the owner's
  // GetDmgSkill expects.
  const float dmg = enemyBase->GetDmgSkill(static_cast<int>(boxAttackIndex));
  if (ObjectPooling::THIS && ObjectPooling::THIS->SoundManager) {
    ObjectPooling::THIS->SoundManager->PlaySoundFX(ObjectPooling::THIS->SoundManager->audioScream, false);
  }
  PlayerController::THIS->TakeDmg(dmg);
}

}  // namespace game
