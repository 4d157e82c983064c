/*
 * Completes advert requests without showing an advert, and owns the coming-soon notice. An
 * interstitial request stores its type and calls CompleteInterAds at once, which gives control
 * back to the hero and then runs the continuation for that type. A rewarded request stores its
 * purpose and goes through a coroutine that resumes a frame later and calls CompleteReward. Both
 * dispatchers skip a continuation whose target pointer is null. Closing the notice in the GamePlay
 * scene feeds back into the interstitial path as a Quit.
 */
#include "game/services/GoogleMobileAdsController.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingScene.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"
#include "game/hero/PlayerController.h"
#include "game/ui/AbilityUIController.h"
#include "game/ui/LosePanel.h"
#include "game/ui/PopupBooster.h"
#include "game/ui/WinPanel.h"

namespace game {

using engine::runtime::Color;
using engine::runtime::GameObject;
using engine::runtime::NextFrame;
using engine::runtime::Routine;
using engine::runtime::Time;
using namespace engine::ui;

namespace {
constexpr int kNoticeSortingOrder = 900;  // over the in-level panels, under the loading screen
}

void GoogleMobileAdsController::Start() {
  if (!ObjectPooling::GoogleMobileAdsController) {
    ObjectPooling::GoogleMobileAdsController = this;
  } else if (ObjectPooling::GoogleMobileAdsController != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  isLoadedOpendAds = true;  // the first load attempt ended with no advert
}

void GoogleMobileAdsController::OnDestroy() {
  if (ObjectPooling::GoogleMobileAdsController == this) ObjectPooling::GoogleMobileAdsController = nullptr;
}

void GoogleMobileAdsController::ShowInterstitial(TypeInterstitial type) {
  currentInterstitial = type;
  CompleteInterAds();
}

void GoogleMobileAdsController::CompleteInterAds() {
  // Counted before the switch, so Pause and Setting, which have no continuation, count too.
  ++interstitialsCompleted_;
  if (PlayerController* hero = PlayerController::THIS) {
    // Input is restored before the continuation runs, so a continuation that locks it again has
    // the last word. The canvas group is only touched when a hero exists.
    if (hero->joyStick) hero->joyStick->ResetInput();
    hero->isLockMove = false;
    if (GameManager::THIS && GameManager::THIS->cgController) {
      GameManager::THIS->cgController->interactable = true;
      GameManager::THIS->cgController->blocksRaycasts = true;
    }
  }
  GameManager* gm = GameManager::THIS;
  switch (currentInterstitial) {
    case TypeInterstitial::Ability:
      if (gm) gm->ResultShowAbility();
      break;
    case TypeInterstitial::Win:
      if (gm && gm->winPanel) gm->winPanel->InterCompleteNothanks();
      break;
    case TypeInterstitial::Revive:
      if (gm) gm->InterCompleteNotRevive();
      break;
    case TypeInterstitial::Quit:
      if (ObjectPooling::THIS) ObjectPooling::THIS->DeactiveChild();
      // The scale is a global value, so a level left while paused at 0 would otherwise carry a
      // stopped clock into the next scene.
      Time::SetTimeScale(1);
      if (LoadingScene::THIS) LoadingScene::THIS->LoadNewScene("HomeScene");
      break;
    case TypeInterstitial::Lose:
      if (gm && gm->losePanel) gm->losePanel->InterCompleteReplay();
      break;
    case TypeInterstitial::MissionComplete:
      if (gm) gm->ShowResultAfterShowInter();
      break;
    case TypeInterstitial::Ability2:
      if (gm && gm->abilityUI) gm->abilityUI->InterCompleteAbility();
      break;
    case TypeInterstitial::Pause:
    case TypeInterstitial::Setting:
      break;
  }
}

void GoogleMobileAdsController::ShowRewardedAd(TypeAds typeAds) {
  currentTypeAds = typeAds;
  StartCoroutine(IERewardEarned());
}

Routine GoogleMobileAdsController::IERewardEarned() {
  co_await NextFrame{};
  // Copied and reset before the completion runs: a completion that asks for another reward writes
  // currentTypeAds again, and a reset afterwards would wipe that request.
  TypeAds purpose = currentTypeAds;
  currentTypeAds = TypeAds::None;
  CompleteReward(purpose);
}

void GoogleMobileAdsController::CompleteReward(TypeAds purpose) {
  ++rewardsCompleted_;
  GameManager* gm = GameManager::THIS;
  switch (purpose) {
    case TypeAds::Revive:
      if (gm) gm->WatchedAdsReviveComplete();
      break;
    case TypeAds::GetMoreCoin:
      if (gm && gm->winPanel) gm->winPanel->WatchedAdsIncreaseReward();
      break;
    case TypeAds::CollectBooster:
      if (gm && gm->popupDropBooster) gm->popupDropBooster->WatchedAdsBooster();
      break;
    case TypeAds::ClaimAllAbility:
      if (gm && gm->abilityUI) gm->abilityUI->WatchedClaimAllAbility();
      break;
    // These purposes have no continuation here, yet the request still counts in rewardsCompleted_.
    case TypeAds::None:
    case TypeAds::UnlockGunAds:
    case TypeAds::WatchAdsShopGetCoin:
      break;
  }
}

void GoogleMobileAdsController::OpenComingSoon() {
  // Built on first use and kept, so later openings only call Show on the same panel.
  if (!cgComingSoon) BuildComingSoonPanel();
  if (ObjectPooling::THIS && ObjectPooling::THIS->SoundManager) ObjectPooling::THIS->SoundManager->PlayTab();
  cgComingSoon->Show();
}

void GoogleMobileAdsController::CloseComingSoon() {
  if (ObjectPooling::THIS && ObjectPooling::THIS->SoundManager)
    ObjectPooling::THIS->SoundManager->PlayButtonBack();
  if (cgComingSoon) cgComingSoon->Hide();
  // In a level, OK also leaves it: the Quit completion calls DeactiveChild on the pool, sets the
  // time scale to 1 and loads HomeScene. In another scene the notice just closes.
  if (engine::runtime::SceneManager::GetActiveScene().name() == "GamePlay")
    ShowInterstitial(TypeInterstitial::Quit);
}

void GoogleMobileAdsController::BuildComingSoonPanel() {
  Canvas* canvas = Canvas::Create("ComingSoonCanvas", kNoticeSortingOrder);
  canvas->gameObject().transform().SetParent(&gameObject().transform(), false);
  cgComingSoon = canvas->gameObject().AddComponent<CanvasGroup>();
  RectTransform* root = canvas->rectTransform();
  RectTransform* dim = RectTransform::Create("Dim", root);
  dim->Stretch();
  dim->gameObject().AddComponent<Image>()->color = Color{0, 0, 0, 0.7f};
  RectTransform* box = RectTransform::Create("Box", root);
  // The shape below repeats this size of 1100 by 520, so change both together.
  box->SetPoint({0.5f, 0.5f}, {1100, 520});
  Image* panel = box->gameObject().AddComponent<Image>();
  panel->drawShape = true;
  panel->type = Image::Type::Sliced;
  panel->shape.width = 1100;
  panel->shape.height = 520;
  panel->shape.cornerRadius = 40;
  panel->shape.fill = Color::Hex(0x2b3a5c);
  panel->shape.outline = Color::Hex(0x0d1424);
  panel->shape.outlineWidth = 8;
  RectTransform* title = RectTransform::Create("Message", box);
  title->SetPoint({0.5f, 0.5f}, {1000, 260}, {0, 70});
  Text* text = title->gameObject().AddComponent<Text>();
  text->SetText("COMING SOON\nNew worlds are on their way!");
  text->fontSize = 64;
  text->bold = true;
  text->color = Color::Hex(0xffd34d);
  text->outlineColor = Color::Hex(0x3a2400);
  text->outlineWidth = 5;
  RectTransform* close = RectTransform::Create("BtnClose", box);
  // Message and button are placed from the box's centre: the text spans 200 to -60 in height and
  // the button -100 to -220, inside the box's 260 to -260.
  close->SetPoint({0.5f, 0.5f}, {380, 120}, {0, -160});
  Image* btnImage = close->gameObject().AddComponent<Image>();
  btnImage->drawShape = true;
  btnImage->type = Image::Type::Sliced;
  btnImage->shape.width = 380;
  btnImage->shape.height = 120;
  btnImage->shape.cornerRadius = 30;
  btnImage->shape.fill = Color::Hex(0x4cd964);
  btnImage->shape.outline = Color::Hex(0x1f6b30);
  btnImage->shape.outlineWidth = 6;
  RectTransform* label = RectTransform::Create("Label", close);
  label->Stretch();
  Text* btnText = label->gameObject().AddComponent<Text>();
  btnText->SetText("OK");
  btnText->fontSize = 56;
  btnText->bold = true;
  btnText->outlineWidth = 4;
  // The handler keeps a bare this pointer, so the button must not outlive the controller; it sits
  // under the controller's own object.
  close->gameObject().AddComponent<Button>()->onClick.Subscribe([this] { CloseComingSoon(); });
  // The build ends hidden; OpenComingSoon calls Show right after it.
  cgComingSoon->Hide();
}

}  // namespace game
