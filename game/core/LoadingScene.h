#pragma once
// The loading screen: decides where a run starts, preloads what the play scene needs, and covers
// every scene change with a progress bar. Lives for the whole run.

#include <string>

#include "engine/io/AssetHandle.h"
#include "engine/runtime/Component.h"

namespace engine::ui {
class CanvasGroup;
class Slider;
}  // namespace engine::ui

namespace game {

class LoadingScene : public engine::runtime::Component {
 public:
  static inline LoadingScene* THIS = nullptr;
  // Set by the launcher to open a scene other than the one the saved state decides (--level).
  static inline std::string startSceneOverride;

  engine::ui::Slider* sliderProgress = nullptr;
  engine::ui::CanvasGroup* cgThis = nullptr;
  engine::io::AssetHandle handlePlayer;
  engine::io::AssetHandle handleMap;
  engine::io::AssetHandle handleCutScene;
  bool isFirstOpen = true;
  int numberLoaded = 0;

  void Awake() override;
  void OnDestroy() override;

  // The only way the game changes scene.
  void LoadNewScene(const std::string& sceneName);
  // Starts the three asset loads of the play scene.
  void LoadingRef();
  void OnLoadDoneMap(engine::io::AssetHandle& handle);
  void OnLoadDonePlayer(engine::io::AssetHandle& handle);
  void OnLoadDoneCutScene(engine::io::AssetHandle& handle);

  // Progress shown by the bar, 0..1.
  float progress() const { return progress_; }
  bool isLoading() const { return loading_; }
  // Opaque and blocking input from LoadNewScene until one frame after the new scene is active.
  bool isCovering() const { return covered_; }

 private:
  engine::runtime::Routine IELoadScene(std::string sceneName);
  void SetProgress(float value);
  void SetCovered(bool covered);
  static void Replace(engine::io::AssetHandle& slot, engine::io::AssetHandle& loaded);

  float progress_ = 0;
  bool loading_ = false;
  bool covered_ = false;
  engine::runtime::CoroutineId loadRoutine_;
};

}  // namespace game
