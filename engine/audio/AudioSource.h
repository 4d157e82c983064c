#pragma once
// A sound emitter owned by some object: a clip, a volume and a loop flag, played through one
// AudioSystem channel. A source made with a fixed channel always plays there (the music source
// owns channel 0); otherwise each Play takes the first free effect channel, and the sound is
// dropped when none is free. A source only controls the sound it started: once its channel has
// been taken by another sound, IsPlaying() is false and Stop() leaves that sound alone.

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

class AudioSource {
 public:
  AudioSource() = default;
  explicit AudioSource(int fixedChannel);
  ~AudioSource();  // stops the source's own sound
  AudioSource(AudioSource&& other) noexcept;
  AudioSource& operator=(AudioSource&& other) noexcept;
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  // Changing the clip stops the sound of the previous one.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  float volume() const { return volume_; }
  // 0..1; heard at once when the source is playing.
  void SetVolume(float volume);
  bool loop() const { return loop_; }
  // Applies from the next Play().
  void SetLoop(bool loop) { loop_ = loop; }

  // (Re)starts the clip from its beginning. False when there is no clip, audio is not
  // initialised, or no channel is free.
  bool Play();
  void Stop();
  bool IsPlaying() const;
  // The channel of the current or last sound (-1 before the first).
  int Channel() const { return channel_; }
  int fixedChannel() const { return fixedChannel_; }

 private:
  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
  int fixedChannel_ = -1;
  int channel_ = -1;
  uint64_t ticket_ = 0;
};

}  // namespace engine::audio
