/*
 * Plays generated clips through the SDL mixer, first on the device directly and then through
 * AudioSystem. Where no audio driver opens, the tests skip instead of failing. The clips are
 * silent and last five seconds, long enough not to run out between the calls being checked.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlMixerDevice.h"
#include "engine/runtime/Log.h"

using namespace engine::audio;

namespace {

std::shared_ptr<const AudioClip> Tone(int channels, double seconds) {
  auto c = std::make_shared<AudioClip>();
  c->name = "tone";
  c->channels = channels;
  c->samples.assign(static_cast<std::size_t>(seconds * AudioClip::kSampleRate) * channels, 0);
  return c;
}

// The dummy driver runs the real mixer with no sound card, as on a build machine.
class SdlMixerDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to be set before a device is opened, as SDL picks its driver then; the 1 overrides a
    // value already in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::runtime::Log::SetSink([](std::string_view, std::string_view) {});
  }
  void TearDown() override { engine::runtime::Log::SetSink(nullptr); }
};

}  // namespace

TEST_F(SdlMixerDeviceTest, PlaysStopsAndLoopsChunksMadeFromClips) {
  SdlMixerDevice device;
  if (!device.Open(4)) GTEST_SKIP() << "no SDL audio driver available";
  EXPECT_EQ(device.ChannelCount(), 4);
  auto mono = Tone(1, 5.0);
  auto stereo = Tone(2, 5.0);
  EXPECT_TRUE(device.Play(1, mono, false, 0.5f));
  EXPECT_TRUE(device.Play(0, stereo, true, 1.0f));
  EXPECT_TRUE(device.IsPlaying(1));
  EXPECT_TRUE(device.IsPlaying(0));
  EXPECT_FALSE(device.IsPlaying(2));
  device.Stop(1);
  EXPECT_FALSE(device.IsPlaying(1));
  // Four channels are numbered 0 to 3, so 7 is refused.
  EXPECT_FALSE(device.Play(7, mono, false, 1.0f));
  EXPECT_FALSE(device.Play(1, nullptr, false, 1.0f));
  device.Update(0.016f);
  // Closes while channel 0 is still looping, so closing must end the sound, and IsPlaying must
  // still answer afterwards.
  device.Close();
  EXPECT_FALSE(device.IsOpen());
  EXPECT_FALSE(device.IsPlaying(0));
}

TEST_F(SdlMixerDeviceTest, AudioSystemRunsOnTheRealMixer) {
  if (!AudioSystem::Init(false, 2)) {
    // GTEST_SKIP returns from the test at once and this fixture's TearDown does not touch
    // AudioSystem, so the failed Init is cleaned up first.
    AudioSystem::Shutdown();
    GTEST_SKIP() << "no SDL audio driver available";
  }
  EXPECT_EQ(AudioSystem::Silent(), nullptr);
  EXPECT_STREQ(AudioSystem::Device()->Name(), "sdl_mixer");
  auto clip = Tone(1, 5.0);
  EXPECT_EQ(AudioSystem::PlayEffect(clip), 1);
  EXPECT_EQ(AudioSystem::PlayEffect(clip), 2);
  EXPECT_EQ(AudioSystem::PlayEffect(clip), -1);
  AudioSystem::PlayMusic(Tone(2, 5.0));
  EXPECT_TRUE(AudioSystem::IsMusicPlaying());
  AudioSystem::Shutdown();
  EXPECT_FALSE(AudioSystem::IsMusicPlaying());
}
