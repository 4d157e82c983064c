#pragma once
// The ability choice after an in-level level-up: the game pauses and three slot reels spin, each
// coming to rest on one ability. The player takes one of the three (after the Ability2
// interstitial placement) or all three for a rewarded advert (ClaimAllAbility). What a reel
// grants is the cell it rests on.

#include <array>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/runtime/Component.h"
#include "game/ui/SlotData.h"

namespace engine::runtime {
class Transform;
}
namespace engine::ui {
class CanvasGroup;
class RecyclingList;
}  // namespace engine::ui

namespace game {

class SlotController;

class AbilityUIController : public engine::runtime::Component {
 public:
  static constexpr int kReels = 3;
  static constexpr int kAbilities = 6;

  int _snapCount = 0;
  int _gameState = 0;
  std::array<SlotController*, kReels> _slotControllers{};
  std::vector<SlotSprite> slotSprites;    // by AbilityName
  std::vector<std::string> abilityNames;  // by AbilityName
  bool isCanClick = false;
  engine::ui::CanvasGroup* cgThis = nullptr;
  std::string audioPick;
  engine::runtime::GameObject* objClaimAll = nullptr;
  engine::audio::AudioSource audioSource;  // the spin sound
  std::string audioSpin;
  int cacheIndex = 0;
  engine::runtime::Transform* trnContainNativeAds = nullptr;
  int index0 = -1;
  int index1 = -1;
  int index2 = -1;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ShowAbility();
  void StartRoll();
  void ClickAbility(int index);
  void InterCompleteAbility();
  void ClickClaimAllAbility();
  void WatchedClaimAllAbility();
  void FailedShowReward();
  void HideAbility();

  // The abilities a level-up may offer with this gun (a GunType value) and these counters, in
  // the order they are drawn from.
  static std::vector<int> CandidateAbilities(int gunType, int abiMultiShoot, int abiDoubleBullet);
  // The fling speed of reel `reel` (0..2) meant to rest on `ability`.
  static int ReelSpeed(int reel, int ability);
  // The word for an ability in the analytics event; empty outside 0..5.
  static const char* AnalyticsWord(int ability);
  // Applies what an ability grants to the hero; false outside 0..5.
  static bool ApplyAbility(int ability);

  // The values drawn by the last spin, reel by reel.
  const std::array<int, kReels>& drawn() const { return drawn_; }
  // The ability on a reel's snap point (its snap cell's data index); -1 for an empty reel.
  int RestingAbility(int reel) const;
  bool isShown() const;

 private:
  void ScrollerSnapped(engine::ui::RecyclingList& list, int cellIndex, int dataIndex);
  void Changed(engine::runtime::GameObject& cell, int dataIndex, bool visible);
  void Changed1(engine::runtime::GameObject& cell, int dataIndex, bool visible);
  void Changed2(engine::runtime::GameObject& cell, int dataIndex, bool visible);
  void ChangedOn(int reel, int& cached, int dataIndex);
  void SetShown(bool shown);
  void ReloadReels();
  void HideNativeAds();
  void SetReelLabel(int reel, int ability);

  std::array<int, kReels> drawn_{-1, -1, -1};
};

}  // namespace game
