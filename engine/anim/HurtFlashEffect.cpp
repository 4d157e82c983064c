/*
 * Copies the designer fields into a HurtFlash, advances it with game time and pushes its colour to
 * the skeleton.
 */
#include "engine/anim/HurtFlashEffect.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"

namespace engine::anim {

SkeletonAnimation* HurtFlashEffect::Target() {
  if (!target_ || target_->IsDestroyed()) target_ = GetComponentInChildren<SkeletonAnimation>(true);
  return target_;
}

void HurtFlashEffect::Flash() {
  flash_.flashColor = flashColor;
  flash_.flashCount = flashCount;
  flash_.interval = interval;
  // Comes after the copies, since it reads flashCount and interval to decide whether to start.
  flash_.Flash();
  if (SkeletonAnimation* t = Target()) t->SetFlash(flash_.current());
}

void HurtFlashEffect::StopFlash() {
  flash_.Stop();
  if (SkeletonAnimation* t = Target()) t->SetFlash(runtime::Color::Clear());
}

void HurtFlashEffect::Update() {
  if (!flash_.active()) return;
  flash_.Update(runtime::Time::deltaTime());
  // The step that ends the last blink still gets here and sends the clear colour.
  if (SkeletonAnimation* t = Target()) t->SetFlash(flash_.current());
}

void HurtFlashEffect::OnDisable() {
  StopFlash();
}

}  // namespace engine::anim
