/*
 * Drives the static AudioSystem against a silent device, so playback can be checked without sound
 * hardware. Time moves only through AudioSystem::Update, which lets a test place itself just
 * before or after the end of a clip. Checks go two ways: through the system's own queries, and
 * through the device's record of clips, volumes and timed events. Channel 0 carries music and
 * effects are numbered from 1, with -1 meaning that nothing was started. The AudioSource tests add
 * ownership on top: a source may touch a channel only while its own sound is on it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/SilentDevice.h"
#include "engine/runtime/Log.h"

using namespace engine::audio;
using Kind = AudioEvent::Kind;

namespace {

std::shared_ptr<const AudioClip> Clip(const std::string& name, double seconds, int channels = 1) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->channels = channels;
  c->samples.assign(static_cast<std::size_t>(std::lround(seconds * AudioClip::kSampleRate)) * channels, 100);
  return c;
}

// AudioSystem, ClipLibrary and the log sink are static and outlive a test, so TearDown puts back
// what a test may have changed, the music volume included.
class AudioSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::runtime::Log::SetSink([](std::string_view, std::string_view) {});
    ASSERT_TRUE(AudioSystem::Init(true, 3));
    // Belongs to the device made by this Init. After another Init the pointer has to be fetched
    // again, as the last test does.
    silent = AudioSystem::Silent();
    ASSERT_NE(silent, nullptr);
  }
  void TearDown() override {
    AudioSystem::Shutdown();
    AudioSystem::SetMusicVolume(1.0f);
    ClipLibrary::Clear();
    engine::runtime::Log::SetSink(nullptr);
  }
  SilentDevice* silent = nullptr;
};

}  // namespace

TEST_F(AudioSystemTest, EffectsTakeTheFirstFreeChannelAndDropWhenAllAreBusy) {
  auto shortClip = Clip("short", 0.10);
  auto longClip = Clip("long", 1.0);
  EXPECT_EQ(AudioSystem::EffectChannelCount(), 3);
  EXPECT_EQ(AudioSystem::PlayEffect(shortClip), 1);
  EXPECT_EQ(AudioSystem::PlayEffect(longClip), 2);
  // The same clip object may sound on two channels at once; each play takes a channel of its own.
  EXPECT_EQ(AudioSystem::PlayEffect(longClip), 3);
  // Full: the new sound is dropped and nothing playing is interrupted.
  EXPECT_EQ(AudioSystem::PlayEffect(Clip("extra", 0.1)), -1);
  EXPECT_EQ(silent->PlayCount("extra"), 0u);
  EXPECT_EQ(silent->ClipOn(1), "short");

  // Channels free themselves once their clip's time has passed.
  AudioSystem::Update(0.05f);
  EXPECT_TRUE(AudioSystem::IsPlaying(1));
  // 0.05 + 0.06 = 0.11 s, just past the 0.10 s clip, while the one-second clip on channel 2 plays
  // on.
  AudioSystem::Update(0.06f);
  EXPECT_FALSE(AudioSystem::IsPlaying(1));
  EXPECT_EQ(AudioSystem::ClipOn(1), nullptr);
  EXPECT_TRUE(AudioSystem::IsPlaying(2));
  EXPECT_EQ(AudioSystem::PlayEffect(shortClip), 1);  // lowest free channel again

  // Channel 1 was just taken again, so the three are busy and the stopped one is the only one
  // free.
  AudioSystem::StopChannel(2);
  EXPECT_EQ(AudioSystem::FreeEffectChannel(), 2);
  AudioSystem::StopAllEffects();
  EXPECT_EQ(AudioSystem::FreeEffectChannel(), 1);
}

TEST_F(AudioSystemTest, MusicLoopsOnItsOwnChannelAndNeverBlocksEffects) {
  auto loop = Clip("loop", 0.5, 2);
  // Set before any music plays, so PlayMusic must start the channel at the stored volume; further
  // down the same call must also reach music already playing.
  AudioSystem::SetMusicVolume(0.0f);  // the "Music" switch off: plays, silently
  AudioSystem::PlayMusic(loop);
  EXPECT_TRUE(AudioSystem::IsMusicPlaying());
  EXPECT_EQ(AudioSystem::CurrentMusic(), loop);
  EXPECT_EQ(silent->ClipOn(AudioSystem::kMusicChannel), "loop");
  EXPECT_FLOAT_EQ(silent->VolumeOf(AudioSystem::kMusicChannel), 0.0f);
  for (int i = 0; i < 120; ++i) AudioSystem::Update(1.0f / 60);
  EXPECT_TRUE(AudioSystem::IsMusicPlaying());  // 2 s of a 0.5 s loop
  AudioSystem::SetMusicVolume(1.0f);           // the settings raise it while playing
  EXPECT_FLOAT_EQ(silent->VolumeOf(AudioSystem::kMusicChannel), 1.0f);

  // Music is playing during this loop, yet the three effects still get channels 1 to 3.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(AudioSystem::PlayEffect(Clip("fx", 1.0)), i + 1);

  // A one-shot music clip (win jingle) ends by itself.
  AudioSystem::PlayMusic(Clip("jingle", 0.2), false);
  // The jingle took over channel 0 from the loop without a StopMusic in between.
  EXPECT_EQ(silent->ClipOn(0), "jingle");
  AudioSystem::Update(0.25f);
  EXPECT_FALSE(AudioSystem::IsMusicPlaying());
  AudioSystem::PlayMusic(loop);
  AudioSystem::StopMusic();
  EXPECT_FALSE(AudioSystem::IsMusicPlaying());
  AudioSystem::PlayMusic(nullptr);  // tolerated
  EXPECT_FALSE(AudioSystem::IsMusicPlaying());
}

TEST_F(AudioSystemTest, SilentDeviceRecordsEveryCallWithTime) {
  auto coin = Clip("coin", 0.3);
  AudioSystem::Update(0.5f);
  // A volume of zero is still a real play: it takes a channel and is recorded.
  int ch = AudioSystem::PlayEffect(coin, 0.0f);  // the "Sound" switch off
  ASSERT_EQ(ch, 1);
  AudioSystem::Update(0.1f);
  AudioSystem::SetChannelVolume(ch, 0.25f);
  AudioSystem::StopChannel(ch);
  AudioSystem::PlayMusic(Clip("bgm", 2.0, 2), true);

  const auto& ev = silent->Events();
  ASSERT_EQ(ev.size(), 4u);
  EXPECT_EQ(ev[0].kind, Kind::Play);
  EXPECT_EQ(ev[0].clip, "coin");
  EXPECT_EQ(ev[0].channel, 1);
  EXPECT_FALSE(ev[0].loop);
  EXPECT_FLOAT_EQ(ev[0].volume, 0.0f);
  // Event times are the sum of the updates so far: 0.5 s here, and 0.5 + 0.1 = 0.6 s for the
  // volume change.
  EXPECT_NEAR(ev[0].time, 0.5, 1e-6);
  EXPECT_EQ(ev[1].kind, Kind::Volume);
  EXPECT_EQ(ev[1].clip, "coin");
  EXPECT_FLOAT_EQ(ev[1].volume, 0.25f);
  EXPECT_NEAR(ev[1].time, 0.6, 1e-6);
  EXPECT_EQ(ev[2].kind, Kind::Stop);
  // Stop events name the clip that was on the channel, although stopping also releases it.
  EXPECT_EQ(ev[2].clip, "coin");
  EXPECT_EQ(ev[3].kind, Kind::Play);
  EXPECT_EQ(ev[3].clip, "bgm");
  EXPECT_EQ(ev[3].channel, AudioSystem::kMusicChannel);
  EXPECT_TRUE(ev[3].loop);
  EXPECT_EQ(silent->PlayCount("coin"), 1u);
}

TEST_F(AudioSystemTest, RecordedNamesOutliveTheirClips) {
  // Longer than any short-string buffer, so a dangling view would show.
  const std::string name = "a clip name long enough to live on the heap";
  {
    // Two separate clips share one name, and this block drops the test's own references to both.
    // What is left of them is held by the playing channels until the update below.
    auto clip = Clip(name, 0.1);
    AudioSystem::PlayEffect(clip);
    AudioSystem::PlayEffect(Clip(name, 0.1));
  }
  AudioSystem::Update(1.0f);  // both channels finish and drop their clips
  const auto& ev = silent->Events();
  // Two plays and nothing else: a clip that runs out by itself leaves no Stop event, unlike
  // StopChannel.
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].clip, name);
  EXPECT_EQ(ev[1].clip, name);
  EXPECT_EQ(silent->PlayCount(name), 2u);
}

TEST_F(AudioSystemTest, PausedDeviceHoldsChannelsBusy) {
  AudioSystem::PlayEffect(Clip("a", 0.1));
  AudioSystem::SetPaused(true);
  // Ten times the clip's length passes while paused and must not count towards its end.
  AudioSystem::Update(1.0f);
  EXPECT_TRUE(AudioSystem::IsPlaying(1));
  AudioSystem::SetPaused(false);
  AudioSystem::Update(0.2f);
  EXPECT_FALSE(AudioSystem::IsPlaying(1));
}

TEST_F(AudioSystemTest, BadCallsAreHarmless) {
  // The spelled-out type picks the overload that takes a clip, since PlayEffect also accepts a
  // name.
  EXPECT_EQ(AudioSystem::PlayEffect(std::shared_ptr<const AudioClip>()), -1);
  EXPECT_EQ(AudioSystem::PlayEffect(Clip("empty", 0.0)), -1);
  EXPECT_EQ(AudioSystem::PlayEffect("no such clip"), -1);
  AudioSystem::StopChannel(-1);
  AudioSystem::StopChannel(99);
  AudioSystem::SetChannelVolume(99, 1.0f);
  EXPECT_FALSE(AudioSystem::IsPlaying(99));
  AudioSystem::Update(std::nanf(""));
  AudioSystem::Update(-1.0f);
  // Covers everything above at once: refused plays, channel numbers out of range and unusable time
  // steps must leave no trace in the record.
  EXPECT_TRUE(silent->Events().empty());
  // NaN becomes silence instead of reaching the device, and 7 is limited to 1.
  int ch = AudioSystem::PlayEffect(Clip("v", 1.0), std::nanf(""));
  EXPECT_FLOAT_EQ(AudioSystem::ChannelVolume(ch), 0.0f);
  AudioSystem::SetChannelVolume(ch, 7.0f);
  EXPECT_FLOAT_EQ(AudioSystem::ChannelVolume(ch), 1.0f);

  // From here on only AudioSystem is asked, because the silent pointer belongs to the device just
  // shut down. TearDown calls Shutdown again, so a second call must do no harm.
  AudioSystem::Shutdown();
  EXPECT_EQ(AudioSystem::PlayEffect(Clip("late", 1.0)), -1);
  EXPECT_EQ(AudioSystem::FreeEffectChannel(), -1);
  AudioSystem::PlayMusic(Clip("late", 1.0));
  EXPECT_FALSE(AudioSystem::IsMusicPlaying());
}

TEST_F(AudioSystemTest, PlaysLibraryClipsByName) {
  ClipLibrary::Register("tap", [] { return *Clip("ignored", 0.05); });
  EXPECT_EQ(AudioSystem::PlayEffect("tap", 0.5f), 1);
  // The clip goes by its registered name, not by the "ignored" its generator gave it.
  EXPECT_EQ(silent->ClipOn(1), "tap");
}

TEST_F(AudioSystemTest, SourcesControlOnlyTheirOwnSound) {
  AudioSource a, b;
  a.SetClip(Clip("a", 0.2));
  b.SetClip(Clip("b", 5.0));
  EXPECT_FALSE(a.IsPlaying());
  ASSERT_TRUE(a.Play());
  ASSERT_TRUE(b.Play());
  EXPECT_EQ(a.Channel(), 1);
  EXPECT_EQ(b.Channel(), 2);
  a.SetVolume(0.3f);
  EXPECT_FLOAT_EQ(silent->VolumeOf(1), 0.3f);

  // Restarting reuses the source's channel.
  ASSERT_TRUE(a.Play());
  EXPECT_EQ(a.Channel(), 1);
  EXPECT_FLOAT_EQ(silent->VolumeOf(1), 0.3f);

  AudioSystem::Update(0.25f);
  EXPECT_FALSE(a.IsPlaying());
  // Another sound takes channel 1: `a` no longer owns it and must not stop it.
  EXPECT_EQ(AudioSystem::PlayEffect(Clip("other", 5.0)), 1);
  // Channel 1 is busy, but with a different sound, so a source cannot judge by its remembered
  // channel number alone.
  EXPECT_FALSE(a.IsPlaying());
  a.Stop();
  a.SetVolume(0.9f);
  EXPECT_EQ(silent->ClipOn(1), "other");
  // Full volume shows that neither the 0.3 set earlier nor the 0.9 just set by `a` reached the new
  // sound.
  EXPECT_FLOAT_EQ(silent->VolumeOf(1), 1.0f);

  // A looping source keeps its channel until stopped; a destroyed source stops its sound.
  {
    AudioSource looper;
    looper.SetClip(Clip("hum", 0.1));
    looper.SetLoop(true);
    ASSERT_TRUE(looper.Play());
    // Channels 1 and 2 are held by "other" and `b`, which leaves 3 and makes the device full for
    // `late`.
    EXPECT_EQ(looper.Channel(), 3);
    AudioSystem::Update(1.0f);
    EXPECT_TRUE(looper.IsPlaying());
    EXPECT_FALSE(AudioSource().Play());  // no clip
    AudioSource late;
    late.SetClip(Clip("late", 0.1));
    EXPECT_FALSE(late.Play());  // every channel busy: dropped
  }
  // Locals are destroyed in reverse order: `late` goes first and owns no channel, then `looper`
  // goes and frees channel 3.
  EXPECT_FALSE(AudioSystem::IsPlaying(3));

  // Changing the clip stops the old one.
  b.SetClip(Clip("b2", 1.0));
  EXPECT_FALSE(AudioSystem::IsPlaying(2));
}

TEST_F(AudioSystemTest, MovedSourceKeepsOwnership) {
  AudioSource a;
  a.SetClip(Clip("a", 1.0));
  ASSERT_TRUE(a.Play());
  AudioSource moved(std::move(a));
  EXPECT_TRUE(moved.IsPlaying());
  // Uses `a` after the move on purpose: had it kept its claim on channel 1, this Stop would cut
  // off the sound that `moved` now owns.
  a.Stop();  // the moved-from source owns nothing
  EXPECT_TRUE(moved.IsPlaying());
  AudioSource target;
  target = std::move(moved);
  EXPECT_TRUE(target.IsPlaying());
  target.Stop();
  EXPECT_FALSE(AudioSystem::IsPlaying(1));
}

TEST_F(AudioSystemTest, FixedChannelSourceAndReInit) {
  AudioSource pinned(2);
  pinned.SetClip(Clip("pinned", 1.0));
  ASSERT_TRUE(pinned.Play());
  EXPECT_EQ(silent->ClipOn(2), "pinned");
  EXPECT_EQ(AudioSystem::PlayEffect(Clip("x", 1.0)), 1);
  // Automatic choice skips the pinned channel 2 and goes from 1 to 3.
  EXPECT_EQ(AudioSystem::PlayEffect(Clip("y", 1.0)), 3);

  // A new device starts with every channel free; stale sources own nothing on it.
  ASSERT_TRUE(AudioSystem::Init(true, 2));
  EXPECT_EQ(AudioSystem::EffectChannelCount(), 2);
  // Channel 2 exists on the new device too, so the source must notice that the device changed and
  // not merely compare numbers.
  EXPECT_FALSE(pinned.IsPlaying());
  EXPECT_EQ(AudioSystem::PlayEffect(Clip("z", 1.0)), 1);
  // Asks for the device afresh, since the fixture's pointer is from the earlier Init. Its record
  // holds only the play of "z".
  EXPECT_EQ(AudioSystem::Silent()->Events().size(), 1u);
}
