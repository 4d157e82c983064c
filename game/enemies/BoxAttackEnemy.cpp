/*
 * Keeps a melee trigger on the side its owner faces and turns contact with the hero's side into
 * the owner's isHitAttack flag. Awake stores the authored x once, and the facing pass, run on
 * enable and each frame, works from that stored value.
 */
#include "game/enemies/BoxAttackEnemy.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/runtime/GameObject.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"
#include "game/enemies/EnemyBase.h"

namespace game {

void BoxAttackEnemy::Awake() {
  enemy = GetComponentInParent<EnemyBase>();
  restX_ = transform().localPosition().x;
  if (!GetComponent<engine::physics::Collider2D>()) {
    auto* box = gameObject().AddComponent<engine::physics::BoxCollider2D>();
    box->SetSize(size);
    box->SetOffset(offset);
    box->SetIsTrigger(true);
  }
}

void BoxAttackEnemy::OnEnable() {
  FollowFacing();
}

void BoxAttackEnemy::Update() {
  FollowFacing();
}

void BoxAttackEnemy::FollowFacing() {
  if (!enemy) return;
  engine::runtime::Vec2 p = transform().localPosition();
  // A rest x of 0.8 becomes -0.8 for facing -1; starting from the current x instead would flip it
  // back on the next call.
  float x = restX_ * enemy->FacingX();
  if (p.x != x) transform().SetLocalPosition(engine::runtime::Vec2(x, p.y));
}

void BoxAttackEnemy::OnTriggerEnter2D(engine::physics::Collider2D& other) {
  if (!enemy || !EnemyBase::IsHeroSide(other.gameObject())) return;
  if (ObjectPooling::THIS && ObjectPooling::THIS->SoundManager)
    ObjectPooling::THIS->SoundManager->HitPlayer();
  enemy->isHitAttack = true;
}

}  // namespace game
