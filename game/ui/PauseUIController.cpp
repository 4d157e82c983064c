/*
 * Stops time while the pause menu is open and lets the player flip three stored switches. Each
 * switch click writes the preference first and then redraws its image from the new state; music
 * and sound also change the volume of live audio sources. ShowPause takes a fresh snapshot of the
 * hero's abilities on every opening, and IsAbilityGreyed answers from that snapshot. Resume undoes
 * the pause, while ClickHome passes on to the quit warning.
 */
#include "game/ui/PauseUIController.h"

#include "engine/audio/AudioSource.h"
#include "engine/io/Preferences.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"
#include "game/hero/PlayerController.h"
#include "game/services/GoogleMobileAdsController.h"
#include "game/ui/LosePanel.h"
#include "game/ui/WinPanel.h"

namespace game {

using engine::io::Preferences;
using engine::runtime::Color;
using engine::runtime::Time;

namespace {

SoundManager* Sound() {
  return ObjectPooling::THIS ? ObjectPooling::THIS->SoundManager : nullptr;
}

void BackSound() {
  if (SoundManager* s = Sound()) s->PlayButtonBack();
}

// Flips a stored 0/1 switch and returns the new state.
bool Toggle(const char* key) {
  // A missing key counts as on, so the very first click reads 1, stores 0 and returns false.
  bool on = Preferences::GetInt(key, 1) == 0;
  Preferences::SetInt(key, on ? 1 : 0);
  Preferences::Save();
  return on;
}

constexpr Color kOn = Color::Hex(0x4cd964);
constexpr Color kOff = Color::Hex(0x7b8294);
constexpr Color kTaken = Color::White();
constexpr Color kGrey = Color{0.32f, 0.34f, 0.4f, 1};

}  // namespace

// Only draws the stored states; no volume is set here.
void PauseUIController::Start() {
  if (!cgThis) cgThis = GetComponent<engine::ui::CanvasGroup>();
  ShowSwitch(imgMusic, sprOffOnMusic, Preferences::GetInt("Music", 1) != 0);
  ShowSwitch(imgSoundFx, sprOffOnSoundFx, Preferences::GetInt("Sound", 1) != 0);
  ShowSwitch(imgVibrate, sprOffOnVibrate, Preferences::GetInt("Vibrate", 1) != 0);
}

// Uses the sprite for the state if there is one, otherwise recolours the drawn shape, otherwise
// tints the image. The ON or OFF label is updated in all three cases.
void PauseUIController::ShowSwitch(engine::ui::Image* image,
                                   const std::array<engine::render::TextureRegion, 2>& sprites, bool on) {
  if (!image) return;
  const engine::render::TextureRegion& sprite = sprites[on ? 1 : 0];
  if (sprite.valid()) {
    image->SetSprite(sprite);
  } else if (image->drawShape) {
    image->shape.fill = on ? kOn : kOff;
  } else {
    image->color = on ? kOn : kOff;
  }
  if (auto* label = image->GetComponentInChildren<engine::ui::Text>(true)) label->SetText(on ? "ON" : "OFF");
}

void PauseUIController::ShowPause() {
  BackSound();
  if (auto* ads = ObjectPooling::GoogleMobileAdsController) ads->LoadBanner();
  Time::SetTimeScale(0);
  if (cgThis) cgThis->Show();
  PlayerController* hero = PlayerController::THIS;
  // The order must match listIconAbility, since both are read with the same index. Without a hero
  // all counters are 0 and every icon counts as not taken.
  const int counters[6] = {hero ? hero->abiMultiShoot : 0,     hero ? hero->abiDoubleBullet : 0,
                           hero ? hero->abiAttackDmgBoost : 0, hero ? hero->abiAttackSpeedBoost : 0,
                           hero ? hero->abiHeal : 0,           hero ? hero->abiHealthBoost : 0};
  for (std::size_t i = 0; i < listIconAbility.size(); ++i) {
    greyed_[i] = counters[i] <= 0;
    // With grayMaterial off the icon stays white, but greyed_ still records that the ability is
    // missing.
    if (listIconAbility[i]) listIconAbility[i]->color = greyed_[i] && grayMaterial ? kGrey : kTaken;
  }
}

// An index outside the list gives false. Before the first ShowPause every valid index gives true.
bool PauseUIController::IsAbilityGreyed(int i) const {
  return i >= 0 && i < static_cast<int>(greyed_.size()) && greyed_[static_cast<std::size_t>(i)];
}

void PauseUIController::ClickMusic() {
  BackSound();
  bool on = Toggle("Music");
  ShowSwitch(imgMusic, sprOffOnMusic, on);
  // Muting goes through the volume, so the music source itself is not stopped.
  if (SoundManager* s = Sound()) s->bgSound().SetVolume(on ? 1.0f : 0.0f);
}

void PauseUIController::ClickSound() {
  BackSound();
  bool on = Toggle("Sound");
  ShowSwitch(imgSoundFx, sprOffOnSoundFx, on);
  if (SoundManager* s = Sound()) {
    for (auto& source : s->listFxSound) source.SetVolume(on ? 1.0f : 0.0f);
  }
}

void PauseUIController::ClickVibrate() {
  BackSound();
  ShowSwitch(imgVibrate, sprOffOnVibrate, Toggle("Vibrate"));
}

// Reverses ShowPause: banner away, menu hidden, time running again.
void PauseUIController::Resume() {
  BackSound();
  if (auto* ads = ObjectPooling::GoogleMobileAdsController) ads->HideBanner();
  if (cgThis) cgThis->Hide();
  Time::SetTimeScale(1);
}

// Leaves the time scale at 0, so the game remains frozen behind the warning.
void PauseUIController::ClickHome() {
  BackSound();
  if (cgThis) cgThis->Hide();
  if (cgWarningQuit) cgWarningQuit->Show();
}

void PauseUIController::ClickHomePopupWin() {
  if (GameManager::THIS && GameManager::THIS->winPanel) GameManager::THIS->winPanel->ClickHomeWin();
}

void PauseUIController::ClickHomePopupLose() {
  if (GameManager::THIS && GameManager::THIS->losePanel) GameManager::THIS->losePanel->ClickHomeLosePanel();
}

}  // namespace game
