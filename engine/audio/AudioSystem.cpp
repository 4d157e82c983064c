/*
 * Routes music and effects to one audio device and keeps a record of what each channel was last
 * given. Every sound starts in PlayOnChannel, which hands out a fresh ticket; AudioSource later
 * uses that ticket to tell whether the sound on the channel is still its own. The device decides
 * whether a channel is busy, while the records hold clip, volume and ticket. Init must succeed
 * before anything can sound, and Update releases the clips of finished sounds.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/SdlMixerDevice.h"
#include "engine/audio/SilentDevice.h"
#include "engine/runtime/Log.h"

namespace engine::audio {

using engine::runtime::Log;

namespace {

// The ticket outlives the sound: stopping or finishing clears the clip but not the ticket, so a
// matching ticket alone does not mean the sound is still playing.
struct ChannelState {
  std::shared_ptr<const AudioClip> clip;
  uint64_t ticket = 0;
  float volume = 1.0f;
};

struct State {
  std::unique_ptr<AudioDevice> device;
  // Non-owning view of `device`, set and cleared together with it.
  SilentDevice* silent = nullptr;
  std::vector<ChannelState> channels;
  AudioSource music{AudioSystem::kMusicChannel};
  // Never reset, so a ticket from before a re-Init can never match a new sound.
  uint64_t nextTicket = 1;
};

// Never destroyed: sources may outlive static destruction order, and stopping them must still
// find valid state.
State& S() {
  static State* state = new State();
  return *state;
}

float CleanVolume(float v) {
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

bool ValidChannel(int channel) {
  State& s = S();
  return s.device && channel >= 0 && channel < static_cast<int>(s.channels.size());
}

}  // namespace

bool AudioSystem::Init(bool useSilent, int effectChannels) {
  if (useSilent) return Init(std::make_unique<SilentDevice>(), effectChannels);
  if (Init(std::make_unique<SdlMixerDevice>(), effectChannels)) return true;
  Log::Warning("AudioSystem: no sound device; continuing silent");
  Init(std::make_unique<SilentDevice>(), effectChannels);
  return false;
}

bool AudioSystem::Init(std::unique_ptr<AudioDevice> device, int effectChannels) {
  // Runs before the new device is checked, so a null device or a failed open leaves audio
  // uninitialised rather than keeping the old device.
  Shutdown();
  if (!device) return false;
  State& s = S();
  // The extra one is the music channel: 8 effect channels open 9, and a request for 0 is raised to
  // 1 and opens 2.
  const int count = 1 + std::clamp(effectChannels, 1, kMaxEffectChannels);
  if (!device->Open(count)) return false;
  if (device->ChannelCount() < 2) {
    Log::Error("AudioSystem: device '", device->Name(), "' opened with too few channels");
    device->Close();
    return false;
  }
  // Sized by what the device reports, which may differ from the count requested.
  s.channels.assign(static_cast<std::size_t>(device->ChannelCount()), ChannelState{});
  // Must be read before the move below empties `device`.
  s.silent = dynamic_cast<SilentDevice*>(device.get());
  s.device = std::move(device);
  return true;
}

void AudioSystem::Shutdown() {
  State& s = S();
  if (!s.device) return;
  // Needs the device and channel records still in place, since Stop reaches the device through
  // StopChannel. The music source itself survives, so its clip and volume carry over to the next
  // Init.
  s.music.Stop();
  s.device->Close();
  s.device.reset();
  s.silent = nullptr;
  s.channels.clear();
}

bool AudioSystem::IsInitialized() {
  return S().device != nullptr;
}

AudioDevice* AudioSystem::Device() {
  return S().device.get();
}

SilentDevice* AudioSystem::Silent() {
  return S().silent;
}

void AudioSystem::Update(float unscaledDeltaSeconds) {
  State& s = S();
  if (!s.device) return;
  s.device->Update(unscaledDeltaSeconds);
  // Let go of finished clips so their memory can be reclaimed.
  for (std::size_t ch = 0; ch < s.channels.size(); ++ch) {
    if (s.channels[ch].clip && !s.device->IsPlaying(static_cast<int>(ch))) s.channels[ch].clip.reset();
  }
}

void AudioSystem::SetPaused(bool paused) {
  if (S().device) S().device->SetPaused(paused);
}

AudioSource& AudioSystem::Music() {
  return S().music;
}

void AudioSystem::PlayMusic(std::shared_ptr<const AudioClip> clip, bool loop) {
  AudioSource& m = S().music;
  m.Stop();
  if (!clip) {
    Log::Warning("AudioSystem: PlayMusic without a clip; music stopped");
    return;
  }
  // Clip and loop flag are stored even if Play then fails, for example before Init.
  m.SetClip(std::move(clip));
  m.SetLoop(loop);
  m.Play();
}

void AudioSystem::StopMusic() {
  S().music.Stop();
}

void AudioSystem::SetMusicVolume(float volume) {
  S().music.SetVolume(volume);
}

float AudioSystem::MusicVolume() {
  return S().music.volume();
}

std::shared_ptr<const AudioClip> AudioSystem::CurrentMusic() {
  // Stopping does not clear the source's clip, so this can be non-null while no music is playing.
  return S().music.clip();
}

bool AudioSystem::IsMusicPlaying() {
  return S().music.IsPlaying();
}

int AudioSystem::EffectChannelCount() {
  State& s = S();
  return s.channels.empty() ? 0 : static_cast<int>(s.channels.size()) - 1;
}

int AudioSystem::FreeEffectChannel() {
  State& s = S();
  if (!s.device) return -1;
  for (int ch = kMusicChannel + 1; ch < static_cast<int>(s.channels.size()); ++ch) {
    if (!s.device->IsPlaying(ch)) return ch;
  }
  return -1;
}

int AudioSystem::PlayEffect(std::shared_ptr<const AudioClip> clip, float volume) {
  if (!clip || clip->FrameCount() == 0) return -1;
  int channel = FreeEffectChannel();
  if (channel < 0) return -1;
  return PlayOnChannel(channel, std::move(clip), false, volume) != 0 ? channel : -1;
}

int AudioSystem::PlayEffect(const std::string& clipName, float volume) {
  // Checked before the lookup because Get may run a generator, which would be wasted work without
  // a device. An unknown name yields a null clip, which the other overload turns into -1.
  if (!IsInitialized()) return -1;
  return PlayEffect(ClipLibrary::Get(clipName), volume);
}

void AudioSystem::StopAllEffects() {
  for (int ch = kMusicChannel + 1; ch < static_cast<int>(S().channels.size()); ++ch) StopChannel(ch);
}

void AudioSystem::StopChannel(int channel) {
  if (!ValidChannel(channel)) return;
  State& s = S();
  s.device->Stop(channel);
  s.channels[channel].clip.reset();
}

bool AudioSystem::IsPlaying(int channel) {
  return ValidChannel(channel) && S().device->IsPlaying(channel);
}

void AudioSystem::SetChannelVolume(int channel, float volume) {
  if (!ValidChannel(channel)) return;
  State& s = S();
  s.channels[channel].volume = CleanVolume(volume);
  s.device->SetVolume(channel, s.channels[channel].volume);
}

float AudioSystem::ChannelVolume(int channel) {
  return ValidChannel(channel) ? S().channels[channel].volume : 0.0f;
}

std::shared_ptr<const AudioClip> AudioSystem::ClipOn(int channel) {
  // A finished clip stays in the record until the next Update, so the device is asked first.
  if (!IsPlaying(channel)) return nullptr;
  return S().channels[channel].clip;
}

uint64_t AudioSystem::PlayOnChannel(int channel, std::shared_ptr<const AudioClip> clip, bool loop,
                                    float volume) {
  if (!ValidChannel(channel) || !clip || clip->FrameCount() == 0) return 0;
  State& s = S();
  ChannelState& c = s.channels[channel];
  c.volume = CleanVolume(volume);
  // On failure the ticket is zeroed too, so a source that held this channel no longer matches it.
  if (!s.device->Play(channel, clip, loop, c.volume)) {
    c.clip.reset();
    c.ticket = 0;
    return 0;
  }
  c.clip = std::move(clip);
  // If channel 2 held ticket 5 and a new sound gets 6, IsTicketPlaying(2, 5) turns false from here
  // on.
  c.ticket = s.nextTicket++;
  return c.ticket;
}

bool AudioSystem::IsTicketPlaying(int channel, uint64_t ticket) {
  return ticket != 0 && ValidChannel(channel) && S().channels[channel].ticket == ticket &&
         S().device->IsPlaying(channel);
}

}  // namespace engine::audio
