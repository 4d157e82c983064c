#pragma once
// Remote configuration: advert pacing and switches, the win panel's flow, the upgrade tutorial
// and the remote level-data version. Fields hold the in-app defaults until a fetch replaces them.
// This build has no fetch yet: on start it publishes itself, finds the service platform ready and
// starts analytics, as the fetching version will.

#include "engine/runtime/Component.h"

namespace game {

class MyFirebaseRemoteConfig : public engine::runtime::Component {
 public:
  int dependencyStatus = 7;
  bool isOnInterAbility = true;
  bool isOnInterPause = true;
  bool isOnInterWin = true;
  bool isOnInterSetting = true;
  bool isOnInterRevive = true;
  bool isOnInterLevelUp = true;
  bool isOnInterClearAllEnemy = true;
  bool isOnUpgradeTutorial = true;
  int timeBetweenShowInter = 25;
  int timeBetweenShowOpenAds = 10;
  int timeBetweenRewardToInter = 10;
  int timeBetweenOpendAdsToInter = 10;
  int indexTestSceneWinLose = 0;
  int versionData = 0;

  void Start() override;
  void OnDestroy() override;
};

}  // namespace game
