/*
 * Boots the whole game headless and checks which scene opens and what the preference store holds
 * afterwards. Each test boots, steps some frames so that loading can finish, and only then reads
 * the scene name, the store and the singletons. The store outlives a run, so a test that edits it
 * between two runs must stop the game, open, save and close the store, then boot again.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/io/Preferences.h"
#include "engine/runtime/Time.h"
#include "game/core/LoadingScene.h"
#include "game/core/ObjectPooling.h"
#include "game/services/FirebaseLogEvent.h"
#include "support/GameRun.h"

namespace game::testing {
namespace {

using engine::io::Preferences;

TEST_F(GameRun, FirstStartOpensThePlaySceneAndStoresTheFreshInstallKeys) {
  Boot();
  Frames(120);
  EXPECT_EQ(SceneName(), "GamePlay");
  EXPECT_EQ(Preferences::GetInt("FirstOpenGame"), 1);
  // The fallback of -1 tells a missing key from a stored one, so each switch must really have been
  // written as 1.
  for (const char* key : {"Music", "Sound", "Vibrate"}) EXPECT_EQ(Preferences::GetInt(key, -1), 1) << key;
  for (const char* key : {"UserEmpty", "PlayerDataUpgrade", "ShopData"})
    EXPECT_TRUE(Preferences::HasKey(key)) << key;
  // CutScene has to stay unset here: with 1 stored under it, a start without a level option opens
  // HomeScene instead.
  for (const char* key : {"GunDataUpgrade", "CutScene", "Rocket", "IndexMap"})
    EXPECT_FALSE(Preferences::HasKey(key)) << key;
  // The first run preloads the cut scene and offers no app-open advert.
  ASSERT_NE(LoadingScene::THIS, nullptr);
  EXPECT_FALSE(LoadingScene::THIS->isFirstOpen);
  EXPECT_GE(LoadingScene::THIS->numberLoaded, 3);
  EXPECT_TRUE(LoadingScene::THIS->handleCutScene.IsValid());
  EXPECT_FALSE(LoadingScene::THIS->isLoading());
}

TEST_F(GameRun, LaterStartsOpenTheHomeSceneAndKeepTheWallet) {
  Boot();
  Frames(30);
  std::string wallet = Preferences::GetString("UserEmpty");
  Stop();
  // A player who has seen the opening.
  {
    std::string error;
    ASSERT_TRUE(Preferences::Open(dataDir, &error)) << error;
    Preferences::SetInt("CutScene", 1);
    Preferences::Save();
    Preferences::Close();
  }
  Boot();
  Frames(60);
  EXPECT_EQ(SceneName(), "HomeScene");
  EXPECT_EQ(Preferences::GetString("UserEmpty"), wallet);
  ASSERT_NE(LoadingScene::THIS, nullptr);
  EXPECT_FALSE(LoadingScene::THIS->isFirstOpen);  // the app-open advert was offered once
}

TEST_F(GameRun, LevelOptionStartsThePlaySceneAtThatLevel) {
  LaunchOptions o = Options();
  o.level = 3;
  Boot(o);
  Frames(60);
  EXPECT_EQ(SceneName(), "GamePlay");
  // The level is an index counted from zero and is stored as given, so 3 means the fourth level.
  EXPECT_EQ(Preferences::GetInt("IndexMap"), 3);
  EXPECT_TRUE(Preferences::HasKey("CutScene"));
  // With the opening seen, only the map and the hero are loaded; the third load counts at once.
  EXPECT_FALSE(LoadingScene::THIS->handleCutScene.IsValid());
}

TEST_F(GameRun, ReturningHomeWithTheGamePausedRestoresTime) {
  LaunchOptions o = Options();
  o.level = 0;
  Boot(o);
  Frames(30);
  // Scaled time now stands still, so the scene change has to complete within the 30 frames without
  // waiting on it.
  engine::runtime::Time::SetTimeScale(0);
  LoadingScene::THIS->LoadNewScene("HomeScene");
  Frames(30);
  EXPECT_EQ(SceneName(), "HomeScene");
  EXPECT_EQ(engine::runtime::Time::timeScale(), 1.0f);
}

TEST_F(GameRun, AnalyticsDropsEventsUntilReadyThenWritesLines) {
  LaunchOptions o = Options();
  o.analyticsOut = (dataDir / "events.jsonl").string();
  Boot(o);
  Frames(10);
  ASSERT_NE(ObjectPooling::FirebaseLogEvent, nullptr);
  EXPECT_TRUE(ObjectPooling::FirebaseLogEvent->firebaseInitialized);
  ObjectPooling::FirebaseLogEvent->LogEventWithString("probe_event");
  // Clearing the flag by hand puts the same logger back in its not-ready state.
  ObjectPooling::FirebaseLogEvent->firebaseInitialized = false;
  ObjectPooling::FirebaseLogEvent->LogEventWithString("dropped_event");
  Stop();
  std::ifstream in(o.analyticsOut);
  std::string all((std::istreambuf_iterator<char>(in)), {});
  // This match also guards the next check, which an empty or missing file would pass.
  EXPECT_NE(all.find("\"name\":\"probe_event\""), std::string::npos);
  EXPECT_EQ(all.find("dropped_event"), std::string::npos);
}

}  // namespace
}  // namespace game::testing
