/*
 * Freezes the game behind a quit warning that can be left two ways. Cancelling returns to the
 * pause menu with time still stopped, while exiting restarts time and asks for the quit
 * interstitial.
 */
#include "game/ui/PanelQuit.h"

#include "engine/runtime/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"
#include "game/services/GoogleMobileAdsController.h"
#include "game/ui/PauseUIController.h"

namespace game {

using engine::runtime::Time;

void PanelQuit::ShowPanelQuit() {
  if (cgThis) cgThis->Show();
  Time::SetTimeScale(0);
}

void PanelQuit::ClickCancel() {
  // Must come before ShowPause, which loads the banner again.
  if (auto* ads = ObjectPooling::GoogleMobileAdsController) ads->HideBanner();
  if (ObjectPooling::THIS && ObjectPooling::THIS->SoundManager)
    ObjectPooling::THIS->SoundManager->PlayButtonBack();
  if (cgThis) cgThis->Hide();
  if (pauseMenu) pauseMenu->ShowPause();
}

void PanelQuit::ClickExit() {
  auto* ads = ObjectPooling::GoogleMobileAdsController;
  if (ads) ads->HideBanner();
  // The time scale is global, so without this reset whatever follows would stay frozen.
  Time::SetTimeScale(1);
  if (ObjectPooling::THIS && ObjectPooling::THIS->SoundManager)
    ObjectPooling::THIS->SoundManager->PlayButtonBack();
  if (cgThis) cgThis->Hide();
  if (ads) ads->ShowInterstitial(TypeInterstitial::Quit);
}

}  // namespace game
