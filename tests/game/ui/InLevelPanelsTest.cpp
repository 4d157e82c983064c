// The in-level panels inside the real play scene: the win panel's count-up, credit, multiplier
// arrow and claim, its routes by the remote switch, the lose panel's paused count-up, the pause
// menu's switches and ability icons, and the quit warning.

#include <gtest/gtest.h>

#include <string>

#include "engine/io/Preferences.h"
#include "engine/runtime/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/CharacterType.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"
#include "game/hero/PlayerController.h"
#include "game/services/MyFirebaseRemoteConfig.h"
#include "game/ui/LosePanel.h"
#include "game/ui/PanelQuit.h"
#include "game/ui/PauseUIController.h"
#include "game/ui/WinPanel.h"
#include "support/GameRun.h"

namespace game::testing {
namespace {

using engine::io::Preferences;
using engine::runtime::Time;

// Frames per second of game time: tests step whole frames, so a duration times this, cut to an
// int, is the count passed to Frames.
constexpr int kSecond = 60;

// Boots the real game at level index 2 for each test and hands over its GameManager and win panel,
// so the expected numbers below follow from that level.
class InLevelPanelsTest : public GameRun {
 protected:
  GameManager* gm = nullptr;
  WinPanel* win = nullptr;

  void SetUp() override {
    GameRun::SetUp();
    LaunchOptions o = Options();
    o.level = 2;
    Boot(o);
    // Waits up to 1200 frames (20 s) until the level, the player and the controls are all ready.
    // GameManager::THIS is read again after each frame because it can still be null early in the
    // boot.
    for (int i = 0; i < 1200; ++i) {
      Frames(1);
      gm = GameManager::THIS;
      if (gm && gm->isLevelReady() && PlayerController::THIS && gm->cgController->interactable) break;
    }
    // A fatal failure in SetUp keeps the test body from running, so the bodies use gm and win
    // without null checks.
    ASSERT_TRUE(gm && gm->isLevelReady());
    win = gm->winPanel;
    ASSERT_NE(win, nullptr);
  }

  // Returns a reference to the live wallet: tests write through it, and must copy a balance before
  // an action to compare it afterwards.
  UserEmpty& Wallet() { return ObjectPooling::THIS->UserEmpty; }
};

TEST_F(InLevelPanelsTest, WinWithNoCoinsCountsTheWholeTimeThenRunsTheArrow) {
  float coins = Wallet().totalCoin;
  win->ShowWin(0, 0);
  EXPECT_EQ(Preferences::GetInt("IndexMap", 0), 3) << "the level counter advances when the panel opens";
  EXPECT_FLOAT_EQ(Wallet().totalCoin, coins);
  EXPECT_TRUE(win->isCounting());
  // 84 frames, just short of the 90 that 1.5 s takes; the 12 frames that follow carry it past the
  // end.
  Frames(static_cast<int>(1.4f * kSecond));
  EXPECT_TRUE(win->isCounting()) << "0 is never more than 0: the count runs its 1.5 s";
  Frames(static_cast<int>(0.2f * kSecond));
  EXPECT_FALSE(win->isCounting());
  EXPECT_TRUE(win->isRunning);
  EXPECT_EQ(win->txtResourcesCollected->text(), "0<sprite=0>");
  EXPECT_EQ(win->indexArrow, 0);
  Frames(static_cast<int>(0.65f * kSecond));
  EXPECT_EQ(win->indexArrow, 1);
}

TEST_F(InLevelPanelsTest, DoubledCoinsAreCreditedCountedAndMultipliedByTheArrow) {
  // Set before ShowWin, which credits the wallet as it opens: 40 coins become 80, while the 3 gems
  // are not doubled.
  Wallet().characterEquipped = CharacterType::Dezeze;
  float coins = Wallet().totalCoin, gems = Wallet().totalGem;
  win->ShowWin(40, 3);
  EXPECT_FLOAT_EQ(Wallet().totalCoin, coins + 80);
  EXPECT_FLOAT_EQ(Wallet().totalGem, gems + 3);
  EXPECT_TRUE(win->objDezezeX2->activeSelf());
  EXPECT_EQ(win->txtGem->text(), "3<sprite=1>");
  // The saved wallet holds the credit at once.
  nlohmann::json saved = nlohmann::json::parse(Preferences::GetString("UserEmpty"));
  EXPECT_FLOAT_EQ(saved["totalCoin"].get<float>(), coins + 80);

  // Stops on the frame the count ends, so the waits below are measured from the arrow's start. The
  // cap of 2 s keeps a stuck count from hanging the test.
  for (int i = 0; i < 2 * kSecond && win->isCounting(); ++i) Frames(1);
  EXPECT_EQ(win->txtResourcesCollected->text(), "80<sprite=0>");
  // The arrow lingers at the ends and crosses the middle fast: 160, 240, 400.
  EXPECT_EQ(win->txtResourceX->text(), "160<sprite=0>");
  // With 80 coins the slots pay 2, 3 and 5 times. After 37 frames the arrow is in slot 1, and 22
  // frames later, at about 1 s, in slot 2.
  Frames(static_cast<int>(0.62f * kSecond));
  EXPECT_EQ(win->indexArrow, 1);
  EXPECT_EQ(win->txtResourceX->text(), "240<sprite=0>");
  Frames(static_cast<int>(0.37f * kSecond));
  EXPECT_EQ(win->indexArrow, 2);
  EXPECT_EQ(win->txtResourceX->text(), "400<sprite=0>");
}

// Opening the panel credits the 40 coins once, and the middle slot is worth 5 times that, 200. The
// claim therefore adds only the missing 160, leaving the wallet 200 up in total.
TEST_F(InLevelPanelsTest, ClaimingTheMiddleSlotAddsFourMoreTimesTheCoins) {
  float coins = Wallet().totalCoin;
  win->ShowWin(40, 0);
  // Polls for the slot instead of waiting a fixed time, because the claim must land while the
  // arrow is in slot 2.
  for (int i = 0; i < 3 * kSecond && win->indexArrow != 2; ++i) Frames(1);
  ASSERT_EQ(win->indexArrow, 2);
  win->EndRunArrow();
  EXPECT_FALSE(win->isRunning);
  EXPECT_EQ(win->txtResourceX->text(), "200<sprite=0>");
  Frames(kSecond + 3);  // the claim asks for the advert after 1 s; the stand-in rewards a frame later
  EXPECT_FLOAT_EQ(Wallet().totalCoin, coins + 200);
  EXPECT_TRUE(win->objResult->activeSelf()) << "the default route shows the result screen";
  EXPECT_FALSE(win->objRewardChoose->activeSelf());
  win->EndRunArrow();  // a second claim does nothing
  Frames(kSecond + 3);
  EXPECT_FLOAT_EQ(Wallet().totalCoin, coins + 200);
}

TEST_F(InLevelPanelsTest, RemoteSwitchSendsTheWinnerHomeOrStraightToTheNextLevel) {
  // Has to be set before ShowWin, since the home button's visibility is checked as soon as the
  // panel opens.
  ObjectPooling::FirebaseRemote->indexTestSceneWinLose = 2;
  win->ShowWin(5, 0);
  EXPECT_TRUE(win->objBtnHome->activeSelf());
  win->ClickContinue();
  // Readiness alone could still be that of the level just won, so the loop also waits for the map
  // index to reach 3. The same gm is read throughout, so it must outlive the level change.
  for (int i = 0; i < 10 * kSecond && !(gm->isLevelReady() && gm->maxBigMapOpen == 3); ++i) Frames(1);
  EXPECT_EQ(gm->maxBigMapOpen, 3) << "= 2 goes straight to the next level";
  EXPECT_TRUE(gm->isLevelReady());
  // Still 3: opening the panel moved the counter on, and continuing does not move it again.
  EXPECT_EQ(Preferences::GetInt("IndexMap", 0), 3);

  ObjectPooling::FirebaseRemote->indexTestSceneWinLose = 1;
  win->ShowWin(5, 0);
  EXPECT_FALSE(win->objBtnHome->activeSelf());
  win->ClickContinue();
  for (int i = 0; i < 10 * kSecond && SceneName() != "HomeScene"; ++i) Frames(1);
  EXPECT_EQ(SceneName(), "HomeScene") << "= 1 sends the winner home";
}

TEST_F(InLevelPanelsTest, LoseCountsUpWhilePausedThenShowsItsButtons) {
  float coins = Wallet().totalCoin, gems = Wallet().totalGem;
  // The fraction is dropped when credited: 30.9 adds 30 to the wallet, and the panel counts to 30
  // as well.
  gm->totalCoinCollected = 30.9f;
  gm->totalGemCollected = 2;
  gm->ShowLose();
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_FLOAT_EQ(Wallet().totalCoin, coins + 30);
  EXPECT_FLOAT_EQ(Wallet().totalGem, gems + 2);
  LosePanel* lose = gm->losePanel;
  EXPECT_FALSE(lose->objBtnResult->activeSelf());
  // The two checks bracket the end of the count: still running after 70 frames, finished by 80.
  Frames(70);
  EXPECT_TRUE(lose->isCounting()) << "paused, only the steps end the count (about 75 frames)";
  Frames(10);
  EXPECT_FALSE(lose->isCounting());
  EXPECT_EQ(lose->txtGoldCollected->text(), "30<sprite=0>");
  EXPECT_EQ(lose->txtGemCollected->text(), "2<sprite=1>");
  EXPECT_TRUE(lose->objBtnResult->activeSelf());
  Frames(20);
  EXPECT_FLOAT_EQ(lose->objReplay->transform().localScale().x, 1.0f) << "the buttons grow in unscaled time";
}

TEST_F(InLevelPanelsTest, PauseShowsTakenAbilitiesAndTogglesTheStoredSwitches) {
  PauseUIController* pause = gm->pauseUI;
  ASSERT_NE(pause, nullptr);
  PlayerController::THIS->abiMultiShoot = 1;
  PlayerController::THIS->abiHeal = 2;
  pause->ShowPause();
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(pause->cgThis->alpha, 1.0f);
  // Slots 0 and 4 belong to the two abilities taken above; a level of 1 or 2 equally clears the
  // grey.
  const bool greyed[6] = {false, true, true, true, false, true};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(pause->IsAbilityGreyed(i), greyed[i]) << i;

  // The clicks toggle, so the expectations below hold only if music starts switched on.
  ASSERT_EQ(Preferences::GetInt("Music", 1), 1);
  pause->ClickMusic();
  EXPECT_EQ(Preferences::GetInt("Music", 1), 0);
  EXPECT_EQ(ObjectPooling::THIS->SoundManager->bgSound().volume(), 0.0f);
  pause->ClickSound();
  EXPECT_EQ(Preferences::GetInt("Sound", 1), 0);
  for (auto& fx : ObjectPooling::THIS->SoundManager->listFxSound) EXPECT_EQ(fx.volume(), 0.0f);
  pause->ClickVibrate();
  pause->ClickVibrate();
  // Two clicks bring the switch back to on. The fallback here is 0, so reading 1 shows that the
  // value was really stored.
  EXPECT_EQ(Preferences::GetInt("Vibrate", 0), 1);
  pause->ClickMusic();
  EXPECT_EQ(ObjectPooling::THIS->SoundManager->bgSound().volume(), 1.0f);

  pause->Resume();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(pause->cgThis->alpha, 0.0f);
}

TEST_F(InLevelPanelsTest, QuitWarningGoesBackToPauseOrHome) {
  PauseUIController* pause = gm->pauseUI;
  PanelQuit* quit = gm->panelQuit;
  pause->ShowPause();
  pause->ClickHome();
  EXPECT_EQ(pause->cgThis->alpha, 0.0f);
  EXPECT_EQ(quit->cgThis->alpha, 1.0f);
  quit->ClickCancel();
  EXPECT_EQ(quit->cgThis->alpha, 0.0f);
  EXPECT_EQ(pause->cgThis->alpha, 1.0f);
  // Cancelling returns to the pause menu with the game still frozen; only leaving, below, sets
  // time running again.
  EXPECT_EQ(Time::timeScale(), 0.0f);
  pause->ClickHome();
  quit->ClickExit();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  for (int i = 0; i < 10 * kSecond && SceneName() != "HomeScene"; ++i) Frames(1);
  EXPECT_EQ(SceneName(), "HomeScene");
}

}  // namespace
}  // namespace game::testing
