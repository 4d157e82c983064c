/*
 * Drives scene changes behind a cover with a progress bar. Awake picks the first scene, and
 * LoadNewScene restarts the single load coroutine, IELoadScene. For the play scene that coroutine
 * starts the asset loads and waits until numberLoaded reaches 3, counted up by the load callbacks,
 * before it loads the scene itself.
 */
#include "game/core/LoadingScene.h"

#include "engine/io/AssetLoader.h"
#include "engine/io/Preferences.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"
#include "game/services/GoogleMobileAdsController.h"

namespace game {

using engine::io::AssetHandle;
using engine::io::AssetLoader;
using engine::io::Preferences;
using engine::runtime::GameObject;
using engine::runtime::NextFrame;
using engine::runtime::Routine;
using engine::runtime::SceneManager;
using engine::runtime::Time;

void LoadingScene::Awake() {
  Time::SetTargetFrameRate(60);
  isFirstOpen = true;
  // A second instance destroys itself and starts no load; OnDestroy checks THIS too, so the
  // duplicate's end does not clear the pointer or release handles.
  if (THIS && THIS != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  THIS = this;
  GameObject::DontDestroyOnLoad(&gameObject());
  if (!startSceneOverride.empty()) {
    LoadNewScene(startSceneOverride);
  } else if (Preferences::HasKey("CutScene")) {
    LoadNewScene("HomeScene");
  } else {
    isFirstOpen = false;  // the first run goes straight to play and offers no app-open advert
    LoadNewScene("GamePlay");
  }
}

void LoadingScene::OnDestroy() {
  if (THIS != this) return;
  for (AssetHandle* h : {&handlePlayer, &handleMap, &handleCutScene}) {
    if (h->IsValid()) h->Release();
  }
  THIS = nullptr;
}

void LoadingScene::SetProgress(float value) {
  progress_ = value;
  if (sliderProgress) sliderProgress->SetValue(value, false);
}

void LoadingScene::SetCovered(bool covered) {
  covered_ = covered;
  if (!cgThis) return;
  cgThis->alpha = covered ? 1.0f : 0.0f;
  cgThis->blocksRaycasts = covered;
}

void LoadingScene::LoadNewScene(const std::string& sceneName) {
  SetProgress(0);
  SetCovered(true);
  loading_ = true;
  // Stopping the previous routine first keeps two loads from driving the bar and the cover at
  // once.
  StopCoroutine(loadRoutine_);
  loadRoutine_ = StartCoroutine(IELoadScene(sceneName));
}

// The name is taken by value because the coroutine outlives the call that passed it.
Routine LoadingScene::IELoadScene(std::string sceneName) {
  game::SoundManager* sound = ObjectPooling::THIS ? ObjectPooling::THIS->SoundManager : nullptr;
  if (sceneName == "GamePlay") {
    // The reset must come before LoadingRef, which may already count the cutscene as done.
    numberLoaded = 0;
    LoadingRef();
    if (sound) sound->PlaySoundBG(sound->BgmIngame, true);
  }
  if (sceneName == "HomeScene") {
    if (Time::timeScale() == 0) Time::SetTimeScale(1);
    // Home needs none of the three assets, so the count is set straight to the value the wait
    // below looks for.
    numberLoaded = 3;
    if (sound) sound->PlaySoundBG(sound->BgmHome, true);
    if (Preferences::HasKey("CutScene")) {
      while (!ObjectPooling::GoogleMobileAdsController ||
             !ObjectPooling::GoogleMobileAdsController->isLoadedOpendAds)
        co_await NextFrame{};
      // Cleared before the advert is shown, so later returns to the home scene do not offer it
      // again.
      if (isFirstOpen) {
        isFirstOpen = false;
        ObjectPooling::GoogleMobileAdsController->ShowAppOpenAd();
      }
    }
  }
  while (numberLoaded < 3) co_await NextFrame{};
  auto op = SceneManager::LoadSceneAsync(sceneName);
  if (!op) {
    loading_ = false;
    SetCovered(false);
    co_return;
  }
  // Activation is held back until the reported progress reaches 0.9.
  op->allowSceneActivation = false;
  while (!op->isDone()) {
    SetProgress(op->progress());
    if (op->progress() >= 0.9f) op->allowSceneActivation = true;
    co_await NextFrame{};
  }
  SetProgress(1);
  co_await NextFrame{};
  SetCovered(false);
  loading_ = false;
}

// An equal handle is kept, since releasing it would give up the load that is about to be stored.
void LoadingScene::Replace(AssetHandle& slot, AssetHandle& loaded) {
  if (slot.IsValid() && !(slot == loaded)) slot.Release();
  slot = loaded;
}

void LoadingScene::LoadingRef() {
  int index = Preferences::GetInt("IndexMap", 0);
  AssetLoader::LoadAssetAsync("Level" + std::to_string(index), [this](AssetHandle& h) { OnLoadDoneMap(h); });
  AssetLoader::LoadAssetAsync("Player", [this](AssetHandle& h) { OnLoadDonePlayer(h); });
  // Once the key exists no cutscene is loaded, and its share is counted at once: 1 here plus map
  // and player still makes 3.
  if (Preferences::HasKey("CutScene")) {
    ++numberLoaded;
  } else {
    AssetLoader::LoadAssetAsync("CutScene", [this](AssetHandle& h) { OnLoadDoneCutScene(h); });
  }
}

// A failed load still counts, so the scene opens regardless; the play scene reports what is missing.
void LoadingScene::OnLoadDoneMap(AssetHandle& handle) {
  Replace(handleMap, handle);
  ++numberLoaded;
}

void LoadingScene::OnLoadDonePlayer(AssetHandle& handle) {
  Replace(handlePlayer, handle);
  ++numberLoaded;
}

void LoadingScene::OnLoadDoneCutScene(AssetHandle& handle) {
  Replace(handleCutScene, handle);
  ++numberLoaded;
}

}  // namespace game
