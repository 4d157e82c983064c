/*
 * Runs the end of a lost level. ShowLose hides the buttons, reports the failure, credits and saves
 * the reward, then starts one counting coroutine for coins and one for gems. The balance is
 * therefore stored before the numbers finish climbing, and the animation is display only. When the
 * coin count ends it brings the buttons back, and Replay then leads to the restart through an
 * interstitial or directly.
 */
#include "game/ui/LosePanel.h"

#include "game/ui/AbilityUIController.h"

#include <cmath>
#include <string>

#include "engine/io/Preferences.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "game/core/CharacterType.h"
#include "game/core/FightMode.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/FirebaseLogEvent.h"
#include "game/services/GoogleMobileAdsController.h"

namespace game {

using engine::io::Preferences;
using engine::runtime::GameObject;
using engine::runtime::NextFrame;
using engine::runtime::Routine;
using engine::runtime::Time;

namespace {

SoundManager* Sound() {
  return ObjectPooling::THIS ? ObjectPooling::THIS->SoundManager : nullptr;
}

GoogleMobileAdsController* Ads() {
  return ObjectPooling::GoogleMobileAdsController;
}

// Accepts null and skips objects already in the wanted state.
void SetActive(GameObject* obj, bool on) {
  if (obj && obj->activeSelf() != on) obj->SetActive(on);
}

}  // namespace

void LosePanel::ShowLose(int numberCoin, int numberGem) {
  // The two buttons are shrunk to nothing here, and the coin count scales them back to full size
  // when it ends.
  for (GameObject* b : {objUpgrade, objReplay}) {
    if (b) b->transform().SetLocalScale({0, 0});
  }
  float coins = static_cast<float>(numberCoin);
  // Only coins are doubled for this character, and the doubled sum is both credited and shown: 120
  // collected coins become 240, while gems stay as they are.
  bool doubled =
      ObjectPooling::THIS && ObjectPooling::THIS->UserEmpty.characterEquipped == CharacterType::Dezeze;
  SetActive(objDezezeX2, doubled);
  if (doubled) coins *= 2;
  SetActive(objBtnResult, false);
  if (GameManager::THIS) SetActive(GameManager::THIS->objLockInteractive, false);
  if (GameManager::THIS && GameManager::THIS->abilityUI) GameManager::THIS->abilityUI->HideAbility();

  bool defense = ObjectPooling::THIS && ObjectPooling::THIS->fightMode == ToInt(FightMode::Defense);
  // The stored index starts at 0 and the reported level at 1. Defense mode keeps its progress
  // under its own key.
  int level = Preferences::GetInt(defense ? "IndexMapDefense" : "IndexMap", 0) + 1;
  if (ObjectPooling::FirebaseLogEvent) {
    ObjectPooling::FirebaseLogEvent->LogEventWithString(
        AnalyticsEvents::LvFail(ObjectPooling::THIS ? ObjectPooling::THIS->versionCode : "1.0.0", level));
  }
  if (GoogleMobileAdsController* ads = Ads()) ads->LoadBanner();
  if (SoundManager* s = Sound()) s->PlaySoundBG(s->BgLose, false);

  if (ObjectPooling::THIS) {
    ObjectPooling::THIS->UserEmpty.totalCoin += coins;
    ObjectPooling::THIS->UserEmpty.totalGem += static_cast<float>(numberGem);
    ObjectPooling::THIS->SaveUserEmpty();
  }
  StartCoroutine(IECount(txtGoldCollected, coins, "<sprite=0>", true));
  StartCoroutine(IECount(txtGemCollected, static_cast<float>(numberGem), "<sprite=1>", false));
}

Routine LosePanel::IECount(engine::ui::Text* label, float target, const char* tag, bool isCoin) {
  // A counter, not a flag, because the coin and gem counts overlap: isCounting stays true until
  // both have finished.
  ++counting_;
  SetActive(parCoin, true);
  if (label) {
    label->SetText(std::string("0") + tag);
    engine::runtime::Transform& t = label->transform();
    // Drops a tween left from an earlier showing, which would otherwise compete with the new one
    // for the label's scale.
    engine::tween::TweenManager::Instance().Kill(&t);
    t.SetLocalScale({1, 1});
    engine::tween::DOScale(t, 1.3f, 1.3f).OnComplete([&t] { engine::tween::DOScale(t, 1.0f, 0.2f); });
  }
  // The level is paused under this panel: the time left stays put and the steps end the count.
  float remaining = 1.5f;
  // Each frame adds a seventy-fifth of the target, so 150 coins climb by 2 and need about 75
  // frames unless the time runs out first. A target of zero leaves the loop on its first pass.
  float step = target / 1.5f * 0.02f;
  float shown = 0;
  while (true) {
    remaining -= Time::deltaTime();
    shown += step;
    if (label) label->SetText(std::to_string(static_cast<long long>(std::trunc(shown))) + tag);
    if (shown >= target || remaining <= 0) break;
    co_await NextFrame{};
  }
  // The last step can overshoot, or time can run out early, so the exact total is written at the
  // end.
  if (label) label->SetText(std::to_string(static_cast<long long>(std::trunc(target))) + tag);
  --counting_;
  // Only the coin count reveals the buttons, so the two coroutines do not both do it.
  if (isCoin) {
    SetActive(objBtnResult, true);
    for (GameObject* b : {objReplay, objUpgrade}) {
      if (b) engine::tween::DOScale(b->transform(), 1.0f, 0.2f).SetUpdate(true);
    }
  }
}

void LosePanel::Replay() {
  if (SoundManager* s = Sound()) s->PlayButtonBack();
  // With ads present this only asks for the interstitial; the restart itself stays in
  // InterCompleteReplay.
  if (GoogleMobileAdsController* ads = Ads()) {
    ads->ShowInterstitial(TypeInterstitial::Lose);
  } else {
    InterCompleteReplay();
  }
}

void LosePanel::InterCompleteReplay() {
  SetActive(parCoin, false);
  if (GoogleMobileAdsController* ads = Ads()) ads->HideBanner();
  if (GameManager::THIS) GameManager::THIS->ClickReplay();
}

void LosePanel::ClickHomeLosePanel() {
  if (SoundManager* s = Sound()) s->PlayButtonBack();
  if (GoogleMobileAdsController* ads = Ads()) ads->ShowInterstitial(TypeInterstitial::Quit);
}

}  // namespace game
