/*
 * Simulates playback without sound, advancing only when Update is called. Play puts a clip on a
 * channel with its duration as a countdown, Update runs the countdowns, and Play, Stop and
 * SetVolume log events stamped with the simulated time. Event names are views into the interned
 * name set, which Close leaves alone along with the log and clock, so events remain readable after
 * closing.
 */
#include "engine/audio/SilentDevice.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

namespace {
float CleanVolume(float v) {
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
}  // namespace

bool SilentDevice::Open(int channels) {
  channels_.assign(static_cast<std::size_t>(std::clamp(channels, 1, 64)), Channel{});
  // The whole log up front: a headless run records every call and must not allocate as it plays.
  events_.reserve(kMaxEvents);
  open_ = true;
  paused_ = false;
  return true;
}

void SilentDevice::Close() {
  channels_.clear();
  open_ = false;
}

std::string_view SilentDevice::Intern(const std::string& name) {
  if (name.empty()) return {};
  auto it = names_.find(name);
  // Looks up first, so a known name is not copied again.
  if (it == names_.end()) it = names_.insert(name).first;
  return *it;
}

void SilentDevice::Record(AudioEvent event) {
  // Dropping half the log at once makes the costly shift rare instead of repeating it for every
  // event once full.
  if (events_.size() >= kMaxEvents) events_.erase(events_.begin(), events_.begin() + kMaxEvents / 2);
  // Replaces the 0.0 placeholder that callers pass.
  event.time = now_;
  events_.push_back(std::move(event));
}

bool SilentDevice::Play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) {
  if (!Valid(channel) || !clip) return false;
  Channel& c = channels_[channel];
  c.clip = clip;
  c.remaining = clip->DurationSeconds();
  c.volume = CleanVolume(volume);
  c.loop = loop;
  c.playing = true;
  Record({AudioEvent::Kind::Play, Intern(clip->name), channel, loop, c.volume, 0.0});
  return true;
}

void SilentDevice::Stop(int channel) {
  if (!Valid(channel)) return;
  Channel& c = channels_[channel];
  // Logged before the clip is released because the event needs its name. Stopping an idle channel
  // is logged too, with an empty name.
  Record({AudioEvent::Kind::Stop, c.playing && c.clip ? Intern(c.clip->name) : std::string_view(), channel,
          c.loop, c.volume, 0.0});
  c.playing = false;
  c.clip.reset();
}

void SilentDevice::SetVolume(int channel, float volume) {
  if (!Valid(channel)) return;
  Channel& c = channels_[channel];
  c.volume = CleanVolume(volume);
  Record({AudioEvent::Kind::Volume, c.playing && c.clip ? Intern(c.clip->name) : std::string_view(), channel,
          c.loop, c.volume, 0.0});
}

bool SilentDevice::IsPlaying(int channel) const {
  return Valid(channel) && channels_[channel].playing;
}

void SilentDevice::Update(float deltaSeconds) {
  if (!open_ || !std::isfinite(deltaSeconds) || deltaSeconds <= 0.0f) return;
  now_ += deltaSeconds;
  // The clock has already moved, so events during a pause get later times while the countdowns
  // stand still.
  if (paused_) return;
  for (Channel& c : channels_) {
    // Looping channels have no countdown and end only through Stop, a new Play, or reopening or
    // closing.
    if (!c.playing || c.loop) continue;
    c.remaining -= deltaSeconds;
    // A 0.5 s clip updated in 0.2 s steps ends on the third call.
    if (c.remaining <= 0.0) {
      c.playing = false;
      c.clip.reset();
    }
  }
}

std::size_t SilentDevice::PlayCount(std::string_view clip) const {
  // Counts only events still in the log, so cleared or dropped plays are missing.
  return static_cast<std::size_t>(std::count_if(events_.begin(), events_.end(), [&](const AudioEvent& e) {
    return e.kind == AudioEvent::Kind::Play && e.clip == clip;
  }));
}

std::string SilentDevice::ClipOn(int channel) const {
  if (!IsPlaying(channel) || !channels_[channel].clip) return {};
  return channels_[channel].clip->name;
}

float SilentDevice::VolumeOf(int channel) const {
  return Valid(channel) ? channels_[channel].volume : 0.0f;
}

}  // namespace engine::audio
