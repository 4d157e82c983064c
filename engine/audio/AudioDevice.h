#pragma once
// What AudioSystem needs from a sound output: a fixed set of mixing channels, each playing one
// clip at a time, once or looping. Channel 0 is reserved for music and never handed out by the
// device on its own. Volumes are 0..1.

#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  virtual const char* Name() const = 0;
  // Opens with `channels` channels (music channel included). False, with a logged error, on failure.
  virtual bool Open(int channels) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  virtual int ChannelCount() const = 0;

  // Starts `clip` on `channel`, replacing whatever played there.
  virtual bool Play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) = 0;
  virtual void Stop(int channel) = 0;
  virtual void SetVolume(int channel, float volume) = 0;
  virtual bool IsPlaying(int channel) const = 0;
  // Pauses or resumes every channel (the app going to the background).
  virtual void SetPaused(bool paused) = 0;
  // Called once a frame with real (unscaled) seconds.
  virtual void Update(float deltaSeconds) = 0;
};

}  // namespace engine::audio
