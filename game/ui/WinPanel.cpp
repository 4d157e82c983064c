/*
 * Pays out a won level and leads the player from the coin count-up through the multiplier arrow to
 * the next screen. ShowWin credits and saves the base reward, then starts IECountCoin, which hands
 * over to IERunArrow when its count ends. EndRunArrow freezes the arrow and, after a pause, asks
 * for the rewarded ad; WatchedAdsIncreaseReward pays the extra. valueGold, indexArrow and
 * isRunning tie these steps together, so ShowWin has to run first. Continuing, or claiming the
 * reward, goes through WinRoute, where a remote setting picks the next step.
 */
#include "game/ui/WinPanel.h"

#include "game/ui/AbilityUIController.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/io/Preferences.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/CharacterType.h"
#include "game/core/FightMode.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/FirebaseLogEvent.h"
#include "game/services/GoogleMobileAdsController.h"
#include "game/services/MyFirebaseRemoteConfig.h"

namespace game {

using engine::io::Preferences;
using engine::runtime::GameObject;
using engine::runtime::NextFrame;
using engine::runtime::Routine;
using engine::runtime::Time;
using engine::runtime::WaitForSeconds;

namespace {

constexpr const char* kCoinTag = "<sprite=0>";
constexpr const char* kGemTag = "<sprite=1>";

// Gives null until the ObjectPooling singleton exists, so callers test the result before playing
// anything.
SoundManager* Sound() {
  return ObjectPooling::THIS ? ObjectPooling::THIS->SoundManager : nullptr;
}

void BackSound() {
  if (SoundManager* s = Sound()) s->PlayButtonBack();
}

GoogleMobileAdsController* Ads() {
  return ObjectPooling::GoogleMobileAdsController;
}

// Without a remote config the route is 0, which WinRoute turns into the result screen.
int RemoteWinRoute() {
  return ObjectPooling::FirebaseRemote ? ObjectPooling::FirebaseRemote->indexTestSceneWinLose : 0;
}

// Ignores unassigned objects and skips the call when the object is already in the wanted state.
void SetActive(GameObject* obj, bool on) {
  if (obj && obj->activeSelf() != on) obj->SetActive(on);
}

// A float as the default number form shows it: "80", "12.5".
std::string FloatText(float value) {
  // to_chars writes the shortest form that reads back as the same float and adds no terminating
  // null, so the string's end comes from res.ptr.
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

std::string Amount(long long value, const char* tag) {
  return std::to_string(value) + tag;
}

// The fixed factors the running arrow shows over each slot, and how long it lingers there.
constexpr int kArrowFactor[5] = {2, 3, 5, 3, 2};

}  // namespace

void WinPanel::ShowWin(int numberCoin, int numberGem) {
  SetActive(objBtnHome, RemoteWinRoute() == 2);
  SetActive(objRewardChoose, true);
  SetActive(objResult, false);
  if (txtResourceX) txtResourceX->SetText(std::string("0") + kCoinTag);

  float coins = static_cast<float>(numberCoin);
  bool doubled =
      ObjectPooling::THIS && ObjectPooling::THIS->UserEmpty.characterEquipped == CharacterType::Dezeze;
  SetActive(objDezezeX2, doubled);
  // Doubling happens before valueGold is set, so the credit, the count-up and the arrow's
  // multiples all start from the doubled sum: 80 coins become 160, and a x3 slot shows 480.
  if (doubled) coins *= 2;
  if (txtGem) txtGem->SetText(Amount(numberGem, kGemTag));

  if (GameManager::THIS) SetActive(GameManager::THIS->objLockInteractive, false);
  if (GameManager::THIS && GameManager::THIS->abilityUI) GameManager::THIS->abilityUI->HideAbility();
  SetActive(parWin, true);
  if (GoogleMobileAdsController* ads = Ads()) ads->LoadBanner();
  if (SoundManager* s = Sound()) s->PlaySoundBG(s->BgmWin, false);

  valueGold = coins;
  valueGem = static_cast<float>(numberGem);
  indexArrow = 0;
  isRunning = true;
  numberAdd = 1;
  PlaceArrow();

  // The base reward is banked and saved before any animation or advert, so it does not depend on
  // what the player does next on the panel.
  if (ObjectPooling::THIS) {
    ObjectPooling::THIS->UserEmpty.totalCoin += valueGold;
    ObjectPooling::THIS->UserEmpty.totalGem += valueGem;
    ObjectPooling::THIS->SaveUserEmpty();
  }

  SetActive(skeletonWin2, true);

  // IndexMap moves on here, not when the next level loads. ShowResult relies on this: it reads 1
  // after the first win from a fresh start.
  int next = Preferences::GetInt("IndexMap", 0) + 1;
  Preferences::SetInt("IndexMap", next);
  if (ObjectPooling::FirebaseLogEvent) {
    ObjectPooling::FirebaseLogEvent->LogEventWithString(
        AnalyticsEvents::LvWin(ObjectPooling::THIS ? ObjectPooling::THIS->versionCode : "1.0.0", next));
  }
  Preferences::Save();

  StartCoroutine(IECountCoin(valueGold));
}

void WinPanel::PlaceArrow() {
  if (!trnArrow) return;
  engine::runtime::Transform* slot = trnReward[static_cast<std::size_t>(indexArrow)];
  if (!slot) return;
  trnArrow->SetParent(slot, false);
  if (auto* rt = trnArrow->gameObject().GetComponent<engine::ui::RectTransform>()) {
    // Both anchors go to the slot's middle first, so the zero offset is measured from its centre.
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetAnchoredPosition({0, 0});
  } else {
    trnArrow->SetLocalPosition({0, 0});
  }
}

// Counts the label up to target over at most 1.5 seconds, then starts the arrow.
// WatchedAdsIncreaseReward runs it again for the multiplied sum.
Routine WinPanel::IECountCoin(float target) {
  counting_ = true;
  SetActive(parCoin, true);
  if (SoundManager* s = Sound(); s && !coinReward.empty()) s->PlaySoundFX(coinReward);
  if (txtResourcesCollected) {
    txtResourcesCollected->SetText(std::string("0") + kCoinTag);
    engine::runtime::Transform& label = txtResourcesCollected->transform();
    engine::tween::TweenManager::Instance().Kill(&label);
    label.SetLocalScale({1, 1});
    engine::tween::DOScale(label, 1.3f, 1.3f).OnComplete([&label] {
      engine::tween::DOScale(label, 1.0f, 0.2f);
    });
  }
  float remaining = 1.5f;
  // The step is fixed per frame and sized for 0.02 s frames: a target of 150 gives 2 coins a
  // frame, about 75 frames in 1.5 s. Shorter frames finish sooner; with longer ones the timer ends
  // the count before the sum is reached.
  float step = target / 1.5f * 0.02f;
  shown_ = 0;
  while (true) {
    remaining -= Time::deltaTime();
    shown_ += step;
    if (txtResourcesCollected) {
      txtResourcesCollected->SetText(Amount(static_cast<long long>(std::trunc(shown_)), kCoinTag));
    }
    // A target of 0 never passes the first test, as the step is 0 too, so the timer is what ends
    // the loop.
    if (shown_ > target || remaining <= 0) break;
    co_await NextFrame{};
  }
  // The loop may stop a little above or below the target, so the exact value is set at the end.
  shown_ = target;
  if (txtResourcesCollected) {
    txtResourcesCollected->SetText(Amount(static_cast<long long>(std::trunc(target)), kCoinTag));
  }
  counting_ = false;
  // Stopping the previous run keeps two loops from moving the same arrow. After a claimed reward
  // isRunning is already false, so the new routine ends at once.
  StopCoroutine(corountine);
  corountine = StartCoroutine(IERunArrow());
}

// Moves the arrow back and forth over slots 0 to 4, showing the coins each would give. The middle
// slot is held for the shortest time and the outer ones longest; with the default waits a full
// sweep there and back takes 3 seconds.
Routine WinPanel::IERunArrow() {
  while (isRunning) {
    int slot = indexArrow;
    if (txtResourceX)
      txtResourceX->SetText(FloatText(valueGold * static_cast<float>(kArrowFactor[slot])) + kCoinTag);
    float wait = slot == 2 ? waitSec5 : (slot == 1 || slot == 3) ? waitSec3 : waitSec2;
    co_await WaitForSeconds{wait};
    // EndRunArrow may have stopped the run during the wait. Leaving before indexArrow changes
    // keeps the slot whose factor was shown and will be paid.
    if (!isRunning) break;
    indexArrow += numberAdd;
    // Turning at the ends keeps indexArrow within 0 to 4, which the array lookups need: 3, 4, 3 at
    // the top and 1, 0, 1 at the bottom.
    if (indexArrow >= 4) {
      indexArrow = 4;
      numberAdd = -1;
    } else if (indexArrow <= 0) {
      indexArrow = 0;
      numberAdd = 1;
    }
    PlaceArrow();
  }
}

void WinPanel::EndRunArrow() {
  // A second press, or one after the panel has moved on, does nothing, so one run asks for the
  // rewarded ad only once.
  if (!isRunning) return;
  isRunning = false;
  if (SoundManager* s = Sound(); s && !audio235.empty()) s->PlaySoundFX(audio235);
  float factor = static_cast<float>(numberXResources[static_cast<std::size_t>(indexArrow)]);
  if (txtResourceX) txtResourceX->SetText(FloatText(valueGold * factor) + kCoinTag);
  StartCoroutine(IEEndRunArrow());
}

Routine WinPanel::IEEndRunArrow() {
  co_await WaitForSeconds{1.0f};
  SetActive(parCoin, false);
  if (GoogleMobileAdsController* ads = Ads()) ads->ShowRewardedAd(TypeAds::GetMoreCoin);
}

void WinPanel::WatchedAdsIncreaseReward() {
  int factor = numberXResources[static_cast<std::size_t>(indexArrow)];
  if (ObjectPooling::THIS) {
    // ShowWin has already paid one share, so only factor - 1 is added: 100 coins on a x5 slot add
    // 400 here, while the label counts to the full 500.
    ObjectPooling::THIS->UserEmpty.totalCoin += valueGold * static_cast<float>(factor - 1);
  }
  StartCoroutine(IECountCoin(std::trunc(valueGold * static_cast<float>(factor))));
  if (ObjectPooling::THIS) ObjectPooling::THIS->SaveUserEmpty();
  WinRoute();
}

void WinPanel::ClickContinue() {
  BackSound();
  WinRoute();
}

void WinPanel::WinRoute() {
  switch (RemoteWinRoute()) {
    case 0:
      ShowResult();
      break;
    case 1:
      if (GoogleMobileAdsController* ads = Ads()) ads->ShowInterstitial(TypeInterstitial::Quit);
      break;
    default:
      NoThanks();
      break;
  }
}

void WinPanel::ShowResult() {
  BackSound();
  isRunning = false;
  SetActive(objRewardChoose, false);
  // The buttons shrink to nothing before objResult is shown, so the scale tweens at the end can
  // grow them in from zero.
  for (GameObject* b : {objNextLevel, objUpgrade}) {
    if (b) b->transform().SetLocalScale({0, 0});
  }
  SetActive(objResult, true);
  bool defense = ObjectPooling::THIS && ObjectPooling::THIS->fightMode == ToInt(FightMode::Defense);
  // Applies only after the first win outside Defense mode. With the remote flag off, or no remote
  // config, TutorialUpgrade is stored as 1 instead of showing the tutorial.
  if (!defense && Preferences::GetInt("IndexMap", 0) == 1) {
    bool tutorial = ObjectPooling::FirebaseRemote && ObjectPooling::FirebaseRemote->isOnUpgradeTutorial;
    if (tutorial) {
      if (GameManager::THIS) SetActive(GameManager::THIS->objTutUpgradeInGame, true);
    } else {
      Preferences::SetInt("TutorialUpgrade", 1);
      Preferences::Save();
    }
  }
  for (GameObject* b : {objNextLevel, objUpgrade}) {
    if (b) engine::tween::DOScale(b->transform(), 1.0f, 0.2f).SetUpdate(true);
  }
}

void WinPanel::NoThanks() {
  BackSound();
  GoogleMobileAdsController* ads = Ads();
  if (ads) ads->HideBanner();
  if (ads) {
    ads->ShowInterstitial(TypeInterstitial::Win);
  } else {
    // With no ads controller there is no advert to show, so the move to the next level is made
    // directly.
    InterCompleteNothanks();
  }
}

void WinPanel::InterCompleteNothanks() {
  // Clearing the flag lets a waiting IERunArrow end instead of moving the arrow on a hidden panel.
  isRunning = false;
  SetActive(parCoin, false);
  SetActive(parWin, false);
  if (GameManager::THIS) GameManager::THIS->NextLevel();
}

void WinPanel::ClickHomeWin() {
  BackSound();
  isRunning = false;
  if (GoogleMobileAdsController* ads = Ads()) ads->ShowInterstitial(TypeInterstitial::Quit);
}

}  // namespace game
