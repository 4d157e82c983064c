/*
 * Supplies the default reaction of a shootable object to a hit, plus helpers for derived kinds. A
 * hit runs along two separate paths: Push tweens the root along x, while PlayHitFeedback squashes
 * the child that holds the picture. The sound and camera helpers reach global objects and do
 * nothing when those are absent.
 */
#include "game/level/ObstacleBase.h"

#include <algorithm>
#include <cmath>

#include "engine/render/CameraFollower.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"

namespace game {

namespace {

constexpr float kPushTime = 0.01f;
constexpr float kMinDirection = 0.00001f;
constexpr float kSquashTime = 0.16f;

}  // namespace

// The damage amount is ignored: the base keeps no health, so a kind that can break has to override
// this.
void ObstacleBase::TakeDmg(float /*dmg*/, engine::runtime::Vec3 direction) {
  Push(direction, forceSpeed);
  PlayHitFeedback();
}

// The base obstacle has no state machine of its own.
void ObstacleBase::OnUpdate() {}
void ObstacleBase::ChangeNewState(EnemyState /*enemyState*/) {}

engine::runtime::Vec3 ObstacleBase::ConvertPoint(engine::runtime::Vec3 point) {
  point.y = std::clamp(point.y, kMinWalkY, kMaxWalkY);
  return point;
}

void ObstacleBase::Push(engine::runtime::Vec3 direction, float distance) {
  float length = direction.Length();
  // Written as a negated comparison so that a NaN length is rejected too, before the division
  // below.
  if (!(length > kMinDirection) || !std::isfinite(length) || !std::isfinite(distance)) return;
  engine::runtime::Transform& t = transform();
  // Only the x share of the direction counts: direction (3, 4) with distance 0.3 has length 5 and
  // moves the object 3 / 5 * 0.3 = 0.18.
  float endX = t.position().x + direction.x / length * distance;
  engine::tween::DOMoveX(t, endX, kPushTime).SetEase(engine::tween::Ease::OutCirc);
}

void ObstacleBase::PlayHitFeedback() {
  // The drawn part is the child named "Visual", so the squash never fights the push on the root.
  engine::runtime::Transform* visual = transform().Find("Visual");
  if (!visual) return;
  // A second hit during a squash drops the running tween first, or both would write the scale.
  engine::tween::TweenManager::Instance().Kill(visual);
  visual->SetLocalScale({1.14f, 0.86f});
  // The tween ends at scale 1, 1 whatever the child had before, so the child's resting scale has
  // to be 1, 1.
  engine::tween::DOScale(*visual, engine::runtime::Vec2{1, 1}, kSquashTime)
      .SetEase(engine::tween::Ease::OutBack);
}

void ObstacleBase::PlayFx(const std::string& clip) {
  if (clip.empty() || !ObjectPooling::THIS || !ObjectPooling::THIS->SoundManager) return;
  ObjectPooling::THIS->SoundManager->PlaySoundFX(clip, false);
}

void ObstacleBase::ShakeCamera(int preset) {
  if (auto* follower = engine::render::CameraFollower::Instance()) {
    follower->StopShake();
    follower->Shake(preset);
  }
}

}  // namespace game
