// A level-up in an autoplay run: the reels open over the paused level, the bot reads them and
// taps one of the three like a player, the hero gets that ability, and the level plays on to its
// win.

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <string>

#include "engine/platform/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "game/app/AutoplayBot.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "game/hero/PlayerController.h"
#include "game/ui/AbilityUIController.h"
#include "support/GameRun.h"

namespace game::testing {
namespace {

using engine::platform::Application;
using engine::runtime::Time;

constexpr int kSecond = 60;
constexpr int kFrameBudget = kSecond * 240;

class AutoplayAbilityTest : public GameRun {
 protected:
  static AutoplayBot* Bot() { return engine::runtime::GameObject::FindObjectOfType<AutoplayBot>(); }
  static int Taken(const PlayerController& h) {
    const std::array<int, 6> counters = {h.abiMultiShoot,       h.abiDoubleBullet, h.abiAttackDmgBoost,
                                         h.abiAttackSpeedBoost, h.abiHeal,         h.abiHealthBoost};
    return std::accumulate(counters.begin(), counters.end(), 0);
  }
};

TEST_F(AutoplayAbilityTest, ALevelUpShowsTheReelsTheBotTakesOneAndPlayGoesOn) {
  LaunchOptions o = Options();
  o.autoplay = true;
  o.level = 2;
  o.app.seed = 1;
  Boot(o);
  Application& app = Application::Instance();
  int frames = 0;
  auto step = [&] {
    Frames(1);
    ++frames;
  };
  GameManager* gm = nullptr;
  for (; frames < kFrameBudget; step()) {
    gm = GameManager::THIS;
    if (gm && gm->abilityUI && gm->abilityUI->isShown()) break;
    ASSERT_FALSE(app.quitRequested()) << "the run ended before any level-up";
  }
  ASSERT_TRUE(gm && gm->abilityUI && gm->abilityUI->isShown()) << "no level-up opened the reels";
  PlayerController* hero = PlayerController::THIS;
  ASSERT_NE(hero, nullptr);
  AbilityUIController* ui = gm->abilityUI;
  const int before = Taken(*hero);
  EXPECT_EQ(Time::timeScale(), 0.0f) << "the level waits for the choice";

  // The bot waits for the reels to stop, then taps a take button.
  int shownFrames = 0;
  while (ui->isShown() && shownFrames < 10 * kSecond) {
    step();
    ++shownFrames;
    if (ui->isShown() && !ui->isCanClick) {
      EXPECT_EQ(Bot()->abilitiesTaken(), 0) << "tapped a turning reel";
    }
  }
  ASSERT_FALSE(ui->isShown()) << "the bot never chose; it was " << Bot()->stage();
  EXPECT_GT(shownFrames, 2 * kSecond) << "the reels spin before they can be taken";
  EXPECT_EQ(Bot()->abilitiesTaken(), 1);
  EXPECT_EQ(Taken(*hero), before + 1);
  EXPECT_EQ(Time::timeScale(), 1.0f);

  // Play goes on: the bot is back at the controls and the level runs to its end.
  const float resumedAt = Time::time();
  for (int i = 0; i < 3 * kSecond && Bot()->stage() != "playing"; ++i) step();
  EXPECT_EQ(Bot()->stage(), "playing");
  while (frames < kFrameBudget && !app.quitRequested()) step();
  ASSERT_TRUE(app.quitRequested()) << "the run did not end; the bot was " << Bot()->stage();
  EXPECT_EQ(app.result(), "win");
  EXPECT_GT(Time::time(), resumedAt);
  EXPECT_GE(Bot()->abilitiesTaken(), 1);
}

}  // namespace
}  // namespace game::testing
