// A new player's first minutes, played on the real game headless from a fresh install: the
// opening cut scene tells its story behind cinematic bars and hands over to the hero, the
// tutorial ends once the player has walked, the skip button jumps straight to the hand-over,
// and the autoplay bot, acting only through the screen, watches the opening and wins the first
// levels with their tutorials.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentDevice.h"
#include "engine/io/Preferences.h"
#include "engine/platform/Application.h"
#include "engine/platform/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFollower.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/app/AutoplayBot.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingScene.h"
#include "game/core/ObjectPooling.h"
#include "game/hero/PlayerController.h"
#include "game/level/CutSceneController.h"
#include "game/level/CutSceneSounds.h"
#include "game/ui/Tutorial.h"
#include "support/GameRun.h"

namespace game::testing {
namespace {

using engine::io::Preferences;
using engine::platform::Application;
using engine::platform::InputSystem;
using engine::runtime::GameObject;

constexpr int kPointer = 4242;

std::vector<std::string> EventNames(const std::string& path) {
  std::vector<std::string> names;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object() && j.contains("name") && j["name"].is_string()) names.push_back(j["name"]);
  }
  return names;
}

// True when `wanted` appears in `events` in this order (other events may come between).
bool Subsequence(const std::vector<std::string>& events, const std::vector<std::string>& wanted) {
  std::size_t k = 0;
  for (const std::string& e : events) {
    if (k < wanted.size() && e == wanted[k]) ++k;
  }
  return k == wanted.size();
}

long Count(const std::vector<std::string>& events, const std::string& name) {
  return std::count(events.begin(), events.end(), name);
}

std::size_t Plays(const char* clip) {
  engine::audio::SilentDevice* device = engine::audio::AudioSystem::Silent();
  return device ? device->PlayCount(clip) : 0;
}

class FirstRunTest : public GameRun {
 protected:
  std::string analyticsPath;

  LaunchOptions FreshInstall(bool autoplay, int level = -1) {
    LaunchOptions o = Options();
    o.autoplay = autoplay;
    if (level >= 0) o.level = level;
    analyticsPath = (dataDir / "analytics.jsonl").string();
    o.analyticsOut = analyticsPath;
    return o;
  }

  static CutSceneController* Scene() { return GameObject::FindObjectOfType<CutSceneController>(); }
  static Tutorial* Guide() { return GameObject::FindObjectOfType<Tutorial>(); }
  static AutoplayBot* Bot() { return GameObject::FindObjectOfType<AutoplayBot>(); }

  // Steps until `done` holds, at most `frames` frames; true when it held.
  template <class F>
  bool FramesUntil(int frames, F done) {
    for (int i = 0; i < frames && !done(); ++i) Frames(1);
    return done();
  }

  // Where a finger lands to press `button`, in reference pixels (y down).
  static engine::runtime::Vec2 PressPoint(engine::ui::Button& button) {
    auto* rt = button.gameObject().GetComponent<engine::ui::RectTransform>();
    engine::ui::Canvas* canvas = rt->canvas();
    engine::runtime::Rect r = rt->canvasBounds();
    engine::runtime::Vec2 screen = canvas->CanvasToScreen({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
    const float height = canvas->size().y * canvas->scaleFactor();
    return {screen.x, height - screen.y};
  }

  void Tap(engine::ui::Button& button) {
    InputSystem::Instance().InjectDown(kPointer, PressPoint(button));
    InputSystem::Instance().InjectUp(kPointer);
    Frames(2);  // the press lands in one frame, the release (and the click) in the next
  }

  // Holds the right arrow for `frames` frames: a player on a keyboard walks the hero on.
  void Walk(int frames) {
    InputSystem::Instance().InjectKey(SDLK_RIGHT, true);
    Frames(frames);
    InputSystem::Instance().InjectKey(SDLK_RIGHT, false);
    Frames(2);
  }

  // Where the run stands, for failure messages (the play scene may be gone).
  static std::string Where() {
    std::string out = "scene " + SceneName();
    if (GameManager* gm = GameManager::THIS) {
      out += ", chapter " + std::to_string(gm->currentLevel) + ", " + std::to_string(gm->numberEnemySpawn) +
             " enemies left";
      if (!gm->loadFault().empty()) out += ", load fault: " + gm->loadFault();
    }
    if (AutoplayBot* bot = Bot()) {
      out += ", bot " + bot->stage() + " after " + std::to_string(bot->revivesTaken()) + " revive(s)";
    }
    return out;
  }

  bool RunUntilQuit(int budget) {
    return FramesUntil(budget, [] { return Application::Instance().quitRequested(); });
  }
};

TEST_F(FirstRunTest, OpeningTellsItsStoryThenHandsTheLevelToTheHero) {
  Boot(FreshInstall(false));
  ASSERT_TRUE(FramesUntil(600, [] { return Scene() != nullptr; })) << "no cut scene in " << SceneName();
  EXPECT_EQ(SceneName(), "GamePlay");
  EXPECT_FALSE(Preferences::HasKey("CutScene"));
  GameManager* gm = GameManager::THIS;
  ASSERT_NE(gm, nullptr);
  ASSERT_NE(gm->objPlayer, nullptr);
  Frames(2);

  // The story: the camera close in, the bars on, the hero waiting off stage, input blocked but
  // for the skip button.
  CutSceneController* scene = Scene();
  ASSERT_NE(scene, nullptr);
  EXPECT_FALSE(gm->objPlayer->activeSelf());
  ASSERT_NE(engine::render::Camera::main(), nullptr);
  EXPECT_FLOAT_EQ(engine::render::Camera::main()->orthographicSize, scene->cameraZoomInSize);
  EXPECT_TRUE(gm->objLockInteractive->activeSelf());
  ASSERT_NE(scene->skipButton(), nullptr);
  EXPECT_TRUE(scene->skipButton()->IsInteractable());

  ASSERT_TRUE(FramesUntil(60 * 12, [scene] { return scene->handedOver(); }));
  // Each moment of the story sounded: the grab, the friend's cry, the bursts, the roar.
  EXPECT_EQ(Plays(CutSceneSounds::kGrab), 1u);
  EXPECT_GE(Plays(scene->audioYellowCatch.c_str()), 1u);
  EXPECT_GE(Plays(scene->audioShot.c_str()), 4u);
  EXPECT_GE(Plays(scene->scared.c_str()), 1u);
  EXPECT_FALSE(gm->objLockInteractive->activeSelf());
  EXPECT_EQ(scene->skipButton(), nullptr);

  // The end of the film: the real hero stands where the drawn one did and the camera follows.
  ASSERT_TRUE(FramesUntil(60 * 5, [] { return Scene() == nullptr; }));
  ASSERT_TRUE(gm->objPlayer->activeSelf());
  PlayerController* hero = PlayerController::THIS;
  ASSERT_NE(hero, nullptr);
  auto* follower = engine::render::CameraFollower::Instance();
  ASSERT_NE(follower, nullptr);
  ASSERT_EQ(follower->targets().size(), 1u);
  EXPECT_EQ(follower->targets()[0].transform, gm->objPlayer->transform().GetChild(3));
  EXPECT_FLOAT_EQ(engine::render::Camera::main()->orthographicSize, 5);
  EXPECT_TRUE(Preferences::HasKey("CutScene"));  // the hero's first appearance marks it seen

  const std::string v = ObjectPooling::THIS->versionCode;
  std::vector<std::string> events = EventNames(analyticsPath);
  EXPECT_TRUE(Subsequence(events, {"tutorial_start_" + v + "_1", "tutorial_complete_" + v + "_1"}))
      << ::testing::PrintToString(events);

  // The guide waits for the player to walk; then the first level's gifts arrive.
  Tutorial* guide = Guide();
  ASSERT_NE(guide, nullptr);
  ASSERT_TRUE(FramesUntil(60 * 3, [hero] { return !hero->isLockMove; }));
  Frames(30);
  EXPECT_NE(Guide(), nullptr) << "standing still does not end the guide";
  hero->abiDoubleBullet = 0;
  hero->boostX2AttackSpeed = 0;
  const float startX = hero->transform().position().x;
  const float walkToEnd = guide->walkToEnd;  // the guide is gone once it ends
  Walk(40);
  EXPECT_GT(hero->transform().position().x - startX, walkToEnd);
  EXPECT_EQ(Guide(), nullptr);
  EXPECT_EQ(hero->abiDoubleBullet, 1);
  EXPECT_EQ(hero->boostX2AttackSpeed, 1);
  events = EventNames(analyticsPath);
  EXPECT_EQ(Count(events, "tutorial_complete_" + v + "_1"), 2) << ::testing::PrintToString(events);
  EXPECT_EQ(Count(events, "tutorial_start_" + v + "_1"), 1);

  // Stored for good: the next start opens the home scene.
  Stop();
  ASSERT_TRUE(Preferences::Open(dataDir, nullptr));
  EXPECT_EQ(Preferences::GetInt("CutScene", 0), 1);
  Preferences::Close();
  Boot(Options());
  ASSERT_TRUE(FramesUntil(600, [] { return SceneName() == "HomeScene"; })) << SceneName();
  EXPECT_EQ(Scene(), nullptr);
}

TEST_F(FirstRunTest, SkipJumpsToTheHandOverAndLeavesTheRestOfTheStoryUntold) {
  Boot(FreshInstall(false));
  ASSERT_TRUE(FramesUntil(600, [] { return Scene() != nullptr && Scene()->skipButton() != nullptr; }));
  Frames(30);
  CutSceneController* scene = Scene();
  Tap(*scene->skipButton());
  EXPECT_TRUE(scene->handedOver());
  EXPECT_EQ(Plays(CutSceneSounds::kGrab), 0u);
  EXPECT_EQ(Plays(scene->scared.c_str()), 0u);
  // The last seconds of the film run out and the hero takes over well before the story's end.
  ASSERT_TRUE(FramesUntil(60 * 2, [] { return Scene() == nullptr; }));
  EXPECT_LT(Application::Instance().frames(), 60 * 4);
  ASSERT_NE(GameManager::THIS, nullptr);
  EXPECT_TRUE(GameManager::THIS->objPlayer->activeSelf());
  EXPECT_EQ(Plays(CutSceneSounds::kGrab), 0u);
  EXPECT_NE(Guide(), nullptr);
}

// Game time a run may take: a level lasts one to two and a half minutes, with room for a revive.
constexpr int kLevelBudget = 60 * 300;

TEST_F(FirstRunTest, AutoplayFromAFreshInstallWatchesTheOpeningAndWinsTheFirstLevel) {
  Boot(FreshInstall(true));
  ASSERT_TRUE(FramesUntil(600, [] { return ObjectPooling::THIS && Scene() != nullptr; }));
  const float coinsBefore = ObjectPooling::THIS->UserEmpty.totalCoin;
  // The bot sits through the whole film: nobody taps skip, so every moment of it sounds.
  ASSERT_TRUE(FramesUntil(60 * 12, [] { return Scene() == nullptr; }));
  EXPECT_EQ(Plays(CutSceneSounds::kGrab), 1u);
  EXPECT_EQ(Bot()->tapsMade(), 0);

  ASSERT_TRUE(RunUntilQuit(kLevelBudget)) << "the bot did not end the run: " << Where();
  ASSERT_EQ(Application::Instance().result(), "win") << Where();
  GameManager* gm = GameManager::THIS;
  EXPECT_EQ(gm->maxBigMapOpen, 0);
  const float collected = static_cast<float>(static_cast<int>(gm->totalCoinCollected));
  EXPECT_GT(collected, 0);

  // The first run's tutorial steps, then the level's trail in order.
  const std::string v = ObjectPooling::THIS->versionCode;
  const std::vector<std::string> events = EventNames(analyticsPath);
  EXPECT_TRUE(Subsequence(events, {"tutorial_start_" + v + "_1", "tutorial_complete_" + v + "_1",
                                   "tutorial_complete_" + v + "_1"}))
      << ::testing::PrintToString(events);
  std::vector<std::string> trail = {"Lv_play_" + v + "_001"};
  for (int c = 1; c <= gm->maxLevel; ++c) {
    trail.push_back("Lv_p_" + v + "_001_" + std::to_string(c));
    trail.push_back("Lv_clear_" + v + "_" + std::to_string(c));
  }
  trail.push_back("Lv_end_stage_" + v + "_001");
  trail.push_back("Lv_win_" + v + "_001");
  EXPECT_TRUE(Subsequence(events, trail)) << ::testing::PrintToString(events);

  Stop();
  ASSERT_TRUE(Preferences::Open(dataDir, nullptr));
  EXPECT_EQ(Preferences::GetInt("CutScene", 0), 1);
  EXPECT_EQ(Preferences::GetInt("IndexMap", 0), 1);
  auto wallet = nlohmann::json::parse(Preferences::GetString("UserEmpty"), nullptr, false);
  Preferences::Close();
  ASSERT_TRUE(wallet.is_object() && wallet.contains("totalCoin")) << wallet.dump();
  EXPECT_GE(wallet["totalCoin"].get<float>() - coinsBefore, collected);
}

TEST_F(FirstRunTest, AutoplayWinsTheRocketLevelAndUnlocksTheRocket) {
  Boot(FreshInstall(true, 1));
  ASSERT_TRUE(RunUntilQuit(kLevelBudget)) << Where();
  ASSERT_EQ(Application::Instance().result(), "win") << Where();
  const std::string v = ObjectPooling::THIS->versionCode;
  const std::vector<std::string> events = EventNames(analyticsPath);
  // The death box's tutorial on the way, then the rocket's own.
  EXPECT_TRUE(Subsequence(events, {"tutorial_start_" + v + "_2", "tutorial_complete_" + v + "_2",
                                   "tutorial_rocket_start", "tutorial_rocket_end", "Lv_win_" + v + "_002"}))
      << ::testing::PrintToString(events);
  Stop();
  ASSERT_TRUE(Preferences::Open(dataDir, nullptr));
  EXPECT_EQ(Preferences::GetInt("Rocket", 0), 1);
  EXPECT_EQ(Preferences::GetInt("IndexMap", 0), 2);
  Preferences::Close();
}

TEST_F(FirstRunTest, AutoplayBeatsTheTrainSpiderAtTheEndOfTheFirstWorld) {
  Boot(FreshInstall(true, 4));
  ASSERT_TRUE(RunUntilQuit(kLevelBudget)) << Where();
  ASSERT_EQ(Application::Instance().result(), "win") << Where();
  const std::string v = ObjectPooling::THIS->versionCode;
  EXPECT_TRUE(Subsequence(EventNames(analyticsPath), {"Lv_end_stage_" + v + "_005", "Lv_win_" + v + "_005"}));
  Stop();
  ASSERT_TRUE(Preferences::Open(dataDir, nullptr));
  EXPECT_EQ(Preferences::GetInt("IndexMap", 0), 5);
  Preferences::Close();
}

}  // namespace
}  // namespace game::testing
