#include "game/services/GoogleMobileAdsController.h"

#include "engine/runtime/GameObject.h"
#include "game/core/ObjectPooling.h"

namespace game {

void GoogleMobileAdsController::Start() {
  if (!ObjectPooling::GoogleMobileAdsController) {
    ObjectPooling::GoogleMobileAdsController = this;
  } else if (ObjectPooling::GoogleMobileAdsController != this) {
    engine::runtime::GameObject::Destroy(&gameObject());
    return;
  }
  isLoadedOpendAds = true;  // the first load attempt ended with no advert
}

void GoogleMobileAdsController::OnDestroy() {
  if (ObjectPooling::GoogleMobileAdsController == this) ObjectPooling::GoogleMobileAdsController = nullptr;
}

}  // namespace game
