#include "game/core/SoundManager.h"

#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/io/Preferences.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "engine/runtime/Random.h"
#include "engine/ui/Button.h"
#include "game/core/FightMode.h"
#include "game/core/ObjectPooling.h"

namespace game {

using engine::audio::AudioSystem;
using engine::audio::ClipLibrary;
using engine::io::Preferences;

namespace {

// The stored switches are 0 (off) or 1 (on); anything else stored counts as on, as the settings
// panel reads it.
float Switch(const char* key) {
  return Preferences::GetInt(key, 1) != 0 ? 1.0f : 0.0f;
}

}  // namespace

SoundManager::~SoundManager() {
  StopWorker();
}

void SoundManager::Awake() {
  listFxSound.clear();
  listFxSound.resize(static_cast<std::size_t>(kEffectChannels));
  if (!life_) life_ = std::make_shared<int>(0);
  {
    std::lock_guard lock(mutex_);
    stopping_ = false;
  }
  if (!worker_.joinable()) worker_ = std::thread([this] { Worker(); });

  std::vector<std::string> own = {
      audioTap,      audioBack_ClosePopup, audioHitObjectDestroy, audioHitObjectNotDestroy, audioMainHit1,
      audioMainHit2, audioScream};
  own.insert(own.end(), audioGold.begin(), audioGold.end());
  own.insert(own.end(), audioGem.begin(), audioGem.end());
  Preload(own);
  Preload(GameSounds::EffectNames());

  // Every button of the game clicks with the tap sound.
  engine::ui::Button::clickSound = [this] { PlayTab(); };
  clickHookOwner_ = this;
}

void SoundManager::OnDestroy() {
  if (clickHookOwner_ == this) {
    engine::ui::Button::clickSound = nullptr;
    clickHookOwner_ = nullptr;
  }
  StopWorker();
  listFxSound.clear();  // stops this manager's effects
  life_.reset();
}

void SoundManager::StopWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    musicJob_.reset();
    preload_.clear();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

engine::audio::AudioSource& SoundManager::bgSound() {
  return AudioSystem::Music();
}

void SoundManager::StartMusic(const std::string& clip, bool loop) {
  auto made = ClipLibrary::Get(clip);
  if (!made) return;  // the library has logged why; the current music goes on
  AudioSystem::StopMusic();
  AudioSystem::SetMusicVolume(Switch("Music"));
  AudioSystem::PlayMusic(std::move(made), loop);
}

void SoundManager::PlaySoundBG(const std::string& audioClip, bool isloop) {
  if (!ClipLibrary::IsRegistered(audioClip)) {
    // A name nothing can make is ignored, so it cannot silence the music or cancel a switch.
    engine::runtime::Log::Warning("SoundManager: no music clip named '", audioClip, "'");
    return;
  }
  requestedMusic_ = audioClip;
  const uint64_t request = ++musicRequest_;
  // Without a worker (never woken, or shutting down) the clip is made here and now.
  if (ClipLibrary::IsCached(audioClip) || !worker_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      musicJob_.reset();  // an older request still waiting must not start later
    }
    musicPending_ = false;
    StartMusic(audioClip, isloop);
    return;
  }
  musicPending_ = true;
  {
    std::lock_guard lock(mutex_);
    musicJob_ = MusicJob{audioClip, request, isloop};
  }
  wake_.notify_one();
}

void SoundManager::Preload(const std::vector<std::string>& clips) {
  if (clips.empty()) return;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    preload_.insert(preload_.end(), clips.begin(), clips.end());
  }
  wake_.notify_one();
}

void SoundManager::Worker() {
  for (;;) {
    std::optional<MusicJob> job;
    std::string clip;
    std::weak_ptr<int> life;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || musicJob_ || !preload_.empty(); });
      if (stopping_) return;
      if (musicJob_) {
        job = std::move(musicJob_);
        musicJob_.reset();
        life = life_;
      } else {
        clip = std::move(preload_.front());
        preload_.pop_front();
      }
    }
    if (!job) {
      if (ClipLibrary::IsRegistered(clip) && !ClipLibrary::IsCached(clip)) ClipLibrary::Get(clip);
      continue;
    }
    ClipLibrary::Get(job->clip);  // made here, cached for the main thread
    engine::runtime::MainThreadDispatcher::Instance().Post([this, life, done = std::move(*job)] {
      // Only the newest request may start; one overtaken while it was being made is dropped.
      if (life.expired() || done.request != musicRequest_) return;
      musicPending_ = false;
      StartMusic(done.clip, done.loop);
    });
  }
}

void SoundManager::PlaySoundFX(const std::string& audio, bool /*isLoop*/) {
  for (auto& source : listFxSound) {
    if (source.IsPlaying()) continue;
    auto clip = ClipLibrary::Get(audio);
    if (!clip) return;
    source.SetClip(std::move(clip));
    source.SetLoop(false);
    source.SetVolume(Switch("Sound"));
    source.Play();  // false when the mixer has no free channel: the sound is dropped
    return;
  }
}

void SoundManager::BulletHitSound() {
  if (ObjectPooling::THIS && ObjectPooling::THIS->fightMode == static_cast<int>(FightMode::Defense)) return;
  PlaySoundFX(audioMainHit2);
}

void SoundManager::HitPlayer() {
  PlaySoundFX(audioMainHit1);
}

void SoundManager::BossHitPlayer() {
  PlaySoundFX(audioScream);
}

void SoundManager::PlayTab() {
  PlaySoundFX(audioTap);
}

void SoundManager::PlayButtonBack() {
  PlaySoundFX(audioBack_ClosePopup);
}

void SoundManager::PlayGold() {
  if (audioGold.empty()) return;
  PlaySoundFX(audioGold[static_cast<std::size_t>(
      engine::runtime::Random::Range(0, static_cast<int>(audioGold.size())))]);
}

void SoundManager::PlayGem() {
  if (audioGem.empty()) return;
  PlaySoundFX(audioGem[static_cast<std::size_t>(
      engine::runtime::Random::Range(0, static_cast<int>(audioGem.size())))]);
}

}  // namespace game
