/*
 * Plays clips through SDL_mixer by wrapping their samples in chunks that do not own their memory.
 * Play validates the channel, gets a cached chunk from ChunkFor and starts it; Update later
 * forgets finished channels and frees chunks that nothing else needs. The chunk cache and the
 * per-channel clip table exist only between Open and Close, and the cache keeps each clip alive
 * while the mixer may read it.
 */
#include "engine/audio/SdlMixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/runtime/Log.h"

namespace engine::audio {

using engine::runtime::Log;

namespace {

// Keeps the memory behind one mixer chunk alive: the clip itself for stereo, or the widened copy
// for mono. Neither may go before the chunk is freed.
struct Chunk {
  std::shared_ptr<const AudioClip> clip;
  std::vector<int16_t> stereo;  // mono clips widened to the device's two channels
  Mix_Chunk* chunk = nullptr;
};

int MixVolume(float v) {
  if (!std::isfinite(v)) return 0;
  // Maps 0 to 1 onto the mixer's integer scale, so 0.5 becomes 64 of 128.
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

struct SdlMixerDevice::Impl {
  bool open = false;
  // True only if Open started SDL audio here, so Close does not shut down a subsystem that
  // somebody else initialised.
  bool ownsAudioSubsystem = false;
  int channels = 0;
  // Keyed by address. The entry's shared_ptr keeps the clip alive, so the address cannot be reused
  // by another clip while it is a key.
  std::unordered_map<const AudioClip*, Chunk> chunks;
  // The clip last started on each channel, or null. These pointers are only compared with cache
  // keys.
  std::vector<const AudioClip*> onChannel;

  // Returns the cached chunk, or builds and caches one on first use. Null means the clip is empty,
  // too large or refused by the mixer; nothing is cached then, so a later call tries again.
  Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = chunks.find(clip.get());
    if (it != chunks.end()) return it->second.chunk;
    Chunk c;
    c.clip = clip;
    const Uint8* bytes = nullptr;
    std::size_t size = 0;
    if (clip->channels == 2) {
      // Stereo matches the device format and the clip is immutable: play its samples in place.
      bytes = reinterpret_cast<const Uint8*>(clip->samples.data());
      size = clip->samples.size() * sizeof(int16_t);
    } else {
      c.stereo.resize(clip->samples.size() * 2);
      // Each mono sample goes to both left and right: 5, 7 becomes 5, 5, 7, 7.
      for (std::size_t i = 0; i < clip->samples.size(); ++i)
        c.stereo[2 * i] = c.stereo[2 * i + 1] = clip->samples[i];
      bytes = reinterpret_cast<const Uint8*>(c.stereo.data());
      size = c.stereo.size() * sizeof(int16_t);
    }
    if (size == 0 || size > 0x7fffffffu) return nullptr;
    // The mixer only reads chunk memory; QuickLoad does not copy, so the buffer lives in `c`.
    c.chunk = Mix_QuickLoad_RAW(const_cast<Uint8*>(bytes), static_cast<Uint32>(size));
    if (!c.chunk) {
      Log::Error("SdlMixerDevice: cannot make a chunk for '", clip->name, "': ", Mix_GetError());
      return nullptr;
    }
    Mix_Chunk* made = c.chunk;
    // Moving a vector hands over its heap buffer, so the address given to the mixer stays valid
    // inside the map.
    chunks.emplace(clip.get(), std::move(c));
    return made;
  }

  bool Valid(int channel) const { return open && channel >= 0 && channel < channels; }
};

SdlMixerDevice::SdlMixerDevice() : impl_(std::make_unique<Impl>()) {}

// Defined here because the unique_ptr needs the complete Impl to destroy it.
SdlMixerDevice::~SdlMixerDevice() {
  Close();
}

bool SdlMixerDevice::Open(int channels) {
  // Reopening starts from a clean state: old chunks are freed and channels cleared first.
  Close();
  Impl& d = *impl_;
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log::Error("SdlMixerDevice: no audio subsystem: ", SDL_GetError());
      return false;
    }
    d.ownsAudioSubsystem = true;
  }
  // No allowed changes: SDL converts to the hardware, so chunks can stay in our own format.
  if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    Log::Error("SdlMixerDevice: cannot open the audio device: ", Mix_GetError());
    if (d.ownsAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    d.ownsAudioSubsystem = false;
    return false;
  }
  d.channels = std::clamp(channels, 1, 64);
  Mix_AllocateChannels(d.channels);
  Mix_ReserveChannels(1);  // channel 0: music
  d.onChannel.assign(static_cast<std::size_t>(d.channels), nullptr);
  d.open = true;
  return true;
}

void SdlMixerDevice::Close() {
  Impl& d = *impl_;
  if (!d.open) return;
  // Playback stops before any chunk is freed, and chunks go before the map drops the sample memory
  // they point to.
  Mix_HaltChannel(-1);
  for (auto& [clip, c] : d.chunks) Mix_FreeChunk(c.chunk);
  d.chunks.clear();
  d.onChannel.clear();
  Mix_CloseAudio();
  if (d.ownsAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  d.ownsAudioSubsystem = false;
  d.open = false;
  d.channels = 0;
}

bool SdlMixerDevice::IsOpen() const {
  return impl_->open;
}

int SdlMixerDevice::ChannelCount() const {
  return impl_->channels;
}

bool SdlMixerDevice::Play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop,
                          float volume) {
  Impl& d = *impl_;
  if (!d.Valid(channel) || !clip || !clip->IsValid()) return false;
  Mix_Chunk* chunk = d.ChunkFor(clip);
  if (!chunk) return false;
  Mix_HaltChannel(channel);
  // Set before the start so that the first samples already have the right level.
  Mix_Volume(channel, MixVolume(volume));
  // The argument counts extra repeats: 0 plays once and -1 repeats until halted.
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    Log::Error("SdlMixerDevice: cannot play '", clip->name, "': ", Mix_GetError());
    return false;
  }
  d.onChannel[channel] = clip.get();
  return true;
}

void SdlMixerDevice::Stop(int channel) {
  Impl& d = *impl_;
  if (!d.Valid(channel)) return;
  Mix_HaltChannel(channel);
  d.onChannel[channel] = nullptr;
}

void SdlMixerDevice::SetVolume(int channel, float volume) {
  if (impl_->Valid(channel)) Mix_Volume(channel, MixVolume(volume));
}

bool SdlMixerDevice::IsPlaying(int channel) const {
  // A paused channel still counts as playing in SDL_mixer, so pausing neither frees a channel nor
  // lets Update release its chunk.
  return impl_->Valid(channel) && Mix_Playing(channel) != 0;
}

void SdlMixerDevice::SetPaused(bool paused) {
  if (!impl_->open) return;
  if (paused) {
    Mix_Pause(-1);
  } else {
    Mix_Resume(-1);
  }
}

void SdlMixerDevice::Update(float /*deltaSeconds*/) {
  Impl& d = *impl_;
  if (!d.open) return;
  // Finished channels are cleared first so that their clips can be released in the same call.
  for (int ch = 0; ch < d.channels; ++ch) {
    if (d.onChannel[ch] && Mix_Playing(ch) == 0) d.onChannel[ch] = nullptr;
  }
  for (auto it = d.chunks.begin(); it != d.chunks.end();) {
    bool inUse = std::find(d.onChannel.begin(), d.onChannel.end(), it->first) != d.onChannel.end();
    // A use count of 1 means the cache holds the last reference. A clip still on a channel is kept
    // even if its caller has dropped it.
    if (!inUse && it->second.clip.use_count() == 1) {
      Mix_FreeChunk(it->second.chunk);
      it = d.chunks.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::audio
