#pragma once
// Stand-in for the advertising controller until the advert networks are built: the first
// app-open advert load attempt finishes at once without an advert, so the home scene's wait for
// it ends and nothing is shown; every interstitial placement completes at once, a rewarded
// request completes as if the advert was watched (one frame later, as the real reward event
// arrives), banners show nothing, and the coming-soon notice is a plain panel.

#include "engine/runtime/Component.h"
#include "game/services/TypeAds.h"
#include "game/services/TypeInterstitial.h"

namespace engine::ui {
class CanvasGroup;
}

namespace game {

class GoogleMobileAdsController : public engine::runtime::Component {
 public:
  engine::ui::CanvasGroup* cgComingSoon = nullptr;
  TypeAds currentTypeAds = TypeAds::None;
  TypeInterstitial currentInterstitial = TypeInterstitial::Ability;
  bool isLoadedOpendAds = false;
  bool isBannerLoaded = false;

  void Start() override;
  void OnDestroy() override;
  // Shows the loaded app-open advert if there is one (never, in this stand-in).
  void ShowAppOpenAd() {}

  void ShowInterstitial(TypeInterstitial type);
  void ShowRewardedAd(TypeAds typeAds);
  void LoadBanner() {}
  void HideBanner() {}
  void OpenComingSoon();
  void CloseComingSoon();

  // Runs the continuation of `currentInterstitial`.
  void CompleteInterAds();

  // How many placements and rewards have completed in this run (for tests and reports).
  int interstitialsCompleted() const { return interstitialsCompleted_; }
  int rewardsCompleted() const { return rewardsCompleted_; }

 private:
  engine::runtime::Routine IERewardEarned();
  void CompleteReward(TypeAds purpose);
  void BuildComingSoonPanel();

  int interstitialsCompleted_ = 0;
  int rewardsCompleted_ = 0;
};

}  // namespace game
