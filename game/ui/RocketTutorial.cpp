/*
 * Freezes game time until the player taps the rocket, then destroys its own object.
 * ShowRocketTutorial sets shown_, which makes later calls do nothing and is what lets ClickRocket
 * act.
 */
#include "game/ui/RocketTutorial.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/FirebaseLogEvent.h"
#include "game/ui/SkillRocketController.h"

namespace game {

namespace {
void SendEvent(const char* name) {
  if (ObjectPooling::FirebaseLogEvent) ObjectPooling::FirebaseLogEvent->LogEventWithString(name);
}
}  // namespace

void RocketTutorial::OnDestroy() {
  // The manager's pointer is cleared only while it still names this tutorial, so one registered
  // since is kept.
  if (GameManager::THIS && GameManager::THIS->rocketTutorial == this)
    GameManager::THIS->rocketTutorial = nullptr;
}

void RocketTutorial::ShowRocketTutorial() {
  if (shown_) return;
  shown_ = true;
  gameObject().SetActive(true);
  if (objMask) objMask->SetActive(true);
  engine::runtime::Time::SetTimeScale(0);
  SendEvent(AnalyticsEvents::kTutorialRocketStart);
}

void RocketTutorial::ClickRocket() {
  // shown_ stays true after the tap, so the destroyed check is what stops a second tap from firing
  // again.
  if (!shown_ || gameObject().IsDestroyed()) return;
  SendEvent(AnalyticsEvents::kTutorialRocketEnd);
  engine::runtime::Time::SetTimeScale(1);
  // The tap landed on the rocket button under the hole: it fires, as the tutorial promised.
  if (skillRocket) skillRocket->SkillRocket();
  engine::runtime::GameObject::Destroy(&gameObject());
}

}  // namespace game
