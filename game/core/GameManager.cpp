/*
 * Runs a level from loading to its result: it builds the hero and the map, spawns chapters of
 * enemies, counts kills, and drives the HUD, the revive offer and the win or lose panel.
 * IELoadLevel fills levelData and the map, then raises levelReady_; CheckPointCollision, or the
 * countdown in defense levels, sets currentLevel and starts IESpawnEnemy. Kills lower
 * numberEnemySpawn through CheckClearEnemey, which opens the next gate or leads through
 * OnWinGameEvent and ShowWin to the result. The coroutines share one set of flags, so replay and
 * next level stop the old ones before the flags are reset.
 */
#include "game/core/GameManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/io/AssetLoader.h"
#include "engine/io/Prefab.h"
#include "engine/io/Preferences.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFollower.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ally/AIController.h"
#include "game/core/CharacterType.h"
#include "game/core/GunData.h"
#include "game/core/GunType.h"
#include "game/core/LoadingScene.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"
#include "game/hero/PlayerController.h"
#include "game/level/DropItem.h"
#include "game/level/LaserGate.h"
#include "game/level/LevelMapData.h"
#include "game/level/ObstacleBase.h"
#include "game/level/WallDefenseController.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/FirebaseLogEvent.h"
#include "game/services/GoogleMobileAdsController.h"
#include "game/ui/AbilityUIController.h"
#include "game/ui/BoosterUIController.h"
#include "game/ui/LosePanel.h"
#include "game/ui/MissionUIController.h"
#include "game/ui/RocketTutorial.h"
#include "game/ui/WinPanel.h"

namespace game {

using engine::io::AssetHandle;
using engine::io::AssetLoader;
using engine::io::AssetStatus;
using engine::io::Prefab;
using engine::io::Preferences;
using engine::runtime::GameObject;
using engine::runtime::Log;
using engine::runtime::NextFrame;
using engine::runtime::Random;
using engine::runtime::Routine;
using engine::runtime::Time;
using engine::runtime::Transform;
using engine::runtime::Vec2;
using engine::runtime::Vec3;
using engine::runtime::WaitForSeconds;
using engine::tween::Ease;
using engine::tween::TweenHandle;
using engine::tween::TweenManager;
using engine::tween::Tweens;
using engine::ui::CanvasGroup;
using engine::ui::RectTransform;

namespace {

constexpr int kLastLevelIndex = LevelData::kLevelCount - 1;
// Index of the hero's child that the camera follows; a hero with three children or fewer is
// followed by its own transform, so reordering the prefab's children moves the camera target.
constexpr int kCameraAnchorChild = 3;
constexpr float kHudSlide = 0.5f;
constexpr float kPanelSwap = 0.3f;
constexpr float kBossMarkerSpan = 450;
// The same 15 stands in DataValidator::kMinMapLength, which describes the division in Update; the
// two have to change together.
constexpr float kProgressEndMargin = 15;
// How long the boss warning and the mission-complete banners play.
constexpr float kWarningSeconds = 2.0f;
constexpr float kCompleteSeconds = 1.6f;

FirebaseLogEvent* Analytics() {
  return ObjectPooling::FirebaseLogEvent;
}

void LogEvent(const std::string& name) {
  if (FirebaseLogEvent* a = Analytics()) a->LogEventWithString(name);
}

std::string_view Version() {
  return ObjectPooling::THIS ? std::string_view(ObjectPooling::THIS->versionCode) : std::string_view("1.0.0");
}

SoundManager* Sound() {
  return ObjectPooling::THIS ? ObjectPooling::THIS->SoundManager : nullptr;
}

GoogleMobileAdsController* Ads() {
  return ObjectPooling::GoogleMobileAdsController;
}

// Leaves an object alone when it already has the wanted state, and ignores null. Code that needs
// an effect to restart, such as ShowExp, therefore calls the object's own SetActive off and on
// instead.
void SetActive(GameObject* obj, bool on) {
  if (obj && obj->activeSelf() != on) obj->SetActive(on);
}

void SetGroup(CanvasGroup* group, bool visible) {
  if (!group) return;
  if (visible) {
    group->Show();
  } else {
    group->Hide();
  }
}

void SetText(engine::ui::Text* text, std::string_view value) {
  if (text) text->SetText(value);
}

void SetFill(engine::ui::Image* image, float value) {
  if (image) image->SetFillAmount(value);
}

// Moves a panel from wherever it stands now to the end position. A slide already running on the
// same panel is killed first, or the two would write its position in turn. A null panel gives back
// an empty handle, which BossDie tests for.
TweenHandle SlideTo(RectTransform* rt, Vec2 end, float duration) {
  if (!rt) return {};
  TweenManager::Instance().Kill(rt);
  return Tweens::To([rt] { return rt->anchoredPosition(); }, [rt](Vec2 v) { rt->SetAnchoredPosition(v); },
                    end, duration)
      .SetTarget(rt)
      .SetUpdate(true);
}

void PlaceAt(RectTransform* rt, Vec2 pos) {
  if (!rt) return;
  TweenManager::Instance().Kill(rt);
  rt->SetAnchoredPosition(pos);
}

// Shortest decimal form of a number already rounded to two places ("87.5", "66.67", "100").
std::string ShortDecimal(double value) {
  // The shortest form that reads back as the same double takes at most 24 characters, so 32 hold
  // any value and the result code needs no test.
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

// One row per boss kind that IEBossAppear can present; portrait is an index into sprBoss, and a
// kind without a row leaves the panel's portrait and name as they were.
struct BossInfo {
  CreepID id;
  int portrait;
  const char* name;
  uint32_t colour;  // the portrait's fill while no portrait art is loaded
};
constexpr BossInfo kBosses[] = {
    {CreepID::SpiderTrain, 1, "Zido Zoradaz", 0xf08a24},
    {CreepID::BoxiBoo, 0, "RaraVovu", 0xa0703c},
    {CreepID::SpiderTrainGray, 3, "Zido Grey", 0x8a94a0},
    {CreepID::SpiderTrainBlue, 2, "Zoradaz Blue", 0x3a7bd5},
    {CreepID::SpiderTrainYellow, 4, "Zido Yellow", 0xf2c230},
    {CreepID::Vevedor, 5, "Verevezo", 0xe8eef2},
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Scene start

void GameManager::Awake() {
  // A second manager destroys its own object and returns before touching shared state; OnDestroy
  // then sees that THIS is another object and leaves it in place.
  if (THIS && THIS != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  THIS = this;
  std::string error;
  if (!engine::io::Resources::Load(ExpMainData::kResourcePath, ExpMainData, &error)) Log::Warning(error);
  if (!engine::io::Resources::Load(EnemyData::kResourcePath, enemyData, &error)) Log::Warning(error);

  // The equipped gun's bullet look at its level; the hero's bullets read it.
  GunData gunData;
  if (ObjectPooling::THIS && engine::io::Resources::Load("PlayerData/GunData", gunData, &error)) {
    const UserEmpty& wallet = ObjectPooling::THIS->UserEmpty;
    GunType gun = wallet.gunTypeEquipped;
    int level = 0;
    if (const GunUpgradeElement* up = ObjectPooling::THIS->gunDataUpgrade.GetGunElementData(gun)) {
      level = up->gunLevel;
    }
    if (const GunElement* element = gunData.GetGunElementData(gun)) {
      if (!element->indexSpriteBullet.empty()) {
        // A gun level past the end of the list keeps the last look: with five entries, level 7 is
        // clamped to index 4. The empty list is ruled out above because clamp needs an upper bound
        // that is not below the lower one.
        int i = std::clamp(level, 0, static_cast<int>(element->indexSpriteBullet.size()) - 1);
        pathBulletSprite = "TextureGun/" + std::string(EnumName(gun)) + "/" +
                           std::to_string(element->indexSpriteBullet[static_cast<std::size_t>(i)]);
      }
    }
  }
  int character = ObjectPooling::THIS ? ToInt(ObjectPooling::THIS->UserEmpty.characterEquipped) : 0;
  pathAvatar = "AvatarCharacter/Avatar/" + std::to_string(character);
  pathMiniAvatar = "AvatarCharacter/MiniAvatar/" + std::to_string(character);
  ApplyPortraits(character);
  timeDefense = 60;
  stringBuilderTimeDefense.reserve(6);
}

void GameManager::ApplyPortraits(int character) {
  // One colour per character, the one its rig is dressed in.
  static constexpr uint32_t kCharacterColours[] = {0x5b8def, 0xe0463c, 0x2f9e6a, 0xf2a93b, 0x9b59d0,
                                                   0x3d3d4a, 0x28b8c8, 0xe8e8f0, 0x7a8a99, 0xd9507a};
  constexpr int kCount = static_cast<int>(sizeof kCharacterColours / sizeof kCharacterColours[0]);
  engine::runtime::Color colour =
      engine::runtime::Color::Hex(kCharacterColours[std::clamp(character, 0, kCount - 1)]);
  for (engine::ui::Image* img : {imgAvatar, imgMiniAvatar}) {
    if (!img) continue;
    if (img->drawShape) {
      img->shape.fill = colour;
    } else {
      img->color = colour;
    }
  }
}

void GameManager::Start() {
  maxBigMapOpen = Preferences::GetInt("IndexMap", 0);
  SetActive(objRocketGun, Preferences::HasKey("Rocket"));
  // The preloaded path of IELoadLevel has no wait in it, so success or failure is known when this
  // returns. After a fault levelReady_ is still false, and the steps below would work on a level
  // that was not loaded.
  LoadLevelWithIndex(maxBigMapOpen);
  if (!levelReady_) return;
  StartCaculatorExp();
  maxLevel = static_cast<int>(levelData.listSpawnChapterInfor.size());
  rightBoundary = levelData.rightBoundariesCamera;
  if (numericBoundaries) numericBoundaries->SetRightBoundary(rightBoundary);
}

void GameManager::OnDestroy() {
  if (THIS != this) return;
  if (opHandle.IsValid()) opHandle.Release();
  onWinGame.Clear();
  THIS = nullptr;
}

// Builds the hero if there is none yet, and on the first run the opening cut scene, before
// starting the map load. A failure shows the fault panel and returns without calling LoadMap, so
// levelReady_ stays false and Start stops as well.
void GameManager::LoadLevelWithIndex(int index) {
  LoadingScene* loading = LoadingScene::THIS;
  if (!objPlayer) {
    if (!loading || loading->handlePlayer.status() != AssetStatus::Succeeded) {
      std::string why = loading ? loading->handlePlayer.error() : "no loading screen";
      ShowLoadFault("The hero could not be loaded" + (why.empty() ? std::string() : ": " + why));
      return;
    }
    // Built inactive: the hero wakes when it is shown (at once, or after the opening cut scene).
    nlohmann::json prefab = loading->handlePlayer.json();
    prefab["active"] = false;
    std::string error;
    objPlayer = Prefab::Instantiate(prefab, nullptr, &error, "prefabs/Player.json");
    if (!objPlayer) {
      ShowLoadFault("The hero could not be built: " + error);
      return;
    }
    if (Preferences::HasKey("CutScene")) {
      objPlayer->SetActive(true);
      FollowHero();
    } else {
      // The hero waits, inactive, for the opening cut scene to end (CutSceneComplete).
      if (loading->handleCutScene.status() == AssetStatus::Succeeded) {
        objCutScene = Prefab::Instantiate(loading->handleCutScene, nullptr, &error);
      } else {
        error = loading->handleCutScene.error();
      }
      if (!objCutScene) {
        ShowLoadFault("The opening cut scene could not be loaded" +
                      (error.empty() ? std::string() : ": " + error));
        return;
      }
    }
  }
  LoadMap(index);
}

void GameManager::CutSceneComplete() {
  FollowHero();
  SetActive(objPlayer, true);
  SetActive(objLockInteractive, false);
}

void GameManager::FollowHero() {
  if (!objPlayer || !numericBoundaries) return;
  Transform& hero = objPlayer->transform();
  Transform* anchor = hero.childCount() > kCameraAnchorChild ? hero.GetChild(kCameraAnchorChild) : &hero;
  // Removed first so that a repeated call, such as the one from ShowWinProtect, does not leave the
  // anchor among the targets twice.
  numericBoundaries->RemoveTarget(anchor);
  numericBoundaries->AddTarget(anchor, 1, 1, 0);
}

// ---------------------------------------------------------------------------------------------
// Level loading

void GameManager::LoadMap(int index) {
  maxBigMapOpen = index;
  StopCoroutine(loadRoutine_);
  loadRoutine_ = StartCoroutine(IELoadLevel(index, MapSource::Preloaded, false));
}

void GameManager::NextLevel() {
  if (maxBigMapOpen < kLastLevelIndex) {
    Preferences::SetInt("IndexMap", maxBigMapOpen);
    Preferences::Save();
    LoadNewLevel();
  } else {
    Preferences::SetInt("IndexMap", LevelData::kLevelCount);
    Preferences::Save();
    if (GoogleMobileAdsController* ads = Ads()) ads->OpenComingSoon();
  }
}

void GameManager::LoadNewLevel() {
  int index = maxBigMapOpen + 1;
  Preferences::SetInt("IndexMap", index);
  Preferences::Save();
  maxBigMapOpen = index;
  // Stops the spawning, countdown and revive routines of the old level before the flags they read
  // are reset. The load routine is started afterwards because this call would stop it too.
  StopAllSequences();
  loadRoutine_ = StartCoroutine(IELoadLevel(index, MapSource::Async, false));
}

void GameManager::ClickReplay() {
  StopAllSequences();
  loadRoutine_ = StartCoroutine(IELoadLevel(maxBigMapOpen, MapSource::Async, true));
}

// Loads in a fixed order: flags reset, old map removed, definition read, fight mode applied, map
// built, HUD reset. A fault ends the routine through ShowLoadFault with levelReady_ false, so a
// half-loaded level takes no checkpoint. The Preloaded source uses the map the loading screen
// already holds and runs without a wait; the Async source waits frame by frame for its own load.
Routine GameManager::IELoadLevel(int index, MapSource source, bool replay) {
  levelReady_ = false;
  defenseWinStarted_ = false;
  reviveDeclined_ = false;
  winShown_ = false;
  loseShown_ = false;
  isWinGame = false;
  isWinProtect = false;
  numberEnemySpawn = 0;
  SetActive(objLockInteractive, true);

  PlayerController* hero = PlayerController::THIS;
  if (source == MapSource::Preloaded) {
    if (hero && Preferences::HasKey("CutScene")) hero->ResetState();
  } else {
    SetActive(objGo, false);
    if (replay) Time::SetTimeScale(1);
    if (ObjectPooling::THIS) ObjectPooling::THIS->DeactiveChild();
    if (replay) {
      isNotClickRevive = false;
      timeDefense = 60;
    }
    if (hero) hero->ResetState();
    if (replay) BossDie();
  }

  if (objLevelMap) {
    GameObject::Destroy(objLevelMap);
    objLevelMap = nullptr;
    levelMapData = nullptr;
  }
  if (opHandle.IsValid()) opHandle.Release();

  std::string error;
  if (!LevelData::Load(index, levelData, &error)) {
    ShowLoadFault("Level " + std::to_string(index + 1) + " has no playable definition: " + error);
    co_return;
  }
  ApplyFightMode();
  SetActive(objPause, index > 1);
  // These have to be set before Reset, which divides checkpoint positions by rightBoundary to
  // place the boss dots. A replay loads the same index and keeps the values it has.
  if (!replay) {
    maxLevel = static_cast<int>(levelData.listSpawnChapterInfor.size());
    rightBoundary = levelData.rightBoundariesCamera;
    if (numericBoundaries) numericBoundaries->SetRightBoundary(rightBoundary);
  }
  LogEvent(replay ? AnalyticsEvents::LvReplay(Version(), index + 1)
                  : AnalyticsEvents::LvPlay(Version(), index + 1));
  SetWorldLabel();

  std::string address = "Level" + std::to_string(index);
  nlohmann::json prefab;
  if (source == MapSource::Preloaded) {
    const AssetHandle* handle = LoadingScene::THIS ? &LoadingScene::THIS->handleMap : nullptr;
    // The address is compared too, since a map loaded for another level would not match this
    // definition; index 4 needs exactly Level4.
    if (!handle || handle->status() != AssetStatus::Succeeded || handle->address() != address) {
      std::string why = handle && !handle->error().empty() ? handle->error() : "it was not loaded";
      ShowLoadFault("The map of level " + std::to_string(index + 1) + " could not be loaded: " + why);
      co_return;
    }
    prefab = handle->json();
  } else {
    opHandle = AssetLoader::LoadAssetAsync(address, [](AssetHandle&) {});
    while (opHandle.IsValid() && !opHandle.IsDone()) co_await NextFrame{};
    if (!opHandle.IsValid() || opHandle.status() != AssetStatus::Succeeded) {
      std::string why = opHandle.IsValid() ? opHandle.error() : "the load was dropped";
      ShowLoadFault("The map of level " + std::to_string(index + 1) + " could not be loaded: " + why);
      co_return;
    }
    prefab = opHandle.json();
    if (SoundManager* sound = Sound()) sound->PlaySoundBG(sound->BgmIngame, true);
  }

  isOpenNextLaserGate = false;
  // CheckPointCollision adds one before it spawns, so starting at -1 makes the first checkpoint
  // chapter 0.
  currentLevel = -1;
  currentGate = 0;
  if (!BuildMap(prefab, address, &error)) {
    ShowLoadFault(error);
    co_return;
  }
  Reset();
  SetGroup(replay ? cgLose : cgWin, false);
  SetGroup(cgLoadFault, false);
  SetActive(objLockInteractive, false);
  levelReady_ = true;
}

// Builds the map and refuses it unless its root has LevelMapData and it has enough points for the
// level. On false the reason is in error, and a map that was built stays in objLevelMap until the
// next load destroys it.
bool GameManager::BuildMap(const nlohmann::json& prefab, const std::string& address, std::string* error) {
  std::string why;
  objLevelMap = Prefab::Instantiate(prefab, nullptr, &why, "prefabs/" + address + ".json");
  if (!objLevelMap) {
    *error = "The map " + address + " could not be built: " + why;
    return false;
  }
  levelMapData = objLevelMap->GetComponent<LevelMapData>();
  if (!levelMapData) {
    *error = "The map " + address + " has no LevelMapData on its root";
    return false;
  }
  std::string misfit = CheckMapFitsLevel();
  if (!misfit.empty()) {
    *error = "The map " + address + " does not fit its level: " + misfit;
    return false;
  }
  return true;
}

std::string GameManager::CheckMapFitsLevel() const {
  if (!levelMapData) return "no map";
  return MapFitsLevel(static_cast<int>(levelMapData->trnSpawnPoints.size()),
                      static_cast<int>(levelMapData->trnCheckPoints.size()), levelData);
}

// Returns an empty text when the map has enough points, otherwise the shortages joined by a comma.
// With 2 spawn points, 2 checkpoints and 3 chapters in a Normal level it gives "2 spawn point(s)
// for 3 chapter(s), 2 checkpoint(s) for 3 chapter(s)". More points than chapters are accepted.
std::string GameManager::MapFitsLevel(int spawnPoints, int checkPoints, const LevelData& level) {
  int chapters = static_cast<int>(level.listSpawnChapterInfor.size());
  std::string faults;
  if (spawnPoints < chapters) {
    faults += std::to_string(spawnPoints) + " spawn point(s) for " + std::to_string(chapters) + " chapter(s)";
  }
  // A defense level's only chapter starts with its countdown, not at a checkpoint.
  if (level.fightMode != FightMode::Defense && checkPoints < chapters) {
    if (!faults.empty()) faults += ", ";
    faults += std::to_string(checkPoints) + " checkpoint(s) for " + std::to_string(chapters) + " chapter(s)";
  }
  return faults;
}

void GameManager::ApplyFightMode() {
  if (ObjectPooling::THIS) ObjectPooling::THIS->fightMode = ToInt(levelData.fightMode);
  bool defense = levelData.fightMode == FightMode::Defense;
  if (defense) timeDefense = levelData.timeDefense;
  SetActive(objModeDefense, defense);
  SetActive(objModeNormal, !defense);
  if (numericBoundaries) numericBoundaries->offsetX = defense ? 0.3f : 0.0f;
  // The 3 seconds match DataValidator::kDefenseSpawnDelay; a change here has to be made there as
  // well.
  waitSpawnEnemy = defense ? 3.0f : 0.5f;
}

void GameManager::ShowLoadFault(const std::string& message) {
  levelReady_ = false;
  Log::Error("GameManager: ", message);
  SetText(txtLoadFault, message);
  SetGroup(cgLoadFault, true);
  loadFault_ = message;
}

void GameManager::ClickHomeFromFault() {
  if (ObjectPooling::THIS) ObjectPooling::THIS->DeactiveChild();
  Time::SetTimeScale(1);
  if (LoadingScene::THIS) LoadingScene::THIS->LoadNewScene("HomeScene");
}

void GameManager::Reset() {
  for (RectTransform* dot : dotBoss) {
    if (dot) SetActive(&dot->gameObject(), false);
  }
  PlaceAt(rectBossHP, {0, 250});
  PlaceAt(rectProgressMap, {0, 0});
  listBossAppear = levelData.GetPointBoss();

  totalCoinCollected = 0;
  totalGemCollected = 0;
  totalExpHave = 0;
  levelMainCharacter = 0;
  StartCaculatorExp();
  SetText(txtPercentLevel, "0%");
  SetFill(imgSliderExpFake, 0);
  SetFill(imgSliderReal, 0);
  SetFill(imgSliderHp, 1);

  for (std::size_t i = 0; i < listBossAppear.size() && i < dotBoss.size(); ++i) {
    RectTransform* dot = dotBoss[i];
    int chapter = listBossAppear[i];
    if (!dot || !levelMapData || chapter < 0 ||
        chapter >= static_cast<int>(levelMapData->trnCheckPoints.size()) || rightBoundary <= 0) {
      continue;
    }
    // The checkpoint's share of the map length becomes a position on the bar: x 60 on a map of 120
    // gives 60 / 120 times 450 = 225. The test above keeps a zero length out of the division.
    float x = levelMapData->trnCheckPoints[static_cast<std::size_t>(chapter)]->position().x / rightBoundary *
              kBossMarkerSpan;
    dot->SetAnchoredPosition({x, 0});
    SetActive(&dot->gameObject(), true);
  }
}

std::string GameManager::WorldLabel(int index) {
  // Five stages make a world and both numbers start at one: index 7 gives 7 / 5 + 1 = 2 and 7 % 5
  // + 1 = 3, so World 2-3.
  return "World " + std::to_string(index / 5 + 1) + "-" + std::to_string(index % 5 + 1);
}

void GameManager::SetWorldLabel() {
  SetText(txtWorldMap, WorldLabel(maxBigMapOpen));
}

void GameManager::Update() {
  PlayerController* hero = PlayerController::THIS;
  if (!hero || !sliderPosPlayer || rightBoundary <= kProgressEndMargin) return;
  sliderPosPlayer->SetValue(hero->transform().position().x / (rightBoundary - kProgressEndMargin), false);
}

// ---------------------------------------------------------------------------------------------
// Chapters and waves

void GameManager::CheckPointCollision(bool isChangeCurrentLaserGate, bool isChangeNextLaserGate) {
  if (!levelReady_) return;
  ++currentLevel;
  SetWorldLabel();
  if (levelMapData && !levelMapData->listLaserGate.empty()) {
    // The current gate is closed before the index moves on. With currentGate 0, gate 0 shuts, the
    // index becomes 1, and CheckClearEnemey can open gate 1 once the chapter is clear.
    if (isChangeCurrentLaserGate) CloseGate(currentGate);
    if (isChangeNextLaserGate) {
      isOpenNextLaserGate = true;
      ++currentGate;
    }
  }
  SpawnEnemy();
  SetActive(objGo, false);
}

void GameManager::SpawnEnemy() {
  StopCoroutine(spawnRoutine_);
  spawnRoutine_ = StartCoroutine(IESpawnEnemy());
}

// Spawns one chapter entry by entry, with waitSpawnEnemy after each, then hands over to
// IEBossAppear when the chapter is in listBossAppear. Boss kinds are counted here but not placed;
// they enter after the warning. spawning_ stays true over the whole run, so a defense level whose
// time is up does not end while enemies are still due.
Routine GameManager::IESpawnEnemy() {
  const int chapter = currentLevel;
  const int chapters = static_cast<int>(levelData.listSpawnChapterInfor.size());
  if (chapter < 0 || chapter >= chapters || !levelMapData) co_return;
  if (chapter >= static_cast<int>(levelMapData->trnSpawnPoints.size())) co_return;
  spawning_ = true;
  idBoss = 0;
  LogEvent(AnalyticsEvents::LvPlayChapter(Version(), maxBigMapOpen + 1, chapter + 1));
  const bool defense = levelData.fightMode == FightMode::Defense;
  // Outside defense the whole chapter is counted before the first enemy appears. With entries of 3
  // and 5 the count rises by 8, so killing the first three leaves 5 and does not clear the chapter
  // during the wait.
  if (!defense) {
    for (const SpawnEnemyInfor& e :
         levelData.listSpawnChapterInfor[static_cast<std::size_t>(chapter)].listWaveInfor) {
      if (e.numberCreep > 0) numberEnemySpawn += e.numberCreep;
    }
  }
  const std::size_t entries =
      levelData.listSpawnChapterInfor[static_cast<std::size_t>(chapter)].listWaveInfor.size();
  for (std::size_t i = 0; i < entries; ++i) {
    // DefenseTimeUp sets isWinGame, after which no further entries are sent; the enemies already
    // out still have to fall.
    if (isWinGame) break;
    const SpawnEnemyInfor e =
        levelData.listSpawnChapterInfor[static_cast<std::size_t>(chapter)].listWaveInfor[i];
    if (IsBossKind(e.creepID)) {
      idBoss = ToInt(e.creepID);
      // Defense counts an entry as it comes, since DefenseTimeUp can cut the list short and
      // entries that were not sent must not be waited for.
      if (defense) numberEnemySpawn += e.numberCreep;
    } else {
      if (defense) numberEnemySpawn += e.numberCreep;
      for (int n = 0; n < e.numberCreep; ++n) {
        Vec2 offset{Random::Range(-3.0f, 3.0f), Random::Range(-1.5f, 1.5f)};
        if (!SpawnOne(e.creepID, chapter, offset)) --numberEnemySpawn;
      }
    }
    co_await WaitForSeconds{waitSpawnEnemy};
  }
  if (!listBossAppear.empty() &&
      std::find(listBossAppear.begin(), listBossAppear.end(), chapter) != listBossAppear.end()) {
    co_await IEBossAppear();
  }
  spawning_ = false;
  // Every enemy of a defense level may already be down when the spawning ends after the time.
  if (defense && isWinGame && numberEnemySpawn <= 0) StartDefenseWin();
}

// Takes an enemy from the pool of its kind and places it near the chapter's spawn point. False
// means nothing was spawned, and IESpawnEnemy then takes the creep off its count. The chapter
// index is not checked here; IESpawnEnemy has already tested it against trnSpawnPoints.
bool GameManager::SpawnOne(CreepID id, int chapter, Vec2 offset) {
  std::optional<EffectEnum> pool = PoolOf(id);
  GameObject* enemy = pool && ObjectPooling::THIS ? ObjectPooling::THIS->GetPooledObject(*pool) : nullptr;
  if (!enemy) {
    // An enemy that cannot exist must not hold the chapter open.
    Log::Warning("GameManager: no pooled enemy of kind ", EnumName(id));
    return false;
  }
  Vec2 at = levelMapData->trnSpawnPoints[static_cast<std::size_t>(chapter)]->position() + offset;
  enemy->transform().SetPosition(at);
  enemy->SetActive(true);
  return true;
}

// Plays the warning with the controls hidden, then spawns all entries of the chapter: the bosses
// for the first time, the ordinary creeps for a second. That second batch is not added to
// numberEnemySpawn, so kills can take the count past zero, and the experience table has to cover
// its drops as well (DataValidator::CheckExpCoversLevels).
Routine GameManager::IEBossAppear() {
  const int chapter = currentLevel;
  if (SoundManager* sound = Sound(); sound && !audioWarning.empty()) sound->PlaySoundFX(audioWarning);
  SetActive(skeletonWarning, true);
  if (skeletonWarning) {
    if (auto* banner = skeletonWarning->GetComponent<MissionUIController>())
      banner->OnAnimationEvent("Start");
  }
  if (cgController) {
    cgController->alpha = 0;
    cgController->interactable = false;
    cgController->blocksRaycasts = false;
  }
  co_await WaitForSeconds{kWarningSeconds};
  SetActive(skeletonWarning, false);
  if (chapter >= 0 && chapter < static_cast<int>(levelData.listSpawnChapterInfor.size())) {
    for (const SpawnEnemyInfor& e :
         levelData.listSpawnChapterInfor[static_cast<std::size_t>(chapter)].listWaveInfor) {
      for (int n = 0; n < e.numberCreep; ++n) SpawnOne(e.creepID, chapter, {Random::Range(-1.0f, 1.0f), 0});
    }
  }
  if (cgController) {
    cgController->alpha = 1;
    cgController->interactable = true;
    cgController->blocksRaycasts = true;
  }
  Time::SetTimeScale(1);
  SlideTo(rectBossHP, {0, 0}, kPanelSwap);
  SlideTo(rectProgressMap, {0, 250}, kPanelSwap);
  SetFill(sliderHealthBoss, 1);
  for (const BossInfo& b : kBosses) {
    if (ToInt(b.id) != idBoss) continue;
    if (imgAvaBoss && b.portrait < static_cast<int>(sprBoss.size())) {
      imgAvaBoss->SetSprite(sprBoss[static_cast<std::size_t>(b.portrait)]);
    } else if (imgAvaBoss && imgAvaBoss->drawShape) {
      imgAvaBoss->shape.fill = engine::runtime::Color::Hex(b.colour);
    }
    SetText(txtBossName, b.name);
  }
  SetActive(objLockInteractive, false);
}

// Counts one kill and acts when none are left: a defense level ends only if its time is already
// up, the last chapter wins the level, and other chapters show objGo and may open the next gate.
void GameManager::CheckClearEnemey() {
  // The old value separates the clearing kill from late ones: going from 1 to 0 continues, from 0
  // to -1 returns.
  int before = numberEnemySpawn;
  --numberEnemySpawn;
  if (numberEnemySpawn > 0) return;
  // A kill past zero (the extra creeps a boss arrival spawns) has nothing left to clear.
  if (before <= 0) return;
  if (levelData.fightMode == FightMode::Defense) {
    if (isWinGame) StartDefenseWin();
    return;
  }
  if (isWinGame) return;
  LogEvent(AnalyticsEvents::LvClear(Version(), currentLevel + 1));
  PlayerController* hero = PlayerController::THIS;
  if (maxLevel == currentLevel + 1) {
    // A hero who died before the last enemy fell does not win here; CheckIsWinGameAfterRevive
    // makes the test again for a hero brought back.
    if (hero && hero->isDead) return;
    OnWinGameEvent();
    LogEvent(AnalyticsEvents::LvEndStage(Version(), maxBigMapOpen + 1));
    ShowWin();
    return;
  }
  SetActive(objGo, true);
  if (!levelMapData || levelMapData->listLaserGate.empty()) return;
  if (currentGate >= static_cast<int>(levelMapData->listLaserGate.size()) || !isOpenNextLaserGate) return;
  if (maxBigMapOpen == 1) {
    // On level index 1 the gate waits for the rocket. isOpenNextLaserGate is left true on this
    // return, so ShowRocketPick can open the gate when the pickup is taken after the chapter is
    // clear.
    if (!hero || !hero->isTutorialRocket) return;
    tutorialRocket = true;
  }
  isOpenNextLaserGate = false;
  OpenGate(currentGate);
}

void GameManager::OpenGate(int index) {
  if (!levelMapData || index < 0 || index >= static_cast<int>(levelMapData->listLaserGate.size())) return;
  if (LaserGate* gate = levelMapData->listLaserGate[static_cast<std::size_t>(index)]) {
    gate->SetStateGate(LaserGateState::OnToOff);
  }
}

void GameManager::CloseGate(int index) {
  if (!levelMapData || index < 0 || index >= static_cast<int>(levelMapData->listLaserGate.size())) return;
  if (LaserGate* gate = levelMapData->listLaserGate[static_cast<std::size_t>(index)]) {
    gate->SetStateGate(LaserGateState::OffToOn);
  }
}

// Scales the damage of the chapter's enemies. Before the first checkpoint, or past the last
// chapter, the result is 1, which leaves base values unchanged; GetYValueWave follows the same
// rule for health.
float GameManager::GetXValueWave() const {
  if (currentLevel < 0 || currentLevel >= static_cast<int>(levelData.listSpawnChapterInfor.size())) return 1;
  return levelData.listSpawnChapterInfor[static_cast<std::size_t>(currentLevel)].xValue;
}

float GameManager::GetYValueWave() const {
  if (currentLevel < 0 || currentLevel >= static_cast<int>(levelData.listSpawnChapterInfor.size())) return 1;
  return levelData.listSpawnChapterInfor[static_cast<std::size_t>(currentLevel)].yValue;
}

// ---------------------------------------------------------------------------------------------
// HUD

void GameManager::ShowUIController() {
  if (cgController) cgController->alpha = 1;
  SlideTo(rectBottom, {0, 0}, kHudSlide);
  SlideTo(rectTop, {0, 0}, kHudSlide).OnComplete([this] {
    if (!cgController) return;
    cgController->interactable = true;
    cgController->blocksRaycasts = true;
  });
  // A defense level has no checkpoint to start it, so showing the HUD begins its countdown. A
  // countdown already running is stopped first, or both would go on to start the enemies.
  if (levelData.fightMode == FightMode::Defense && levelReady_) {
    SetFill(sliderDefense, 1);
    StopCoroutine(timerRoutine_);
    timerRoutine_ = StartCoroutine(IEDefenseCountdown());
  }
}

void GameManager::HideUIController() {
  // Touches are refused before the slide begins, while the panel stays visible until it is out.
  // The joystick is reset at the end so that a held direction does not carry on.
  if (cgController) {
    cgController->interactable = false;
    cgController->blocksRaycasts = false;
  }
  SlideTo(rectBottom, {0, -400}, kHudSlide);
  SlideTo(rectTop, {0, 400}, kHudSlide).OnComplete([this] {
    if (cgController) cgController->alpha = 0;
    if (joystick) joystick->ResetInput();
  });
}

void GameManager::ShowBlack() {
  PlaceAt(rectBlackTop, {0, -75});
  PlaceAt(rectBlackBottom, {0, 75});
}

void GameManager::HideBlack() {
  SlideTo(rectBlackTop, {0, 75}, kHudSlide);
  SlideTo(rectBlackBottom, {0, -75}, kHudSlide);
}

// ---------------------------------------------------------------------------------------------
// Outcome

void GameManager::OnWinGameEvent() {
  // Set before the listeners run, because other routines read it: the spawn loop stops, and a
  // pending level-up no longer frees the hero or offers an ability.
  isWinGame = true;
  if (SoundManager* sound = Sound()) sound->bgSound().Stop();
  if (PlayerController* hero = PlayerController::THIS) hero->LockMove();
  onWinGame.Invoke();
}

// Starts the closing sequence for the mode. Protect sends the camera and the allies to the gate
// and goes on in ShowWinProtect; the other modes go straight to slow motion and the zoom.
// OnWinGameEvent has to come first, as it raises isWinGame and locks the hero.
void GameManager::ShowWin() {
  HideUIController();
  PlayerController* hero = PlayerController::THIS;
  if (levelData.fightMode == FightMode::Protect) {
    if (hero) hero->DisappearMaskProtect();
    if (numericBoundaries && levelMapData && levelMapData->trnGate) {
      numericBoundaries->RemoveAllTargets();
      numericBoundaries->AddTarget(levelMapData->trnGate);
    }
    // The allies walk to the gate and the first to arrive finishes the level (ShowWinProtect);
    // with none left to walk there, the level finishes at once.
    Transform* gate = levelMapData ? levelMapData->trnGate : nullptr;
    if (!hero || AIController::SendToGate(hero->listObjectAI, gate) == 0) ShowWinProtect();
    return;
  }
  if (hero) hero->DoSlowMotion();
  ZoomToFinish();
}

void GameManager::ShowWinProtect() {
  // More than one ally can arrive, but the zoom and the mission-complete routine must start once.
  if (isWinProtect) return;
  isWinProtect = true;
  if (numericBoundaries && objPlayer) {
    numericBoundaries->RemoveAllTargets();
    FollowHero();
  }
  if (PlayerController* hero = PlayerController::THIS) hero->DoSlowMotion();
  ZoomToFinish();
}

// Brings the camera to size 3.5 over 1.5 seconds, then starts IEMissionComplete. Without a main
// camera the routine starts at once, so the level still ends.
void GameManager::ZoomToFinish() {
  engine::render::Camera* cam = engine::render::Camera::main();
  if (!cam) {
    StartCoroutine(IEMissionComplete());
    return;
  }
  Tweens::To([cam] { return cam->orthographicSize; }, [cam](float v) { cam->orthographicSize = v; }, 3.5f,
             1.5f)
      .SetEase(Ease::OutCubic)
      .SetUpdate(true)
      .SetTarget(cam)
      .OnComplete([this] { StartCoroutine(IEMissionComplete()); });
}

Routine GameManager::IEMissionComplete() {
  if (PlayerController* hero = PlayerController::THIS) hero->ShowWinAnim();
  LogEvent(AnalyticsEvents::LvComplete(Version(), currentLevel + 1));
  co_await WaitForSeconds{0.5f};
  SetActive(skeletonComplete, true);
  SetActive(objLockInteractive, true);
  if (skeletonComplete) {
    if (auto* banner = skeletonComplete->GetComponent<MissionUIController>())
      banner->OnAnimationEvent("Start");
  }
  if (auto* follower = engine::render::CameraFollower::Instance()) {
    follower->StopShake();
    follower->Shake(9);
  }
  co_await WaitForSeconds{kCompleteSeconds};
  if (GoogleMobileAdsController* ads = Ads()) {
    ads->ShowInterstitial(TypeInterstitial::MissionComplete);
  } else {
    ShowResultAfterShowInter();
  }
}

void GameManager::ShowResultAfterShowInter() {
  if (winShown_) return;  // the panel credits the level's coins once
  winShown_ = true;
  SetActive(objLockInteractive, false);
  if (winPanel) winPanel->ShowWin(static_cast<int>(totalCoinCollected), static_cast<int>(totalGemCollected));
  SetGroup(cgWin, true);
  SetActive(skeletonComplete, false);
  if (maxBigMapOpen == 1 && !Preferences::HasKey("Rocket")) {
    Preferences::SetInt("Rocket", 1);
    Preferences::Save();
    SetActive(objRocketGun, true);
  }
}

// Covers a win that CheckClearEnemey held back because the hero was dead when the last enemy fell.
// It ends the level only on the last chapter, with no enemies left and no win declared yet.
void GameManager::CheckIsWinGameAfterRevive() {
  PlayerController* hero = PlayerController::THIS;
  if (numberEnemySpawn > 0 || maxLevel != currentLevel + 1 || (hero && hero->isDead) || isWinGame) return;
  if (levelData.fightMode == FightMode::Defense) return;  // a defense level ends with its timer
  OnWinGameEvent();
  LogEvent(AnalyticsEvents::LvEndStage(Version(), maxBigMapOpen + 1));
  ShowWin();
}

// Defense levels.

Routine GameManager::IEDefenseCountdown() {
  SetText(txtHpWall, "100%");
  WriteDefenseTime();
  SetActive(imgTimeDenfeseStart ? &imgTimeDenfeseStart->gameObject() : nullptr, true);
  // Counts 3, 2, 1: i runs from 2 to 0 as the sprite index while the text shows i + 1.
  for (int i = 2; i >= 0; --i) {
    if (imgTimeDenfeseStart) {
      const engine::render::TextureRegion& sprite = sprTimeDefenseStart[static_cast<std::size_t>(i)];
      if (sprite.valid()) {
        imgTimeDenfeseStart->SetSprite(sprite);
        imgTimeDenfeseStart->SetNativeSize();
      }
    }
    SetText(txtTimeDefenseStart, std::to_string(i + 1));
    if (SoundManager* sound = Sound(); sound && !audioTictac.empty()) sound->PlaySoundFX(audioTictac);
    co_await WaitForSeconds{waitOneSec};
  }
  SetActive(imgTimeDenfeseStart ? &imgTimeDenfeseStart->gameObject() : nullptr, false);

  // No checkpoint raises currentLevel in this mode, so the level's single chapter is chosen here,
  // before SpawnEnemy reads it.
  currentLevel = 0;
  SpawnEnemy();
  defenseTween_.Kill();
  engine::ui::Image* bar = sliderDefense;
  if (bar) {
    bar->SetFillAmount(1);
    // The bar empties over timeDefense seconds, and its end calls DefenseTimeUp. The duration is
    // read here, before IETimeDefense starts counting the same field down for the text.
    defenseTween_ = Tweens::To([bar] { return bar->fillAmount(); }, [bar](float v) { bar->SetFillAmount(v); },
                               0.0f, timeDefense)
                        .SetEase(Ease::Linear)
                        .SetTarget(bar)
                        .OnComplete([this] { DefenseTimeUp(); });
  }
  co_await IETimeDefense();
  if (!bar) DefenseTimeUp();
}

void GameManager::DefenseTimeUp() {
  PlayerController* hero = PlayerController::THIS;
  if (hero && hero->isDead) return;
  isWinGame = true;
  // With every enemy already down no further kill would end the level: win now.
  if (numberEnemySpawn <= 0 && !spawning_) StartDefenseWin();
}

void GameManager::WriteDefenseTime() {
  stringBuilderTimeDefense.clear();
  // 65 seconds give 1 minute and a remainder of 5, written 1:05; the zero added below keeps the
  // seconds at two digits.
  int minutes = static_cast<int>(std::trunc(timeDefense / 60)) % 60;
  int seconds = static_cast<int>(std::trunc(std::fmod(timeDefense, 60.0f)));
  stringBuilderTimeDefense += std::to_string(minutes);
  stringBuilderTimeDefense += ':';
  if (seconds < 10) stringBuilderTimeDefense += '0';
  stringBuilderTimeDefense += std::to_string(seconds);
  SetText(txtTimeDefense, stringBuilderTimeDefense);
}

// Counts timeDefense down in steps of one second. A fractional time is rounded up to whole waits:
// 2.5 goes to 1.5, 0.5 and -0.5, and is then set to 0.
Routine GameManager::IETimeDefense() {
  while (true) {
    WriteDefenseTime();
    if (timeDefense > 0) {
      co_await WaitForSeconds{waitOneSec};
      timeDefense -= 1;
      continue;
    }
    timeDefense = 0;
    SetText(txtTimeDefense, "0:0");
    co_return;
  }
}

void GameManager::StartDefenseWin() {
  // CheckClearEnemey, DefenseTimeUp and the end of IESpawnEnemy can each find the level finished;
  // the flag lets the first of them start the routine.
  if (defenseWinStarted_) return;
  defenseWinStarted_ = true;
  StartCoroutine(IEDefenseWin());
}

Routine GameManager::IEDefenseWin() {
  co_await WaitForSeconds{waitOneSec};
  OnWinGameEvent();
  // This stops the current routine as well, but it still reaches its end since no wait follows.
  // ShowWin comes last because the tweens and routines it starts would otherwise be killed here.
  StopAllSequences();
  TweenManager::Instance().KillAll();
  ShowWin();
}

// Revive offer.

void GameManager::ShowRevive() {
  LogEvent(AnalyticsEvents::LvDie(Version(), maxBigMapOpen + 1));
  if (GoogleMobileAdsController* ads = Ads()) ads->LoadBanner();
  // The fight stands still while the offer is open, which is why the countdown measures unscaled
  // time.
  Time::SetTimeScale(0);
  isNotClickRevive = false;
  reviveDeclined_ = false;
  SetGroup(cgRevive, true);
  SetText(txtTimeRevive, "5");
  StopCoroutine(reviveRoutine_);
  reviveRoutine_ = StartCoroutine(IEReviveCountdown());
}

// Shows 5, then 4 to 0 in one-second steps, and declines by itself five seconds after the offer
// opened. isNotClickRevive becomes true when either answer is given, and that ends the loop
// without a second decline.
Routine GameManager::IEReviveCountdown() {
  for (int shown = 4; shown >= 0 && !isNotClickRevive; --shown) {
    float until = Time::unscaledTime() + 1.0f;
    while (!isNotClickRevive && Time::unscaledTime() < until) co_await NextFrame{};
    if (isNotClickRevive) break;
    SetText(txtTimeRevive, std::to_string(shown));
  }
  if (GoogleMobileAdsController* ads = Ads()) ads->HideBanner();
  if (!isNotClickRevive) ClickNoThankRevive();
}

void GameManager::ShowAdsRevive() {
  if (isNotClickRevive) return;
  isNotClickRevive = true;
  GoogleMobileAdsController* ads = Ads();
  if (ads) ads->HideBanner();
  LogEvent(AnalyticsEvents::LvRevive(Version(), maxBigMapOpen + 1, currentLevel + 1));
  if (ads) {
    ads->ShowRewardedAd(TypeAds::Revive);
  } else {
    WatchedAdsReviveComplete();
  }
}

void GameManager::WatchedAdsReviveComplete() {
  if (GoogleMobileAdsController* ads = Ads()) ads->HideBanner();
  SetGroup(cgRevive, false);
  Time::SetTimeScale(1);
  if (PlayerController* hero = PlayerController::THIS) hero->ReviveCharacter();
}

void GameManager::ClickNoThankRevive() {
  if (reviveDeclined_) return;  // a second tap while the interstitial shows
  reviveDeclined_ = true;
  if (SoundManager* sound = Sound()) sound->PlayButtonBack();
  isNotClickRevive = true;
  LogEvent(AnalyticsEvents::LvDieRefused(Version(), maxBigMapOpen + 1, currentLevel + 1));
  if (GoogleMobileAdsController* ads = Ads()) ads->HideBanner();
  if (levelData.fightMode == FightMode::Defense) {
    StartCoroutine(IEWallExplosion());
    return;
  }
  RequestReviveInterstitial();
}

Routine GameManager::IEWallExplosion() {
  SetGroup(cgRevive, false);
  // ShowRevive stopped time, so it runs again for the explosion and the wait, and is stopped once
  // more before the interstitial.
  Time::SetTimeScale(1);
  if (auto* wall = GameObject::FindObjectOfType<WallDefenseController>()) wall->Explosion();
  co_await WaitForSeconds{2.0f};
  Time::SetTimeScale(0);
  StopAllSequences();
  TweenManager::Instance().KillAll();
  RequestReviveInterstitial();
}

void GameManager::RequestReviveInterstitial() {
  if (GoogleMobileAdsController* ads = Ads()) {
    ads->ShowInterstitial(TypeInterstitial::Revive);
  } else {
    InterCompleteNotRevive();
  }
}

void GameManager::InterCompleteNotRevive() {
  SetGroup(cgRevive, false);
  if (PlayerController* hero = PlayerController::THIS) {
    hero->NotReviveCharacter();
  } else {
    CompleteClickNoThanks();
  }
}

void GameManager::CompleteClickNoThanks() {
  SetActive(objLockInteractive, false);
  ShowLose();
}

void GameManager::ShowLose() {
  if (loseShown_) return;  // the panel credits the level's coins once
  loseShown_ = true;
  StopAllSequences();
  // Old tweens are killed before HideUIController, whose slides would otherwise die with them.
  TweenManager::Instance().KillAll();
  HideUIController();
  SetGroup(cgLose, true);
  if (losePanel)
    losePanel->ShowLose(static_cast<int>(totalCoinCollected), static_cast<int>(totalGemCollected));
  if (engine::runtime::SceneManager::GetActiveScene().name() == "GamePlay") Time::SetTimeScale(0);
}

void GameManager::StopAllSequences() {
  // A routine that calls this runs on to its next wait.
  StopAllCoroutines();
  defenseTween_.Kill();
  // The stopped spawn routine can no longer clear this itself, and a flag left true would keep
  // DefenseTimeUp from starting the win.
  spawning_ = false;
}

// ---------------------------------------------------------------------------------------------
// Experience and rewards

void GameManager::StartCaculatorExp() {
  // Progress within a level is the total less the level's starting total: with 130 collected and a
  // level that begins at 100, the bar shows 30 out of expToNext.
  const ExpMain& e = ExpMainData.GetExpMain(levelMainCharacter);
  currentExpHaveInLevel = static_cast<float>(totalExpHave - e.minExpLevel);
  expNeed = static_cast<float>(e.expToNext);
  UpdateExpBar(false);
}

void GameManager::ShowExp(int numberExp) {
  currentExpHaveInLevel += static_cast<float>(numberExp);
  totalExpHave += numberExp;
  // A full bar raises the level by one and keeps the rest: a total of 23 after a first level of 20
  // leaves 3 in a next level that begins at 20.
  if (expNeed <= currentExpHaveInLevel) {
    if (SoundManager* sound = Sound(); sound && !audioLevelup.empty()) sound->PlaySoundFX(audioLevelup);
    if (PlayerController* hero = PlayerController::THIS; hero && hero->objParLevelUp) {
      // Switched off and on so that the effect restarts even if it is still active from the last
      // level-up.
      hero->objParLevelUp->SetActive(false);
      hero->objParLevelUp->SetActive(true);
    }
    ++levelMainCharacter;
    const ExpMain& e = ExpMainData.GetExpMain(levelMainCharacter);
    expNeed = static_cast<float>(e.expToNext);
    currentExpHaveInLevel = static_cast<float>(totalExpHave - e.minExpLevel);
    StopCoroutine(abilityRoutine_);
    abilityRoutine_ = StartCoroutine(IEShowAbility());
  }
  UpdateExpBar(true);
}

void GameManager::UpdateExpBar(bool tweenReal) {
  // A zero expNeed, as from an empty table, gives an empty bar instead of a division by zero; 30
  // of 120 gives 0.25, shown as 25%.
  float x = expNeed > 0 ? currentExpHaveInLevel / expNeed : 0.0f;
  if (!std::isfinite(x)) x = 0;
  SetFill(imgSliderExpFake, x);
  // imgSliderExpFake jumps to the new value and imgSliderReal follows within 0.2 seconds. Its old
  // tween is killed so that it does not pull the bar back to an earlier target.
  if (engine::ui::Image* real = imgSliderReal) {
    TweenManager::Instance().Kill(real);
    if (tweenReal) {
      Tweens::To([real] { return real->fillAmount(); }, [real](float v) { real->SetFillAmount(v); }, x, 0.2f)
          .SetEase(Ease::Linear)
          .SetTarget(real);
    } else {
      real->SetFillAmount(x);
    }
  }
  SetText(txtPercentLevel, std::to_string(static_cast<int>(std::trunc(x * 100))) + "%");
}

Routine GameManager::IEShowAbility() {
  co_await WaitForSeconds{1.9f};
  if (joystick) joystick->ResetInput();
  // A level-up from the pickups that fly in after a win must not free the hero.
  if (PlayerController* hero = PlayerController::THIS; hero && !isWinGame) hero->isLockMove = false;
  if (cgController && !isWinGame) {
    cgController->interactable = true;
    cgController->blocksRaycasts = true;
  }
  co_await WaitForSeconds{0.1f};
  if (GoogleMobileAdsController* ads = Ads()) {
    ads->ShowInterstitial(TypeInterstitial::Ability);
  } else {
    ResultShowAbility();
  }
}

void GameManager::ResultShowAbility() {
  StartCoroutine(IEResultShowAbility());
}

Routine GameManager::IEResultShowAbility() {
  co_await WaitForSeconds{0.05f};
  SetActive(objLockInteractive, false);
  PlayerController* hero = PlayerController::THIS;
  // The hero may have died or the level been won during the waits before this point, and then no
  // ability is offered.
  if (isWinGame || (hero && hero->isDead)) co_return;
  if (abilityUI) abilityUI->ShowAbility();
}

void GameManager::ShowCoin(float numberCoin) {
  totalCoinCollected += numberCoin;
}

void GameManager::ShowGem(float numberGem) {
  totalGemCollected += numberGem;
}

// Scatters the enemy's pickups within one unit of the given position. Each pickup carries the full
// value from the table, so three coins of 20 bring 60. A kind without a table row drops nothing.
void GameManager::DropExpCoin(CreepID creepID, Vec3 position) {
  const InforDrop* info = enemyData.GetInforDrop(creepID);
  if (!info || !ObjectPooling::THIS) return;
  if (SoundManager* sound = Sound()) {
    sound->PlayGold();
    sound->PlayGem();
  }
  auto drop = [&](EffectEnum kind, int value) {
    GameObject* obj = ObjectPooling::THIS->GetPooledObject(kind);
    if (!obj) return;
    Vec2 around = Random::insideUnitCircle();
    // Kept on the street: a pickup scattered past its edge could never be walked over.
    const float y = std::clamp(position.y + around.y, ObstacleBase::kMinWalkY, ObstacleBase::kMaxWalkY);
    obj->transform().SetPosition({position.x + around.x, y});
    obj->SetActive(true);
    if (auto* item = obj->GetComponent<DropItem>()) item->ShowDrop(value);
  };
  for (int i = 0; i < info->numberDropExp; ++i) {
    // The value picks the small or big pickup: experience of 4 is small and 5 is big; for coins
    // the border lies between 49 and 50.
    drop(info->valueDropExp < 5 ? EffectEnum::DropExpSmall : EffectEnum::DropExpBig, info->valueDropExp);
  }
  for (int i = 0; i < info->numberDropGem; ++i) drop(EffectEnum::DropGem, info->valueDropGem);
  for (int i = 0; i < info->numberDropCoin; ++i) {
    drop(info->valueDropCoin < 50 ? EffectEnum::DropCoinSmall : EffectEnum::DropCoinBig, info->valueDropCoin);
  }
}

void GameManager::ShowHP(float currentHP, float maxHP) {
  float x = maxHP > 0 ? currentHP / maxHP : 0.0f;
  if (!std::isfinite(x)) x = 0;
  // In defense the health shown is the wall's, as a percentage with at most two decimals: 2 of 3
  // gives about 6666.67 after both multiplications, rounded to 6667 and divided to 66.67.
  if (levelData.fightMode == FightMode::Defense) {
    SetFill(imgSliderWall, x);
    double percent = std::nearbyint(static_cast<double>(x) * 100.0 * 100.0) / 100.0;
    SetText(txtHpWall, ShortDecimal(percent) + "%");
    return;
  }
  SetText(txtHP, std::to_string(static_cast<int>(std::trunc(currentHP))));
  SetFill(imgSliderHp, x);
}

void GameManager::ShowHpBoss(float currentHP, float maxHP) {
  SetText(txtHpBoss, std::to_string(static_cast<int>(std::trunc(currentHP))));
  SetFill(sliderHealthBoss, maxHP > 0 ? currentHP / maxHP : 0.0f);
}

void GameManager::BossDie() {
  SlideTo(rectProgressMap, {0, 0}, kPanelSwap);
  // The bar is refilled after the panel has slid out, so the jump is not seen. Without a panel
  // there is no tween to wait for, and it is refilled at once.
  TweenHandle boss = SlideTo(rectBossHP, {0, 250}, kPanelSwap);
  if (boss.IsActive()) {
    boss.OnComplete([this] { SetFill(sliderHealthBoss, 1); });
  } else {
    SetFill(sliderHealthBoss, 1);
  }
}

// Stores the rocket for later sessions and sets isTutorialRocket on the hero, which
// CheckClearEnemey requires on level index 1. If the chapter was cleared before the pickup was
// taken, the gate held back there is opened here.
void GameManager::ShowRocketPick() {
  Preferences::SetInt("Rocket", 1);
  Preferences::Save();
  if (PlayerController* hero = PlayerController::THIS) hero->isTutorialRocket = true;
  if (!tutorialRocket) {
    tutorialRocket = true;
    if (numberEnemySpawn <= 0 && isOpenNextLaserGate) {
      isOpenNextLaserGate = false;
      OpenGate(currentGate);
    }
  }
  SetActive(objRocketGun, true);
  if (rocketTutorial) StartCoroutine(IEShowRocketTutorial());
}

Routine GameManager::IEShowRocketTutorial() {
  co_await WaitForSeconds{1};
  if (rocketTutorial && !isWinGame) rocketTutorial->ShowRocketTutorial();
}

void GameManager::ShowDropBoosterPopup(int type) {
  if (PlayerController* hero = PlayerController::THIS) hero->IncreaseBooster(type);
}

void GameManager::EndClickUpgradeGun() {
  SetActive(objTutUpgradeInGame, false);
  Preferences::SetInt("TutorialUpgrade", 1);
  Preferences::Save();
}

}  // namespace game
