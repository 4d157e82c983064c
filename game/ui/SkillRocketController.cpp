/*
 * Turns a press into a rocket shot and runs the button's cooldown display. Update and outside
 * callers both go through SkillRocket, which calls the hero and then ShowTime to start the
 * countdown routine. The hero's isRunnigSkillRocket flag blocks further presses, and the routine
 * clears it when the countdown ends.
 */
#include "game/ui/SkillRocketController.h"

#include <string>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VirtualInput.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"
#include "game/hero/PlayerController.h"

namespace game {

using engine::runtime::Routine;
using engine::runtime::Vec2;

namespace {
constexpr float kPopScale = 1.2f;
constexpr float kPopSeconds = 0.1f;
}  // namespace

void SkillRocketController::Update() {
  if (!engine::ui::VirtualInput::GetButtonDown(buttonName)) return;
  // Keys and pads answer only while the controls are on screen, as the button itself does.
  const GameManager* gm = GameManager::THIS;
  // This check covers the virtual button alone; a direct call to SkillRocket skips it. With no
  // manager or no control group the press counts.
  if (gm && gm->cgController && !gm->cgController->interactable) return;
  SkillRocket();
}

void SkillRocketController::SkillRocket() {
  PlayerController* hero = PlayerController::THIS;
  // coolingDown_ is not consulted here. Without a hero each press passes and restarts the
  // countdown.
  if (hero && hero->isRunnigSkillRocket) return;
  engine::runtime::Transform& t = transform();
  engine::tween::TweenManager::Instance().Kill(&t);
  engine::tween::DOScale(t, Vec2{kPopScale, kPopScale}, kPopSeconds).SetUpdate(true).OnComplete([&t] {
    t.SetLocalScale({1, 1});
  });
  PlaySound(audioChangeRocket);
  if (hero) hero->UsingSkillRocket();
  ShowTime();
}

void SkillRocketController::ShowTime() {
  // Stopping the previous routine first leaves a single countdown writing to the ring and the
  // text.
  StopCoroutine(coolDown_);
  coolDown_ = StartCoroutine(IECoolDown());
}

Routine SkillRocketController::IECoolDown() {
  coolingDown_ = true;
  if (imgSlider) {
    imgSlider->SetFillAmount(0);
    imgSlider->shape = sprOffOn[0];
  }
  if (txtTime) {
    txtTime->SetText(std::to_string(kCoolDownSeconds));
    txtTime->gameObject().SetActive(true);
  }
  if (objShade) objShade->SetActive(true);
  int t = kCoolDownSeconds;
  do {
    if (txtTime) txtTime->SetText(std::to_string(t));
    // Counting down before the wait makes the fill include the second just spent: 8 is shown, t
    // becomes 7, and after the wait the ring stands at 1/8. The last pass shows 1 and ends at 8/8.
    --t;
    co_await waitSec;
    if (imgSlider) imgSlider->SetFillAmount(static_cast<float>(kCoolDownSeconds - t) / kCoolDownSeconds);
  } while (t > 0);
  PlaySound(audioRocketReady);
  if (txtTime) txtTime->gameObject().SetActive(false);
  if (objShade) objShade->SetActive(false);
  // The hero is looked up again because the one that fired may be gone after the waits. Clearing
  // the flag lets SkillRocket answer again.
  if (PlayerController* hero = PlayerController::THIS) hero->isRunnigSkillRocket = false;
  if (imgSlider) {
    imgSlider->shape = sprOffOn[1];
    imgSlider->SetFillAmount(1);
  }
  coolingDown_ = false;
  if (skeletonAnim) {
    // Ready: the button's face gives one bounce.
    engine::runtime::Transform& face = skeletonAnim->transform();
    engine::tween::TweenManager::Instance().Kill(&face);
    // The yoyo returns to the scale it started from, so a bounce cut short must be reset to 1
    // first. The two loops go from 1 to 1.25 and back in 0.24 s.
    face.SetLocalScale({1, 1});
    engine::tween::DOScale(face, Vec2{1.25f, 1.25f}, 0.12f)
        .SetLoops(2, engine::tween::LoopType::Yoyo)
        .SetUpdate(true);
  }
}

void SkillRocketController::PlaySound(const std::string& clip) {
  if (ObjectPooling::THIS && ObjectPooling::THIS->SoundManager && !clip.empty())
    ObjectPooling::THIS->SoundManager->PlaySoundFX(clip);
}

}  // namespace game
