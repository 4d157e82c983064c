/*
 * Drives the opening scene from the events and the end of a single animation track. Start finds
 * the time of "Idle", blocks input and builds the skip button. HandOver, reached by the "Idle"
 * event, by Skip or by the fallback in Start, gives control back and starts the zoom, whose
 * completion shows the tutorial. EndTutorial finishes whatever is still open and destroys the
 * object. One-way flags let these paths overlap without repeating a step.
 */
#include "game/level/CutSceneController.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/FirebaseLogEvent.h"
#include "game/ui/HudWidgets.h"

namespace game {

using engine::anim::AnimationState;
using engine::anim::TrackEntry;
using engine::runtime::GameObject;
using engine::tween::Ease;
using engine::tween::Tweens;

namespace {

void LogEvent(const std::string& name) {
  if (FirebaseLogEvent* a = ObjectPooling::FirebaseLogEvent) a->LogEventWithString(name);
}

std::string_view Version() {
  return ObjectPooling::THIS ? std::string_view(ObjectPooling::THIS->versionCode) : std::string_view("1.0.0");
}

}  // namespace

void CutSceneController::Start() {
  started_ = true;
  m_camera = engine::render::Camera::main();
  cameraZoomOutSize = 5;
  if (m_camera) m_camera->orthographicSize = cameraZoomInSize;
  if (GameManager* gm = GameManager::THIS) gm->ShowBlack();
  if (tutorial) tutorial->SetActive(false);

  // The skeleton may not have been set up yet, and the animation state used below needs it to be
  // valid.
  if (skeletonAnim && !skeletonAnim->valid() && !skeletonAnim->skeletonDataAsset.empty())
    skeletonAnim->Initialize();
  if (skeletonAnim && skeletonAnim->valid()) {
    AnimationState& state = skeletonAnim->animationState();
    listener_ = state.AddEventListener(
        [this](TrackEntry& entry, const engine::anim::Event& e) { HandleEvent(entry, e); });
    if (TrackEntry* entry = state.SetAnimation(0, kAnimation, false)) {
      // Takes the first "Idle" event. If there is none, idleTime_ stays -1, which sends Start into
      // its fallback and makes Skip do nothing.
      for (const engine::anim::Event& e : entry->animation().events()) {
        if (e.data && e.name() == "Idle") {
          idleTime_ = e.time;
          break;
        }
      }
      // The end of the one animation is the end of the scene (bound here rather than in the rig,
      // whose events only carry moments of the story).
      entry->onComplete = [this](TrackEntry&) { EndTutorial(); };
    }
  }
  // The blocker and button must exist before the fallback below, because HandOver is what removes
  // them.
  SetBlocker(true);
  BuildSkipButton();
  // Without its animation there is no story to tell: hand over at once rather than hang.
  if (idleTime_ < 0) {
    HandOver();
    EndTutorial();
  }
}

// The zoom, the event listener and onComplete all hold callbacks that capture this object, so each
// is detached before it goes away.
void CutSceneController::OnDestroy() {
  zoom_.Kill();
  if (skeletonAnim && skeletonAnim->valid() && listener_ >= 0) {
    skeletonAnim->animationState().RemoveListener(listener_);
    if (TrackEntry* entry = skeletonAnim->animationState().GetCurrent(0)) entry->onComplete = nullptr;
  }
  listener_ = -1;
}

void CutSceneController::SetBlocker(bool on) {
  GameManager* gm = GameManager::THIS;
  // Switches the object only on a real change, so its enable and disable code doesn't run
  // needlessly.
  if (gm && gm->objLockInteractive && gm->objLockInteractive->activeSelf() != on)
    gm->objLockInteractive->SetActive(on);
}

void CutSceneController::BuildSkipButton() {
  using namespace game::hud;
  canvas_ = engine::ui::Canvas::Create("CutSceneCanvas", kCanvasOrder);
  canvas_->transform().SetParent(&transform(), false);
  engine::ui::RectTransform* root = canvas_->rectTransform();
  skipButton_ = TextButton(
      root, "BtnSkip", {1, 1}, {260, 96}, {-170, -75}, "SKIP  >>", Color::Hex(kPanel, 0.9f),
      [this] { Skip(); }, 46);
}

void CutSceneController::HandleEvent(TrackEntry&, const engine::anim::Event& e) {
  if (!e.data || ended_) return;
  const std::string& name = e.name();
  if (name == "Idle") {
    HandOver();
  } else if (name == "Catch") {
    PlaySound(audioCatch);
    PlaySound(audioYellowCatch);
  } else if (name == "Shot") {
    PlaySound(audioShot);
  } else if (name == "Scare") {
    PlaySound(scared);
  }
}

void CutSceneController::PlaySound(const std::string& clip) {
  if (clip.empty() || !ObjectPooling::THIS || !ObjectPooling::THIS->SoundManager) return;
  ObjectPooling::THIS->SoundManager->PlaySoundFX(clip);
}

void CutSceneController::HandOver() {
  // After a skip the track sits at the "Idle" time, so that event may still arrive; the flag makes
  // a second call harmless.
  if (handedOver_) return;
  handedOver_ = true;
  SetBlocker(false);
  if (skipButton_) {
    GameObject::Destroy(&skipButton_->gameObject());
    // Cleared so that skipButton() doesn't return a destroyed button.
    skipButton_ = nullptr;
  }
  if (GameManager* gm = GameManager::THIS) {
    gm->HideBlack();
    gm->ShowUIController();
  }
  // With no camera there is no zoom whose completion could show the tutorial, so it is shown
  // directly.
  if (!m_camera) {
    ShowTutorial();
    return;
  }
  engine::render::Camera* cam = m_camera;
  // With the default sizes the view goes from 3.2 to 5 in one second, passing 4.1 halfway.
  zoom_ = Tweens::To([cam] { return cam->orthographicSize; }, [cam](float v) { cam->orthographicSize = v; },
                     cameraZoomOutSize, kZoomOutSeconds)
              .SetEase(Ease::InOutSine)
              .SetTarget(cam)
              .OnComplete([this] { ShowTutorial(); });
}

void CutSceneController::ShowTutorial() {
  // Both the zoom's completion and EndTutorial come here; the first one shows the guide and logs
  // the start event.
  if (tutorialShown_) return;
  tutorialShown_ = true;
  if (tutorial) {
    // The guide outlives the scene: it ends when the player has walked, not with the film.
    tutorial->transform().SetParent(nullptr, true);
    tutorial->SetActive(true);
  }
  LogEvent(AnalyticsEvents::TutorialStart(Version(), 1));
}

void CutSceneController::Skip() {
  // Skipping needs a valid skeleton and a known "Idle" time, and is pointless once the hand-over
  // or the end has happened.
  if (handedOver_ || ended_ || !skeletonAnim || !skeletonAnim->valid() || idleTime_ < 0) return;
  TrackEntry* entry = skeletonAnim->animationState().GetCurrent(0);
  if (!entry) return;
  // Jump to the hand-over; the story's sounds in between stay silent.
  entry->trackTime = idleTime_;
  HandOver();
}

void CutSceneController::EndTutorial() {
  if (ended_) return;
  ended_ = true;
  // The camera reaches its play size even when the film ended before the zoom did.
  if (zoom_.IsActive()) zoom_.Kill(true);
  // Makes sure the tutorial start is logged before its completion, even if the zoom never got to
  // call this.
  ShowTutorial();
  if (GameManager* gm = GameManager::THIS) gm->CutSceneComplete();
  LogEvent(AnalyticsEvents::TutorialComplete(Version(), 1));
  GameObject::Destroy(&gameObject());
}

}  // namespace game
