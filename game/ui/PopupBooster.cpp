/*
 * Offers a booster in return for a rewarded ad. ShowPanel stops time, remembers the kind in
 * m_obstacleType and fills in icon and text; ShowAdsBooster then requests the ad, and
 * WatchedAdsBooster grants the remembered kind. ClickNoThanks closes the offer without a grant.
 * Both ways of closing must restart time and hide the banner that ShowPanel loaded.
 */
#include "game/ui/PopupBooster.h"

#include <cmath>
#include <sstream>

#include "engine/io/Resources.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "game/core/ObstacleType.h"
#include "game/core/SoundManager.h"
#include "game/hero/PlayerController.h"
#include "game/services/GoogleMobileAdsController.h"
#include "game/ui/BoosterUIController.h"

namespace game {

using engine::runtime::Time;

namespace {

GoogleMobileAdsController* Ads() {
  return ObjectPooling::GoogleMobileAdsController;
}

// A float the way a player reads it: no trailing zeros, at most two decimals.
std::string Number(float v) {
  // Infinity and NaN read as 0. Otherwise 12.3456 becomes 1234.56, rounds to 1235 and prints as
  // 12.35, while 15.0 prints as 15.
  if (!std::isfinite(v)) return "0";
  std::ostringstream out;
  out << std::round(v * 100.0f) / 100.0f;
  return out.str();
}

}  // namespace

void PopupBooster::Start() {
  if (!cgThis) cgThis = GetComponent<engine::ui::CanvasGroup>();
  LoadTable();
}

// Called from Start and again from ShowPanel, so the popup also works if it is shown before Start.
// A failed load is logged and the table is kept anyway, which leaves boosterData non-null for
// ShowPanel to dereference and means the load is not retried.
void PopupBooster::LoadTable() {
  if (boosterData) return;
  auto table = std::make_shared<BoosterData>();
  std::string error;
  if (!engine::io::Resources::Load(BoosterData::kResourcePath, *table, &error))
    engine::runtime::Log::Error("booster popup: " + error);
  boosterData = table;
}

std::string PopupBooster::DescriptionFor(int obstacleType, const BoosterData& data) {
  // Each kind shows its own factor, so the offer says what the pickup really gives.
  switch (static_cast<ObstacleType>(obstacleType)) {
    // The factors are fractions, so 0.15 is shown as 15%.
    case ObstacleType::Fridge:
      return "Increases base damage by " + Number(data.valueBoosterDamage * 100) + "%";
    case ObstacleType::Payphone:
      return " Increase movement speed by " + Number(data.valueBoosterMovementSpeed * 100) + "%";
    case ObstacleType::Electric:
      return "Increases attack speed by " + Number(data.valueBoosterAttackSpeed * 100) + "%";
    default:
      return "Increases base health by " + Number(data.valueHPBooster * 100) + "%";
  }
}

// Read from the canvas group itself, so a panel that is at most half opaque or lets clicks through
// counts as closed.
bool PopupBooster::isShown() const {
  return cgThis && cgThis->alpha > 0.5f && cgThis->blocksRaycasts;
}

void PopupBooster::ShowPanel(int obstacleType) {
  LoadTable();
  Time::SetTimeScale(0);
  if (GoogleMobileAdsController* ads = Ads()) ads->LoadBanner();
  m_obstacleType = obstacleType;
  // A kind outside the icon list borrows icon 3, while m_obstacleType keeps the value as given.
  const std::size_t kind = obstacleType >= 0 && obstacleType < static_cast<int>(sprBooster.size())
                               ? static_cast<std::size_t>(obstacleType)
                               : 3;
  if (imgItem) {
    imgItem->drawShape = true;
    imgItem->shape = sprBooster[kind];
    // Comes after the shape is assigned, so the size is taken from the new icon and not the
    // previous one.
    imgItem->SetNativeSize();
  }
  if (txtDesItem) txtDesItem->SetText(DescriptionFor(obstacleType, *boosterData));
  if (cgThis) cgThis->Show();
}

// The popup stays open and time stays stopped while the ad is requested; nothing is granted here.
void PopupBooster::ShowAdsBooster() {
  if (GoogleMobileAdsController* ads = Ads()) {
    ads->ShowRewardedAd(TypeAds::CollectBooster);
  }
}

void PopupBooster::WatchedAdsBooster() {
  if (!isShown()) return;  // the offer was closed before the reward came
  Time::SetTimeScale(1);
  if (cgThis) cgThis->Hide();
  if (GoogleMobileAdsController* ads = Ads()) ads->HideBanner();
  // The hero and the booster display receive the same kind, so what is shown matches what was
  // granted.
  if (PlayerController::THIS) PlayerController::THIS->IncreaseBooster(m_obstacleType);
  if (GameManager::THIS && GameManager::THIS->boosterUIController)
    GameManager::THIS->boosterUIController->SetBooster(m_obstacleType);
}

void PopupBooster::ClickNoThanks() {
  if (ObjectPooling::THIS && ObjectPooling::THIS->SoundManager)
    ObjectPooling::THIS->SoundManager->PlayButtonBack();
  Time::SetTimeScale(1);
  if (cgThis) cgThis->Hide();
  if (GoogleMobileAdsController* ads = Ads()) ads->HideBanner();
}

}  // namespace game
