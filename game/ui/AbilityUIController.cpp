/*
 * Freezes the game, spins three reels and grants what they rest on. StartRoll draws one ability
 * per reel and flings it; ScrollerSnapped counts the stops, and the third sets isCanClick, which
 * both click handlers test and clear. A single pick is granted in InterCompleteAbility, the whole
 * set in WatchedClaimAllAbility. Both of these and HideAbility put the time scale back to 1, so a
 * new way to close the panel must do that too.
 */
#include "game/ui/AbilityUIController.h"

#include <string>

#include "engine/audio/ClipLibrary.h"
#include "engine/io/Preferences.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"
#include "game/core/AbilityName.h"
#include "game/core/GameManager.h"
#include "game/core/GunType.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"
#include "game/core/StaticValue.h"
#include "game/hero/PlayerController.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/FirebaseLogEvent.h"
#include "game/services/GoogleMobileAdsController.h"
#include "game/ui/SlotController.h"

namespace game {

using engine::runtime::GameObject;
using engine::runtime::Log;
using engine::runtime::Time;

namespace {

// The bases lie 4000 apart while the largest ability adds 5 * 333 = 1665, so the speed ranges
// never overlap: 4333 to 5998, 8333 to 9998 and 12333 to 13998. A later reel is thus flung faster
// than an earlier one whatever was drawn.
constexpr int kReelBase[AbilityUIController::kReels] = {4333, 8333, 12333};
constexpr int kSpeedStep = 333;

// May be null, and each caller checks for that before using it.
GoogleMobileAdsController* Ads() {
  return ObjectPooling::GoogleMobileAdsController;
}

void PlayButtonBack() {
  if (ObjectPooling::THIS && ObjectPooling::THIS->SoundManager)
    ObjectPooling::THIS->SoundManager->PlayButtonBack();
}

void SendEvent(const std::string& name) {
  if (ObjectPooling::FirebaseLogEvent) ObjectPooling::FirebaseLogEvent->LogEventWithString(name);
}

std::string VersionCode() {
  return ObjectPooling::THIS ? ObjectPooling::THIS->versionCode : std::string();
}

// Falls back to gun value 0 when the pooling object does not exist, so a roll can still draw its
// candidates.
int GunEquipped() {
  return ObjectPooling::THIS ? static_cast<int>(ObjectPooling::THIS->UserEmpty.gunTypeEquipped) : 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Offering rules

std::vector<int> AbilityUIController::CandidateAbilities(int gunType, int abiMultiShoot,
                                                         int abiDoubleBullet) {
  // The list never falls below three entries, which the three reels need to draw without repeats.
  // A gun outside both groups with both counters at 0 gets 4 + 2 - 1 = 5 candidates, and 3 once
  // both counters are above 0. ShortGun gets 3 from the start, ElectroGun 4.
  const auto gun = static_cast<GunType>(gunType);
  // Guns whose shot has no volleys or extra barrels to multiply.
  const bool single = gun == GunType::ElectroGun || gun == GunType::ShortGun || gun == GunType::BigJoe ||
                      gun == GunType::LaserGun || gun == GunType::FlameGun;
  std::vector<int> list = {
      static_cast<int>(AbilityName::AttackDmgBoost), static_cast<int>(AbilityName::AttackSpeedBoost),
      static_cast<int>(AbilityName::HealthRegen), static_cast<int>(AbilityName::HealthBoost)};
  // These two are offered until their counter rises above 0, so each is taken from the pool after
  // the first grant. The other abilities have no such limit and can come back at any level-up.
  if (abiDoubleBullet <= 0 && !single) list.push_back(static_cast<int>(AbilityName::DoubleBullet));
  if (abiMultiShoot <= 0 && !single) list.push_back(static_cast<int>(AbilityName::MultilShot));
  // Healing is offered only to the guns that must stand in close.
  const bool heals = gun == GunType::ElectroGun || gun == GunType::LaserGun || gun == GunType::FlameGun;
  if (!heals) std::erase(list, static_cast<int>(AbilityName::HealthRegen));
  return list;
}

int AbilityUIController::ReelSpeed(int reel, int ability) {
  if (reel < 0 || reel >= kReels) return 0;
  // Reel 1 with ability 2 gives 8333 + 2 * 333 = 8999.
  return kReelBase[reel] + kSpeedStep * ability;
}

const char* AbilityUIController::AnalyticsWord(int ability) {
  // The cases are plain numbers while ApplyAbility switches on AbilityName, so a change to the
  // enum's order has to be carried over here by hand.
  switch (ability) {
    case 0:
      return "Multishoot";
    case 1:
      return "DoubleBullet";
    case 2:
      return "AttackBoost";
    case 3:
      return "AttackSpeedBoost";
    case 4:
      return "Heal";
    case 5:
      return "HpBoost";
    default:
      return "";
  }
}

bool AbilityUIController::ApplyAbility(int ability) {
  PlayerController* hero = PlayerController::THIS;
  if (ability < 0 || ability >= kAbilities) return false;
  // The return value tells whether the number is a valid ability, not whether anything was
  // granted: without a hero a valid one still yields true, and InterCompleteAbility still sends
  // its event.
  if (!hero) return true;
  switch (static_cast<AbilityName>(ability)) {
    case AbilityName::MultilShot:
      ++hero->abiMultiShoot;
      break;
    case AbilityName::DoubleBullet:
      ++hero->abiDoubleBullet;
      break;
    case AbilityName::AttackDmgBoost:
      ++hero->abiAttackDmgBoost;
      break;
    case AbilityName::AttackSpeedBoost:
      ++hero->abiAttackSpeedBoost;
      break;
    case AbilityName::HealthRegen:
      hero->RegenHpAbility();
      break;
    case AbilityName::HealthBoost:
      ++hero->abiHealthBoost;
      break;
  }
  // The counters alone are changed here; callers run CaculatorStat once afterwards, so a triple
  // grant needs a single pass.
  return true;
}

// ---------------------------------------------------------------------------------------------
// Panel

void AbilityUIController::Awake() {
  // A group assigned beforehand is kept; the component lookup is just the fallback.
  if (!cgThis) cgThis = GetComponent<engine::ui::CanvasGroup>();
  for (int r = 0; r < kReels; ++r) {
    SlotController* slot = _slotControllers[static_cast<std::size_t>(r)];
    // A reel without a scroller sends no snap, and the buttons open on the third snap, so all
    // three slots must be wired before Awake runs.
    if (!slot || !slot->scroller) continue;
    slot->scroller->onSnapped.Subscribe(
        [this](engine::ui::RecyclingList& list, int cell, int data) { ScrollerSnapped(list, cell, data); });
    slot->scroller->onCellVisibilityChanged.Subscribe([this, r](GameObject& cell, int data, bool visible) {
      if (r == 0) Changed(cell, data, visible);
      if (r == 1) Changed1(cell, data, visible);
      if (r == 2) Changed2(cell, data, visible);
    });
  }
}

void AbilityUIController::Start() {
  isCanClick = false;
  ReloadReels();
}

void AbilityUIController::OnDestroy() {
  audioSource.Stop();
}

bool AbilityUIController::isShown() const {
  // Both conditions must hold, so a group that is visible but lets touches through does not count
  // as shown. WatchedClaimAllAbility relies on this to turn down late rewards.
  return cgThis && cgThis->alpha > 0.5f && cgThis->blocksRaycasts;
}

void AbilityUIController::SetShown(bool shown) {
  if (!cgThis) return;
  if (shown) {
    cgThis->Show();
  } else {
    cgThis->Hide();
  }
}

void AbilityUIController::ReloadReels() {
  for (SlotController* slot : _slotControllers) {
    if (slot) slot->Reload(slotSprites);
  }
}

void AbilityUIController::HideNativeAds() {
  // The in-level native advert card is not built yet; the holder stays empty.
}

void AbilityUIController::ShowAbility() {
  StartRoll();
}

void AbilityUIController::StartRoll() {
  Time::SetTimeScale(0);
  // With sound switched off the clip still plays, at volume 0. A missing preference counts as on.
  audioSource.SetVolume(engine::io::Preferences::GetInt(StaticValue::Sound, 1) != 0 ? 1.0f : 0.0f);
  audioSource.SetLoop(false);
  if (!audioSpin.empty()) audioSource.SetClip(engine::audio::ClipLibrary::Get(audioSpin));
  audioSource.Play();
  if (objClaimAll) objClaimAll->SetActive(false);
  if (GoogleMobileAdsController* ads = Ads()) ads->LoadBanner();
  // The count must restart at 0 for each spin: ScrollerSnapped compares it with exactly three, so
  // leftovers from an earlier spin would open the buttons too early or not at all.
  _snapCount = 0;
  isCanClick = false;
  SetShown(true);
  // A reel that has not come to rest since the last grant starts from its start cell again.
  ReloadReels();

  const PlayerController* hero = PlayerController::THIS;
  std::vector<int> list =
      CandidateAbilities(GunEquipped(), hero ? hero->abiMultiShoot : 0, hero ? hero->abiDoubleBullet : 0);
  for (int r = 0; r < kReels; ++r) {
    // Ability 0 is the fallback for an empty list.
    int k = 0;
    if (!list.empty()) {
      const int at = engine::runtime::Random::Range(0, static_cast<int>(list.size()));
      k = list[static_cast<std::size_t>(at)];
      // Removing the drawn entry keeps the three draws distinct. From three candidates the picks
      // are made among 3, then 2, then 1.
      list.erase(list.begin() + at);
    }
    // This records what the spin aimed for. The grants do not read it; they ask RestingAbility
    // where the reel really stopped.
    drawn_[static_cast<std::size_t>(r)] = k;
  }
  Log::Info("Index1:", drawn_[0], "__Index2:", drawn_[1], "__Index3:", drawn_[2]);
  for (int r = 0; r < kReels; ++r) {
    if (SlotController* slot = _slotControllers[static_cast<std::size_t>(r)])
      slot->AddVelocity(static_cast<float>(ReelSpeed(r, drawn_[static_cast<std::size_t>(r)])));
  }
}

int AbilityUIController::RestingAbility(int reel) const {
  if (reel < 0 || reel >= kReels) return -1;
  const SlotController* slot = _slotControllers[static_cast<std::size_t>(reel)];
  return slot && slot->scroller ? slot->scroller->snapDataIndex() : -1;
}

void AbilityUIController::SetReelLabel(int reel, int ability) {
  SlotController* slot = _slotControllers[static_cast<std::size_t>(reel)];
  if (!slot || !slot->txtAbilityName) return;
  // A value outside the names, such as -1 from an empty reel, leaves the label's old text in
  // place.
  if (ability >= 0 && ability < static_cast<int>(abilityNames.size()))
    slot->txtAbilityName->SetText(abilityNames[static_cast<std::size_t>(ability)]);
}

void AbilityUIController::ChangedOn(int reel, int& cached, int dataIndex) {
  // Cells report both appearing and disappearing, so the same index can come twice in a row; the
  // label is written just when it changes.
  if (dataIndex == cached) return;
  cached = dataIndex;
  SetReelLabel(reel, dataIndex);
}

void AbilityUIController::Changed(GameObject&, int dataIndex, bool) {
  ChangedOn(0, index0, dataIndex);
}

void AbilityUIController::Changed1(GameObject&, int dataIndex, bool) {
  ChangedOn(1, index1, dataIndex);
}

void AbilityUIController::Changed2(GameObject&, int dataIndex, bool) {
  ChangedOn(2, index2, dataIndex);
}

void AbilityUIController::ScrollerSnapped(engine::ui::RecyclingList& list, int, int dataIndex) {
  ++_snapCount;
  PlayButtonBack();
  // A reel that has stopped names its own cell at once; the flicker of the turning ones goes on.
  for (int r = 0; r < kReels; ++r) {
    const SlotController* slot = _slotControllers[static_cast<std::size_t>(r)];
    if (slot && slot->scroller == &list) SetReelLabel(r, dataIndex);
  }
  // An equality test, so a further snap in the same spin cannot reopen the buttons after a click
  // has closed them.
  if (_snapCount != kReels) return;
  isCanClick = true;
  if (objClaimAll) objClaimAll->SetActive(true);
  // The last cell to change visibility need not be the one at rest, so the labels are set once
  // more from the snap points, which is also what a click will grant.
  for (int r = 0; r < kReels; ++r) SetReelLabel(r, RestingAbility(r));
}

void AbilityUIController::ClickAbility(int index) {
  if (!isCanClick || index < 0 || index >= kReels) return;
  PlayButtonBack();
  if (GoogleMobileAdsController* ads = Ads()) ads->HideBanner();
  // Cleared before the advert is requested, so a second tap on this or the claim-all button does
  // nothing while it runs.
  isCanClick = false;
  // Keeps the chosen reel until InterCompleteAbility, which takes no argument and may run after an
  // advert.
  cacheIndex = index;
  if (GoogleMobileAdsController* ads = Ads()) {
    ads->ShowInterstitial(TypeInterstitial::Ability2);
  } else {
    InterCompleteAbility();
  }
}

void AbilityUIController::InterCompleteAbility() {
  SetShown(false);
  Time::SetTimeScale(1);
  audioSource.Stop();
  // Must be read before ReloadReels below, which sends the reels back to their start cells.
  const int ability = RestingAbility(cacheIndex);
  Log::Info("Show:", ability);
  // An empty reel gives -1, which applies nothing and sends no event, but the panel still closes
  // and the game resumes.
  if (ApplyAbility(ability)) {
    // The level is reported counting from 1: a maxBigMapOpen of 0 is sent as 1, the same value
    // used without a game manager.
    const int level = GameManager::THIS ? GameManager::THIS->maxBigMapOpen + 1 : 1;
    SendEvent(AnalyticsEvents::LvAbility(VersionCode(), level, AnalyticsWord(ability)));
  }
  ReloadReels();
  if (PlayerController::THIS) PlayerController::THIS->CaculatorStat();
  HideNativeAds();
}

void AbilityUIController::ClickClaimAllAbility() {
  if (!isCanClick) return;
  isCanClick = false;
  PlayButtonBack();
  const GameManager* gm = GameManager::THIS;
  // Sent on the tap, before the outcome of the advert is known, so it counts requests rather than
  // grants.
  SendEvent(AnalyticsEvents::LvClaimAll(VersionCode(), gm ? gm->maxBigMapOpen + 1 : 1,
                                        gm ? gm->currentLevel + 1 : 0));
  if (GoogleMobileAdsController* ads = Ads()) {
    ads->ShowRewardedAd(TypeAds::ClaimAllAbility);
  } else {
    // Without an ads controller nothing is granted; the buttons simply become usable again.
    FailedShowReward();
  }
}

void AbilityUIController::WatchedClaimAllAbility() {
  // A reward that arrives after the panel was closed (the level ended meanwhile) is for nothing.
  if (!isShown()) return;
  // Each reel grants its own rest cell, so two reels on one ability grant it twice.
  for (int r = 0; r < kReels; ++r) ApplyAbility(RestingAbility(r));
  if (GoogleMobileAdsController* ads = Ads()) ads->HideBanner();
  isCanClick = false;
  SetShown(false);
  Time::SetTimeScale(1);
  audioSource.Stop();
  ReloadReels();
  HideNativeAds();
  if (PlayerController::THIS) PlayerController::THIS->CaculatorStat();
}

void AbilityUIController::FailedShowReward() {
  // The panel and the pause stay as they are, so the player can retry the advert or take a single
  // ability.
  isCanClick = true;
}

void AbilityUIController::HideAbility() {
  // Closes without granting. The reels are not reloaded here because StartRoll does that before
  // the next spin.
  isCanClick = false;
  audioSource.Stop();
  SetShown(false);
  Time::SetTimeScale(1);
}

}  // namespace game
