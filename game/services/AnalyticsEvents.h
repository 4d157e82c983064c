/*
 * Gives callers one place to get event names, so that spellings are not repeated where events are
 * raised. Names that vary by version, level, chapter or step come from functions returning a new
 * string, and fixed names are constants. The functions depend on their arguments alone, so they
 * can be called in any order.
 */
#pragma once
// Names of the analytics events. Level and chapter numbers are one-based; "{1:000}" pads the
// level to at least three digits, chapters and other numbers are written unpadded.

#include <string>
#include <string_view>

namespace game::AnalyticsEvents {

// The padding is a minimum width, so levels from 1000 up get longer names rather than cut ones.
std::string Pad3(int number);

std::string LvPlay(std::string_view version, int levelNumber);
std::string LvPlayChapter(std::string_view version, int levelNumber, int chapterNumber);
// Carries the chapter but no level, as LvComplete does, so the same chapter of different levels
// yields the same name.
std::string LvClear(std::string_view version, int chapterNumber);
std::string LvEndStage(std::string_view version, int levelNumber);
std::string LvComplete(std::string_view version, int chapterNumber);
std::string LvDie(std::string_view version, int levelNumber);
std::string LvDieRefused(std::string_view version, int levelNumber, int chapterNumber);
std::string LvRevive(std::string_view version, int levelNumber, int chapterNumber);
std::string LvReplay(std::string_view version, int levelNumber);
std::string LvWin(std::string_view version, int levelNumber);
std::string LvFail(std::string_view version, int levelNumber);
std::string LvAbility(std::string_view version, int levelNumber, std::string_view abilityName);
// The word "Version" is a literal part of this name and stands before the version value itself.
std::string LvClaimAll(std::string_view version, int levelNumber, int chapterNumber);
std::string PlayClicked(std::string_view version);
std::string TutorialStart(std::string_view version, int step);
std::string TutorialComplete(std::string_view version, int step);

// These point to string literals, which last for the whole program, so the pointers can be kept
// without copying.
inline constexpr const char* kTutorialRocketStart = "tutorial_rocket_start";
inline constexpr const char* kTutorialRocketEnd = "tutorial_rocket_end";
inline constexpr const char* kInterstitialAds = "INTERSTITIAL_ADS";
inline constexpr const char* kAdInterstitialShow = "ad_interstitial_show";
inline constexpr const char* kAdVideoShow = "ad_video_show";
inline constexpr const char* kAdVideoReward = "ad_video_reward";
inline constexpr const char* kAdBannerShow = "ad_banner_show";
inline constexpr const char* kAdNativeLoad = "ad_native_load";
inline constexpr const char* kAdNativeShow = "ad_native_show";
inline constexpr const char* kAdImpression = "ad_impression";

}  // namespace game::AnalyticsEvents
