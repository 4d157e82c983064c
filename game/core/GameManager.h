#pragma once
// The play scene's level controller: builds the hero and the level map, runs the chapters and
// their spawn waves, counts kills, decides how a level ends (normal and defense modes, the revive
// offer), adds up experience, coins and gems, and drives the level's HUD.

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/AssetHandle.h"
#include "engine/render/TextureRegion.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Math.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/CreepID.h"
#include "game/core/EnemyData.h"
#include "game/core/ExpMainData.h"
#include "game/core/LevelData.h"

namespace engine::render {
class CameraFollower;
}
namespace engine::runtime {
class GameObject;
class Transform;
}  // namespace engine::runtime
namespace engine::ui {
class CanvasGroup;
class Image;
class Joystick;
class RectTransform;
class Slider;
class Text;
}  // namespace engine::ui

namespace game {

class LevelMapData;
class WinPanel;
class LosePanel;
class PauseUIController;
class PanelQuit;
class BoosterUIController;
class AbilityUIController;
class PopupBooster;
class ManagerNativeAdsInGame;
class RocketTutorial;

class GameManager : public engine::runtime::Component {
 public:
  static inline GameManager* THIS = nullptr;
  // Raised when a level is won: the hero stops taking damage and pickups fly to it.
  static inline engine::runtime::Event<> onWinGame;

  // Level state.
  int maxBigMapOpen = 0;  // index of the level being played
  int currentLevel = -1;  // index of the current chapter; -1 before the first checkpoint
  int currentGate = 0;    // index of the next laser gate to open
  bool isOpenNextLaserGate = false;
  int numberEnemySpawn = 0;  // enemies of the current chapter still to be killed
  int maxLevel = 0;          // number of chapters
  LevelMapData* levelMapData = nullptr;
  LevelData levelData;
  EnemyData enemyData;
  game::ExpMainData ExpMainData;
  engine::render::CameraFollower* numericBoundaries = nullptr;
  engine::runtime::GameObject* objLevelMap = nullptr;
  engine::io::AssetHandle opHandle;
  float waitOneSec = 1.0f;
  float waitSpawnEnemy = 0.5f;
  bool isWinGame = false;
  bool isWinProtect = false;
  int idBoss = 0;
  std::vector<int> listBossAppear;
  float rightBoundary = 0;

  // HUD.
  engine::ui::Text* txtWorldMap = nullptr;
  engine::ui::Slider* sliderPosPlayer = nullptr;
  engine::ui::RectTransform* rectProgressMap = nullptr;
  engine::ui::RectTransform* rectBossHP = nullptr;
  std::array<engine::ui::RectTransform*, 2> dotBoss{};
  engine::ui::Image* sliderHealthBoss = nullptr;
  engine::ui::Text* txtHpBoss = nullptr;
  engine::ui::Image* imgAvaBoss = nullptr;
  engine::ui::Text* txtBossName = nullptr;
  std::vector<engine::render::TextureRegion> sprBoss;
  engine::runtime::GameObject* skeletonWarning = nullptr;  // the boss warning banner
  std::string audioWarning;
  engine::runtime::GameObject* objGo = nullptr;
  engine::runtime::GameObject* objModeNormal = nullptr;
  engine::runtime::GameObject* objModeDefense = nullptr;
  engine::runtime::GameObject* objPause = nullptr;
  engine::ui::CanvasGroup* cgController = nullptr;
  engine::ui::Joystick* joystick = nullptr;
  engine::ui::RectTransform* rectTop = nullptr;
  engine::ui::RectTransform* rectBottom = nullptr;
  engine::ui::RectTransform* rectBlackTop = nullptr;
  engine::ui::RectTransform* rectBlackBottom = nullptr;
  engine::runtime::GameObject* objLockInteractive = nullptr;
  engine::ui::Text* txtTimeDefenseStart = nullptr;  // the number on the defense countdown image

  // Outcome.
  bool isNotClickRevive = false;
  float timeDefense = 60;
  std::string stringBuilderTimeDefense;
  engine::ui::CanvasGroup* cgWin = nullptr;
  engine::ui::CanvasGroup* cgLose = nullptr;
  engine::ui::CanvasGroup* cgRevive = nullptr;
  engine::ui::Text* txtTimeRevive = nullptr;
  WinPanel* winPanel = nullptr;
  LosePanel* losePanel = nullptr;
  engine::runtime::GameObject* skeletonComplete = nullptr;  // the mission-complete banner
  engine::ui::Image* sliderDefense = nullptr;
  engine::ui::Text* txtTimeDefense = nullptr;
  engine::ui::Image* imgTimeDenfeseStart = nullptr;
  std::array<engine::render::TextureRegion, 3> sprTimeDefenseStart{};
  std::string audioTictac;
  engine::ui::Text* txtHpWall = nullptr;

  // Experience and rewards.
  int totalExpHave = 0;
  int levelMainCharacter = 0;
  float currentExpHaveInLevel = 0;
  float expNeed = 0;
  float totalCoinCollected = 0;
  float totalGemCollected = 0;
  std::string audioLevelup;
  engine::ui::Image* imgSliderExpFake = nullptr;
  engine::ui::Image* imgSliderReal = nullptr;
  engine::ui::Text* txtPercentLevel = nullptr;
  engine::ui::Image* imgSliderHp = nullptr;
  engine::ui::Text* txtHP = nullptr;
  engine::ui::Image* imgSliderWall = nullptr;
  engine::runtime::GameObject* objRocketGun = nullptr;
  RocketTutorial* rocketTutorial = nullptr;
  bool tutorialRocket = false;

  // Scene start.
  engine::runtime::GameObject* objPlayer = nullptr;
  engine::runtime::GameObject* objCutScene = nullptr;
  engine::render::TextureRegion sprBulletLoaded;
  // Resource paths of the equipped gun's bullet sprite and the character portraits; the
  // portraits are drawn from the character's colours until portrait art exists.
  std::string pathBulletSprite;
  std::string pathAvatar;
  std::string pathMiniAvatar;
  engine::ui::Image* imgAvatar = nullptr;
  engine::ui::Image* imgMiniAvatar = nullptr;

  // Other in-level interface.
  PauseUIController* pauseUI = nullptr;
  PanelQuit* panelQuit = nullptr;
  BoosterUIController* boosterUIController = nullptr;
  AbilityUIController* abilityUI = nullptr;
  PopupBooster* popupDropBooster = nullptr;
  ManagerNativeAdsInGame* managerNativeAds = nullptr;
  engine::runtime::GameObject* objTutUpgradeInGame = nullptr;
  // Shown instead of the level when its map cannot be played; its button goes home.
  engine::ui::CanvasGroup* cgLoadFault = nullptr;
  engine::ui::Text* txtLoadFault = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Scene start.
  void LoadLevelWithIndex(int index);
  void CutSceneComplete();

  // Level loading and chapters.
  void LoadMap(int index);
  void NextLevel();
  void LoadNewLevel();
  void ClickReplay();
  void CheckPointCollision(bool isChangeCurrentLaserGate, bool isChangeNextLaserGate);
  void SpawnEnemy();
  void CheckClearEnemey();
  float GetXValueWave() const;
  float GetYValueWave() const;
  void Reset();
  void ShowUIController();
  void HideUIController();
  void ShowBlack();
  void HideBlack();

  // Outcome.
  void OnWinGameEvent();
  void ShowWin();
  void ShowWinProtect();
  void CheckIsWinGameAfterRevive();
  void ShowResultAfterShowInter();
  void ShowRevive();
  void ShowAdsRevive();
  void WatchedAdsReviveComplete();
  void ClickNoThankRevive();
  void InterCompleteNotRevive();
  void CompleteClickNoThanks();
  void ShowLose();

  // Experience and rewards.
  void StartCaculatorExp();
  void ShowExp(int numberExp);
  void ShowCoin(float numberCoin);
  void ShowGem(float numberGem);
  void DropExpCoin(CreepID creepID, engine::runtime::Vec3 position);
  void ResultShowAbility();
  void ShowHP(float currentHP, float maxHP);
  void ShowHpBoss(float currentHP, float maxHP);
  void BossDie();
  int GetAIDamage() const { return 5; }
  void ShowRocketPick();
  void ShowDropBoosterPopup(int type);
  void EndClickUpgradeGun();

  // "World " + world + "-" + stage of a 0-based level index, five stages to a world.
  static std::string WorldLabel(int index);

  // Ends the level load with a message and a way home (map missing, unreadable or short of
  // spawn points or checkpoints).
  void ShowLoadFault(const std::string& message);
  // The fault panel's button.
  void ClickHomeFromFault();
  const std::string& loadFault() const { return loadFault_; }
  // Why the current map cannot play the current level definition; empty when it can.
  std::string CheckMapFitsLevel() const;
  // Why a map with these counts cannot play `level`; empty when it can. A defense level's single
  // chapter starts with its countdown, so it needs no checkpoint.
  static std::string MapFitsLevel(int spawnPoints, int checkPoints, const LevelData& level);
  // True while a level's map is loaded and playable.
  bool isLevelReady() const { return levelReady_; }
  // One of the chapter's spawn routines (spawning or boss arrival) is still running.
  bool isSpawning() const { return spawning_; }

 private:
  enum class MapSource { Preloaded, Async };
  engine::runtime::Routine IELoadLevel(int index, MapSource source, bool replay);
  engine::runtime::Routine IESpawnEnemy();
  engine::runtime::Routine IEBossAppear();
  engine::runtime::Routine IEShowAbility();
  engine::runtime::Routine IEResultShowAbility();
  engine::runtime::Routine IEShowRocketTutorial();
  engine::runtime::Routine IEMissionComplete();
  engine::runtime::Routine IEDefenseCountdown();
  engine::runtime::Routine IETimeDefense();
  engine::runtime::Routine IEDefenseWin();
  engine::runtime::Routine IEReviveCountdown();
  engine::runtime::Routine IEWallExplosion();
  // Whether the map can be instantiated and matches the definition; builds it on success.
  bool BuildMap(const nlohmann::json& prefab, const std::string& address, std::string* error);
  void SetWorldLabel();
  void UpdateExpBar(bool tweenReal);
  void StopAllSequences();
  void OpenGate(int index);
  void CloseGate(int index);
  void ApplyFightMode();
  void ApplyPortraits(int character);
  void FollowHero();
  bool SpawnOne(CreepID id, int chapter, engine::runtime::Vec2 offset);
  void ZoomToFinish();
  void DefenseTimeUp();
  void WriteDefenseTime();
  void StartDefenseWin();
  void RequestReviveInterstitial();

  bool levelReady_ = false;
  bool spawning_ = false;
  bool defenseWinStarted_ = false;
  bool reviveDeclined_ = false;
  bool winShown_ = false;
  bool loseShown_ = false;
  std::string loadFault_;
  engine::tween::TweenHandle defenseTween_;
  engine::runtime::CoroutineId loadRoutine_;
  engine::runtime::CoroutineId spawnRoutine_;
  engine::runtime::CoroutineId timerRoutine_;
  engine::runtime::CoroutineId reviveRoutine_;
  engine::runtime::CoroutineId abilityRoutine_;
};

}  // namespace game
