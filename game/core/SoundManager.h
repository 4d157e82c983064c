#pragma once
// Background music and short effects for the whole game. Music and effects follow the stored
// switches "Music" and "Sound", read when a sound starts. Clips are referenced by name in the
// clip library; a music clip not yet synthesised is made on a worker thread, and the previous
// music keeps playing until it is ready.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/runtime/Component.h"

namespace game {

class SoundManager : public engine::runtime::Component {
 public:
  static constexpr int kEffectChannels = 12;

  // bgSound is the audio system's music source; listFxSound the effect channel pool.
  std::vector<engine::audio::AudioSource> listFxSound;
  std::string BgmHome = "BgmHome";
  std::string BgmIngame = "BgmIngame";
  std::string BgmWin = "BgmWin";
  std::string BgLose = "BgLose";
  std::string BgBoss = "BgBoss";
  std::string audioTap = "Tap";
  std::string audioBack_ClosePopup = "BackClick";
  std::string audioHitObjectDestroy = "HitObjectDestroy";
  std::string audioHitObjectNotDestroy = "HitObjectNotDestroy";
  std::string audioMainHit1 = "MainHit1";
  std::string audioMainHit2 = "MainHit2";
  std::string audioScream = "Scream";
  std::vector<std::string> audioGold = {"Gold1", "Gold2", "Gold3"};
  std::vector<std::string> audioGem = {"Gem1", "Gem2"};

  void Awake() override;
  void OnDestroy() override;

  engine::audio::AudioSource& bgSound();

  void PlaySoundBG(const std::string& audioClip, bool isloop);
  // Plays once on the first free channel; dropped when every channel is busy.
  void PlaySoundFX(const std::string& audio, bool isLoop = false);
  void BulletHitSound();
  void HitPlayer();
  void BossHitPlayer();
  void PlayTab();
  void PlayButtonBack();
  void PlayGold();
  void PlayGem();

  // The music requested last, even while it is still being made.
  const std::string& requestedMusic() const { return requestedMusic_; }

 private:
  void StartMusic(const std::string& clip, bool loop);
  void Worker();

  struct MusicJob {
    std::string clip;
    uint64_t request = 0;
    bool loop = true;
  };

  std::string requestedMusic_;
  uint64_t musicRequest_ = 0;
  // Completions posted by the worker hold a weak reference, so none runs after destruction.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<MusicJob> jobs_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace game
