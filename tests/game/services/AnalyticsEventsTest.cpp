/*
 * Pins the exact text of the analytics event names, because a name that changes by one character
 * is a different event to whoever counts them.
 */
#include <gtest/gtest.h>

#include "game/services/AnalyticsEvents.h"

namespace game {
namespace {

namespace E = AnalyticsEvents;

// The built name is held as a string of its own, so the comparison is by text.
struct NameCase {
  std::string actual;
  const char* expected;
};

// Three digits is a minimum width, not a limit: 1 becomes 001 and 1234 stays whole. LvPlayChapter
// shows both styles in one name, with level 7 as 007 and chapter 3 as 3.
TEST(AnalyticsEventsTest, NamesPadLevelsToThreeDigitsAndLeaveChaptersUnpadded) {
  const std::string v = "1.0.0";
  const NameCase cases[] = {
      {E::LvPlay(v, 1), "Lv_play_1.0.0_001"},
      {E::LvPlay(v, 11), "Lv_play_1.0.0_011"},
      {E::LvPlay(v, 1234), "Lv_play_1.0.0_1234"},
      {E::LvPlayChapter(v, 7, 3), "Lv_p_1.0.0_007_3"},
      {E::LvClear(v, 3), "Lv_clear_1.0.0_3"},
      {E::LvClear(v, 12), "Lv_clear_1.0.0_12"},
      {E::LvEndStage(v, 20), "Lv_end_stage_1.0.0_020"},
      {E::LvComplete(v, 2), "Lv_complete_1.0.0_2"},
      {E::LvDie(v, 5), "Lv_die_1.0.0_005"},
      {E::LvDieRefused(v, 5, 2), "Lv_die_1.0.0_005_2"},
      {E::LvRevive(v, 5, 2), "Lv_revive_1.0.0_005_2"},
      {E::LvReplay(v, 9), "Lv_replay_1.0.0_009"},
      {E::LvWin(v, 2), "Lv_win_1.0.0_002"},
      {E::LvFail(v, 1), "Lv_fail_1.0.0_001"},
      {E::LvAbility(v, 4, "DoubleBullet"), "Lv_ability_1.0.0_004_DoubleBullet"},
      {E::LvClaimAll(v, 4, 1), "Lv_claimall_Version_1.0.0_004_1"},
      {E::PlayClicked(v), "Play_Clicked_1.0.0"},
      {E::TutorialStart(v, 1), "tutorial_start_1.0.0_1"},
      {E::TutorialComplete(v, 2), "tutorial_complete_1.0.0_2"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

}  // namespace
}  // namespace game
