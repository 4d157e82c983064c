#pragma once
// Background music and short effects for the whole game. Music and effects follow the stored
// switches "Music" and "Sound", read when a sound starts. Clips are referenced by name in the
// clip library (GameSounds registers them). A music clip not yet synthesised is made on a worker
// thread while the previous music keeps playing; when several requests overlap, the last one
// wins. Effect clips are made ahead of use on the same worker, so the first shot does not stall
// a frame.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/runtime/Component.h"
#include "game/core/GameSounds.h"

namespace game {

class SoundManager : public engine::runtime::Component {
 public:
  // Effects sounding at once from this manager; more are dropped, never queued.
  static constexpr int kEffectChannels = 8;

  // The effect channel pool, made in Awake: each source takes a free mixer channel when it plays.
  // The settings panel sets their volumes directly when the "Sound" switch changes.
  std::vector<engine::audio::AudioSource> listFxSound;
  std::string BgmHome = GameSounds::kBgmHome;
  std::string BgmIngame = GameSounds::kBgmIngame;
  std::string BgmWin = GameSounds::kBgmWin;
  std::string BgLose = GameSounds::kBgLose;
  std::string BgBoss = GameSounds::kBgBoss;
  std::string audioTap = GameSounds::kTap;
  std::string audioBack_ClosePopup = GameSounds::kBackClick;
  std::string audioHitObjectDestroy = GameSounds::kHitObjectDestroy;
  std::string audioHitObjectNotDestroy = GameSounds::kHitObjectNotDestroy;
  std::string audioMainHit1 = GameSounds::kMainHit1;
  std::string audioMainHit2 = GameSounds::kMainHit2;
  std::string audioScream = GameSounds::kScream;
  std::vector<std::string> audioGold = {GameSounds::kGold1, GameSounds::kGold2, GameSounds::kGold3};
  std::vector<std::string> audioGem = {GameSounds::kGem1, GameSounds::kGem2};

  ~SoundManager() override;

  // Also points the buttons' click sound (engine::ui::Button::clickSound) at PlayTab.
  void Awake() override;
  void OnDestroy() override;

  // The single music source (the audio system's music channel).
  engine::audio::AudioSource& bgSound();

  // Switches the music to `audioClip`: at once when the clip is ready, otherwise once the worker
  // has made it, unless another request came in meanwhile.
  void PlaySoundBG(const std::string& audioClip, bool isloop);
  // Plays once on the first free channel at the "Sound" volume; dropped when every channel is
  // busy (`isLoop` is not used).
  void PlaySoundFX(const std::string& audio, bool isLoop = false);
  void BulletHitSound();  // silent in defense levels
  void HitPlayer();
  void BossHitPlayer();
  void PlayTab();
  void PlayButtonBack();
  void PlayGold();  // one of audioGold, chosen uniformly
  void PlayGem();   // one of audioGem, chosen uniformly

  // Has the worker make these clips ahead of their first use (after any pending music).
  void Preload(const std::vector<std::string>& clips);

  // The music requested last, even while it is still being made.
  const std::string& requestedMusic() const { return requestedMusic_; }
  // True while the music requested last is still being made.
  bool IsMusicPending() const { return musicPending_; }

 private:
  struct MusicJob {
    std::string clip;
    uint64_t request = 0;
    bool loop = true;
  };

  void StartMusic(const std::string& clip, bool loop);
  void Worker();
  void StopWorker();

  // The manager whose PlayTab the buttons' click hook calls, so only that one clears it.
  static inline SoundManager* clickHookOwner_ = nullptr;

  std::string requestedMusic_;
  uint64_t musicRequest_ = 0;
  bool musicPending_ = false;
  // Completions posted by the worker hold a weak reference, so none runs after destruction.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);

  // Shared with the worker, under mutex_.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<MusicJob> musicJob_;  // only the newest request is worth making
  std::deque<std::string> preload_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace game
