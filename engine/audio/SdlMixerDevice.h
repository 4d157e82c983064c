#pragma once
// Sound output through SDL2_mixer. Our clips are synthesised PCM, so everything (music included)
// plays as mixer chunks made straight from the samples; music sits on reserved channel 0 and
// loops there instead of going through the mixer's file-based music stream.

#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine::audio {

class SdlMixerDevice : public AudioDevice {
 public:
  SdlMixerDevice();
  ~SdlMixerDevice() override;
  SdlMixerDevice(const SdlMixerDevice&) = delete;
  SdlMixerDevice& operator=(const SdlMixerDevice&) = delete;

  const char* Name() const override { return "sdl_mixer"; }
  // Opens the default output at 44.1 kHz, 16-bit stereo; SDL converts if the hardware differs.
  bool Open(int channels) override;
  void Close() override;
  bool IsOpen() const override;
  int ChannelCount() const override;
  bool Play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) override;
  void Stop(int channel) override;
  void SetVolume(int channel, float volume) override;
  bool IsPlaying(int channel) const override;
  void SetPaused(bool paused) override;
  // Releases mixer chunks of clips nobody else holds any more.
  void Update(float deltaSeconds) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::audio
