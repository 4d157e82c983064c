#include "game/core/SoundManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/io/Preferences.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "engine/runtime/Random.h"
#include "game/core/FightMode.h"
#include "game/core/ObjectPooling.h"

namespace game {

using engine::audio::AudioSystem;
using engine::audio::ClipLibrary;
using engine::io::Preferences;

namespace {
float Switch(const char* key) {
  return Preferences::GetInt(key, 1) == 1 ? 1.0f : 0.0f;
}
}  // namespace

void SoundManager::Awake() {
  int channels = std::min(kEffectChannels, AudioSystem::EffectChannelCount());
  listFxSound.clear();
  listFxSound.reserve(static_cast<std::size_t>(channels));
  for (int i = 0; i < channels; ++i) listFxSound.emplace_back(AudioSystem::kMusicChannel + 1 + i);
  worker_ = std::thread([this] { Worker(); });
}

void SoundManager::OnDestroy() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
  life_.reset();
}

engine::audio::AudioSource& SoundManager::bgSound() {
  return AudioSystem::Music();
}

void SoundManager::StartMusic(const std::string& clip, bool loop) {
  AudioSystem::StopMusic();
  AudioSystem::SetMusicVolume(Switch("Music"));
  AudioSystem::PlayMusic(ClipLibrary::Get(clip), loop);
}

void SoundManager::PlaySoundBG(const std::string& audioClip, bool isloop) {
  requestedMusic_ = audioClip;
  uint64_t request = ++musicRequest_;
  if (ClipLibrary::IsCached(audioClip) || !worker_.joinable()) {
    StartMusic(audioClip, isloop);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({audioClip, request, isloop});
  }
  wake_.notify_one();
}

void SoundManager::Worker() {
  for (;;) {
    MusicJob job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    ClipLibrary::Get(job.clip);  // synthesise; cached for the main thread
    std::weak_ptr<int> life;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      life = life_;
    }
    engine::runtime::MainThreadDispatcher::Instance().Post([this, life, job] {
      // Only the latest request may start; an older one that finishes later is dropped.
      if (life.expired() || job.request != musicRequest_) return;
      StartMusic(job.clip, job.loop);
    });
  }
}

void SoundManager::PlaySoundFX(const std::string& audio, bool /*isLoop*/) {
  for (auto& source : listFxSound) {
    if (source.IsPlaying()) continue;
    source.SetClip(ClipLibrary::Get(audio));
    source.SetLoop(false);
    source.SetVolume(Switch("Sound"));
    source.Play();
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
  if (!audioGold.empty())
    PlaySoundFX(audioGold[static_cast<std::size_t>(
        engine::runtime::Random::Range(0, static_cast<int>(audioGold.size())))]);
}
void SoundManager::PlayGem() {
  if (!audioGem.empty())
    PlaySoundFX(audioGem[static_cast<std::size_t>(
        engine::runtime::Random::Range(0, static_cast<int>(audioGem.size())))]);
}

}  // namespace game
