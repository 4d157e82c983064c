#pragma once
// Stand-in for the advertising controller until the advert networks are built: the first
// app-open advert load attempt finishes at once without an advert, so the home scene's wait for
// it ends and nothing is shown.

#include "engine/runtime/Component.h"

namespace game {

class GoogleMobileAdsController : public engine::runtime::Component {
 public:
  bool isLoadedOpendAds = false;

  void Start() override;
  void OnDestroy() override;
  // Shows the loaded app-open advert if there is one (never, in this stand-in).
  void ShowAppOpenAd() {}
};

}  // namespace game
