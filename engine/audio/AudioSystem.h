#pragma once
// The game's one entry to sound. Channel 0 carries the music source; channels 1..N are the effect
// pool. PlayEffect takes the first free effect channel and drops the sound when all are busy:
// a burst of effects never queues, allocates or cuts off what is already playing.
// Main thread only. Update() must be called each frame with real seconds: the silent device
// counts clip durations with it, so busy and free channels behave as on a real device.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

namespace engine::audio {

class AudioSource;
class SilentDevice;

class AudioSystem {
 public:
  static constexpr int kMusicChannel = 0;
  static constexpr int kDefaultEffectChannels = 8;
  static constexpr int kMaxEffectChannels = 32;

  // Opens the SDL mixer, or the silent device when `useSilent` (headless runs, tests). When the
  // real device cannot open, falls back to the silent one with a warning and returns false, so
  // the game always has a working audio system. Re-initialising shuts the previous device down.
  static bool Init(bool useSilent, int effectChannels = kDefaultEffectChannels);
  // Uses the given device (opened here).
  static bool Init(std::unique_ptr<AudioDevice> device, int effectChannels = kDefaultEffectChannels);
  static void Shutdown();
  static bool IsInitialized();
  static AudioDevice* Device();
  // The silent device when it is the one in use, else null.
  static SilentDevice* Silent();
  static void Update(float unscaledDeltaSeconds);
  static void SetPaused(bool paused);

  // Music.
  static AudioSource& Music();
  // Stops the current music and starts `clip` at the music source's volume.
  static void PlayMusic(std::shared_ptr<const AudioClip> clip, bool loop = true);
  static void StopMusic();
  static void SetMusicVolume(float volume);  // heard at once
  static float MusicVolume();
  static std::shared_ptr<const AudioClip> CurrentMusic();
  static bool IsMusicPlaying();

  // Effects.
  static int EffectChannelCount();
  // Plays once on the first free effect channel; returns the channel, or -1 when every effect
  // channel is busy (the sound is dropped), the clip is null or empty, or audio is not initialised.
  static int PlayEffect(std::shared_ptr<const AudioClip> clip, float volume = 1.0f);
  // Same, with the clip fetched from ClipLibrary.
  static int PlayEffect(const std::string& clipName, float volume = 1.0f);
  static int FreeEffectChannel();  // -1 when all are busy
  static void StopAllEffects();

  // Any channel, music included.
  static void StopChannel(int channel);
  static bool IsPlaying(int channel);
  static void SetChannelVolume(int channel, float volume);
  static float ChannelVolume(int channel);
  // The clip sounding on a channel, null when idle.
  static std::shared_ptr<const AudioClip> ClipOn(int channel);

  // For AudioSource: starts a sound on `channel` and returns a ticket naming that very sound
  // (0 on failure). A ticket stays valid until another sound takes the channel.
  static uint64_t PlayOnChannel(int channel, std::shared_ptr<const AudioClip> clip, bool loop, float volume);
  static bool IsTicketPlaying(int channel, uint64_t ticket);
};

}  // namespace engine::audio
