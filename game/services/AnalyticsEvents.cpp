/*
 * Builds event names by joining a fixed prefix, the version and the numbers with underscores. Each
 * builder passes its parts to Join, with levels going through Pad3 and chapters or steps through
 * N. Nothing is stored or sent here.
 */
#include "game/services/AnalyticsEvents.h"

namespace game::AnalyticsEvents {

namespace {
// The parts are views, some of them into temporary strings that live until the calling expression
// ends, so Join copies them into its own string. An empty part after the first still gets its
// underscore: an empty version gives "Play_Clicked_".
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string s;
  for (std::string_view p : parts) {
    if (!s.empty()) s += '_';
    s += p;
  }
  return s;
}
std::string N(int n) {
  return std::to_string(n);
}
}  // namespace

std::string Pad3(int number) {
  // The sign is set aside so that the zeros go between it and the digits: 7 gives "007", -5 gives
  // "-005", and 1234 stays as it is.
  std::string digits = std::to_string(number < 0 ? -number : number);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return number < 0 ? "-" + digits : digits;
}

std::string LvPlay(std::string_view v, int l) {
  return Join({"Lv_play", v, Pad3(l)});
}
std::string LvPlayChapter(std::string_view v, int l, int c) {
  // Version "5", level 7 and chapter 2 give "Lv_p_5_007_2".
  return Join({"Lv_p", v, Pad3(l), N(c)});
}
std::string LvClear(std::string_view v, int c) {
  return Join({"Lv_clear", v, N(c)});
}
std::string LvEndStage(std::string_view v, int l) {
  return Join({"Lv_end_stage", v, Pad3(l)});
}
std::string LvComplete(std::string_view v, int c) {
  return Join({"Lv_complete", v, N(c)});
}
std::string LvDie(std::string_view v, int l) {
  return Join({"Lv_die", v, Pad3(l)});
}
std::string LvDieRefused(std::string_view v, int l, int c) {
  // Shares its prefix with LvDie; only the chapter at the end tells the two events apart.
  return Join({"Lv_die", v, Pad3(l), N(c)});
}
std::string LvRevive(std::string_view v, int l, int c) {
  return Join({"Lv_revive", v, Pad3(l), N(c)});
}
std::string LvReplay(std::string_view v, int l) {
  return Join({"Lv_replay", v, Pad3(l)});
}
std::string LvWin(std::string_view v, int l) {
  return Join({"Lv_win", v, Pad3(l)});
}
std::string LvFail(std::string_view v, int l) {
  return Join({"Lv_fail", v, Pad3(l)});
}
std::string LvAbility(std::string_view v, int l, std::string_view ability) {
  return Join({"Lv_ability", v, Pad3(l), ability});
}
std::string LvClaimAll(std::string_view v, int l, int c) {
  return Join({"Lv_claimall_Version", v, Pad3(l), N(c)});
}
std::string PlayClicked(std::string_view v) {
  return Join({"Play_Clicked", v});
}
std::string TutorialStart(std::string_view v, int step) {
  return Join({"tutorial_start", v, N(step)});
}
std::string TutorialComplete(std::string_view v, int step) {
  return Join({"tutorial_complete", v, N(step)});
}

}  // namespace game::AnalyticsEvents
