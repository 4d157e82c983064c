/*
 * Plays one clip through an AudioSystem channel. Play records the channel and the ticket that
 * PlayOnChannel returns, and IsPlaying holds only while that ticket is still the one sounding
 * there. Stop and SetVolume touch the channel only when IsPlaying agrees, which protects a later
 * sound on the same channel.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/AudioSystem.h"

namespace engine::audio {

AudioSource::AudioSource(int fixedChannel) : fixedChannel_(fixedChannel) {}

AudioSource::~AudioSource() {
  Stop();
}

AudioSource::AudioSource(AudioSource&& other) noexcept
    : clip_(std::move(other.clip_)),
      volume_(other.volume_),
      loop_(other.loop_),
      fixedChannel_(other.fixedChannel_),
      channel_(other.channel_),
      ticket_(other.ticket_) {
  // Without this, destroying the moved-from source would stop the sound now owned by this one.
  other.channel_ = -1;
  other.ticket_ = 0;
}

AudioSource& AudioSource::operator=(AudioSource&& other) noexcept {
  if (this == &other) return *this;
  // Must come before the channel and ticket are overwritten, or the old sound could no longer be
  // stopped through this source.
  Stop();
  clip_ = std::move(other.clip_);
  volume_ = other.volume_;
  loop_ = other.loop_;
  fixedChannel_ = other.fixedChannel_;
  channel_ = other.channel_;
  ticket_ = other.ticket_;
  other.channel_ = -1;
  other.ticket_ = 0;
  return *this;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  if (clip == clip_) return;
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  if (IsPlaying()) AudioSystem::SetChannelVolume(channel_, volume_);
}

bool AudioSource::Play() {
  if (!clip_ || !AudioSystem::IsInitialized()) return false;
  int channel = fixedChannel_;
  if (channel < 0) {
    // Restarting reuses the source's own channel rather than taking a second one.
    channel = IsPlaying() ? channel_ : AudioSystem::FreeEffectChannel();
    if (channel < 0) return false;
  }
  uint64_t ticket = AudioSystem::PlayOnChannel(channel, clip_, loop_, volume_);
  if (ticket == 0) return false;
  channel_ = channel;
  ticket_ = ticket;
  return true;
}

void AudioSource::Stop() {
  if (IsPlaying()) AudioSystem::StopChannel(channel_);
  ticket_ = 0;
}

bool AudioSource::IsPlaying() const {
  return ticket_ != 0 && channel_ >= 0 && AudioSystem::IsTicketPlaying(channel_, ticket_);
}

}  // namespace engine::audio
