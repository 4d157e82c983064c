#include "game/app/GameScenes.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "game/core/LoadingScene.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"
#include "game/services/FirebaseLogEvent.h"
#include "game/services/GoogleMobileAdsController.h"
#include "game/services/MyFirebaseRemoteConfig.h"
#include "game/ui/LoadingScreenView.h"

namespace game {

using engine::runtime::GameObject;
using engine::runtime::SceneManager;

void RegisterGameScenes(std::function<void()> afterManagerWakes) {
  SceneManager::RegisterScene("Boot", [hook = std::move(afterManagerWakes)] {
    GameObject* manager = GameObject::Create("ObjectPooling");
    ObjectPooling* pooling = manager->AddComponent<ObjectPooling>();
    pooling->SoundManager = manager->AddComponent<SoundManager>();
    manager->AddComponent<FirebaseLogEvent>();
    manager->AddComponent<MyFirebaseRemoteConfig>();
    manager->AddComponent<GoogleMobileAdsController>();
    if (hook) hook();
    // Built inactive so the loading screen wakes with its view already assigned.
    GameObject* loading = GameObject::Create("LoadingScene");
    loading->SetActive(false);
    auto* screen = loading->AddComponent<LoadingScene>();
    LoadingScreenParts view = BuildLoadingScreenView(*loading);
    screen->sliderProgress = view.slider;
    screen->cgThis = view.group;
    loading->SetActive(true);
  });
  SceneManager::RegisterScene("HomeScene", [] { GameObject::Create("HomeScene"); });
  SceneManager::RegisterScene("GamePlay", [] { GameObject::Create("GamePlay"); });
}

}  // namespace game
