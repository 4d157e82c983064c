/*
 * Registers builders for the game's three scenes; nothing is created until the scene manager runs
 * one of them. Boot makes the manager object, lets the caller's hook adjust the saved state, then
 * brings up the loading screen. GamePlay builds the camera first and then the level controller
 * with its interface. Both keep an object inactive while its references are filled in, so
 * activating it has to stay the last step.
 */
#include "game/app/GameScenes.h"

#include "engine/render/Camera.h"
#include "engine/render/CameraFollower.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/GameSounds.h"
#include "game/core/LoadingScene.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"
#include "game/services/FirebaseLogEvent.h"
#include "game/services/GoogleMobileAdsController.h"
#include "game/services/MyFirebaseRemoteConfig.h"
#include "game/ui/AbilityPanelsView.h"
#include "game/ui/BoosterUIController.h"
#include "game/ui/HudView.h"
#include "game/ui/InLevelPanelsView.h"
#include "game/ui/LoadingScreenView.h"

namespace game {

using engine::runtime::GameObject;
using engine::runtime::SceneManager;

void RegisterGameScenes(std::function<void()> afterManagerWakes) {
  // The hook moves into the builder and lives as long as the registration, so it runs again
  // whenever Boot is rebuilt. It may be empty, hence the test before the call.
  SceneManager::RegisterScene("Boot", [hook = std::move(afterManagerWakes)] {
    GameObject* manager = GameObject::Create("ObjectPooling");
    ObjectPooling* pooling = manager->AddComponent<ObjectPooling>();
    pooling->SoundManager = manager->AddComponent<SoundManager>();
    manager->AddComponent<FirebaseLogEvent>();
    manager->AddComponent<MyFirebaseRemoteConfig>();
    manager->AddComponent<GoogleMobileAdsController>();
    // The hook's place matters: the manager's components have been added, so its changes come
    // after theirs, and the loading screen does not exist yet, so it starts with the changed
    // state.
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
  SceneManager::RegisterScene("GamePlay", [] {
    // Camera first: the level controller and the hero find the follower when they wake.
    GameObject* cameraObj = GameObject::Create("Main Camera");
    auto* camera = cameraObj->AddComponent<engine::render::Camera>();
    camera->orthographicSize = 5;
    camera->backgroundColor = engine::runtime::Color::Hex(0x8fb8d8);
    // Taking orthographicSize as half the view's height, a 16:9 view is about 5 × 16 / 9 = 8.9
    // wide on each side of its centre, so x = 8.9 puts the left edge of the picture at 0.
    cameraObj->transform().SetPosition({8.9f, -1.0f});
    auto* follower = cameraObj->AddComponent<engine::render::CameraFollower>();
    follower->followVertical = false;
    follower->useLeftBoundary = true;
    follower->leftBoundary = 0;
    // The right limit is switched on without a value here; the follower is handed to the level
    // controller below as `numericBoundaries`.
    follower->useRightBoundary = true;

    // The level controller is built inactive so it wakes with its interface assigned.
    GameObject* managerObj = GameObject::Create("GameManager");
    managerObj->SetActive(false);
    GameManager* manager = managerObj->AddComponent<GameManager>();
    manager->numericBoundaries = follower;
    manager->audioLevelup = GameSounds::kLevelUp;
    // The HUD comes before the booster controls because they are created under the transform it
    // returns.
    engine::ui::RectTransform* hud = BuildHudView(*manager);
    manager->boosterUIController = BoosterUIController::Create(*hud);
    BuildInLevelPanelsView(*manager);
    BuildAbilityPanelsView(*manager);
    managerObj->SetActive(true);
  });
}

}  // namespace game
