#pragma once
// A device that plays nothing but keeps time like a real one: a channel stays busy for its
// clip's duration as counted by Update(), and loops until stopped. Every play, stop and volume
// call is recorded, so tests and headless runs can check what would have been heard.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioEvent.h"

namespace engine::audio {

class SilentDevice : public AudioDevice {
 public:
  // Oldest events are dropped beyond this many, so a long headless run cannot grow without bound.
  static constexpr std::size_t kMaxEvents = 100000;

  const char* Name() const override { return "silent"; }
  bool Open(int channels) override;
  void Close() override;
  bool IsOpen() const override { return open_; }
  int ChannelCount() const override { return static_cast<int>(channels_.size()); }
  bool Play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) override;
  void Stop(int channel) override;
  void SetVolume(int channel, float volume) override;
  bool IsPlaying(int channel) const override;
  void SetPaused(bool paused) override { paused_ = paused; }
  void Update(float deltaSeconds) override;

  const std::vector<AudioEvent>& Events() const { return events_; }
  void ClearEvents() { events_.clear(); }
  // Plays recorded for a clip name.
  std::size_t PlayCount(std::string_view clip) const;
  // Name of the clip sounding on `channel`, empty when idle.
  std::string ClipOn(int channel) const;
  float VolumeOf(int channel) const;
  double Now() const { return now_; }
  bool paused() const { return paused_; }

 private:
  struct Channel {
    std::shared_ptr<const AudioClip> clip;
    double remaining = 0.0;
    float volume = 1.0f;
    bool loop = false;
    bool playing = false;
  };
  bool Valid(int channel) const {
    return open_ && channel >= 0 && channel < static_cast<int>(channels_.size());
  }
  void Record(AudioEvent event);
  // The stored copy of a clip name; names are copied once, so recording a play allocates
  // nothing after a clip has been heard once.
  std::string_view Intern(const std::string& name);

  std::vector<Channel> channels_;
  std::vector<AudioEvent> events_;
  std::unordered_set<std::string> names_;  // nodes never move, so events may view them
  double now_ = 0.0;
  bool open_ = false;
  bool paused_ = false;
};

}  // namespace engine::audio
