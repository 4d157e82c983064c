#include "game/core/SoundManager.h"

#include <gtest/gtest.h>

#include <functional>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/SilentDevice.h"
#include "engine/io/Preferences.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/ui/Button.h"
#include "game/core/FightMode.h"
#include "game/core/ObjectPooling.h"
#include "support/GameFixture.h"

namespace game::testing {
namespace {

using engine::audio::AudioClip;
using engine::audio::AudioEvent;
using engine::audio::AudioSystem;
using engine::audio::ClipLibrary;
using engine::audio::SilentDevice;
using engine::io::Preferences;
using engine::runtime::GameObject;

// A clip of plain samples lasting `seconds`.
AudioClip Plain(double seconds, int channels = 1) {
  AudioClip c;
  c.channels = channels;
  c.samples.assign(static_cast<std::size_t>(std::lround(seconds * AudioClip::kSampleRate)) * channels, 1000);
  return c;
}

// Holds a clip's generator until the test lets it finish.
class Latch {
 public:
  void Open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    cv_.notify_all();
  }
  void Wait() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool open_ = false;
};

class SoundManagerTest : public GameFixture {
 protected:
  static constexpr int kMixerChannels = 16;
  SilentDevice* silent = nullptr;
  SoundManager* sound = nullptr;
  std::map<std::string, std::shared_ptr<Latch>> releases;  // lets a slow clip's generator finish
  std::map<std::string, std::shared_ptr<Latch>> started;   // opened when that generator begins

  void SetUp() override {
    GameFixture::SetUp();
    InitAudio(kMixerChannels);
    ClipLibrary::Clear();
    // Stand-ins with known lengths for every clip the manager names; the real ones are tested
    // in GameSoundsTest.
    for (const char* effect :
         {GameSounds::kTap, GameSounds::kBackClick, GameSounds::kHitObjectDestroy,
          GameSounds::kHitObjectNotDestroy, GameSounds::kMainHit1, GameSounds::kMainHit2, GameSounds::kScream,
          GameSounds::kGold1, GameSounds::kGold2, GameSounds::kGold3, GameSounds::kGem1, GameSounds::kGem2})
      ClipLibrary::Register(effect, [] { return Plain(0.5); });
    for (const char* music : {GameSounds::kBgmHome, GameSounds::kBgmIngame, GameSounds::kBgBoss})
      ClipLibrary::Register(music, [] { return Plain(4.0, 2); });
    ClipLibrary::Register("Long", [] { return Plain(10.0); });
    sound = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
  }

  void TearDown() override {
    for (auto& [name, latch] : releases) latch->Open();  // never leave the worker blocked
    GameFixture::TearDown();
    AudioSystem::Shutdown();
    AudioSystem::SetMusicVolume(1.0f);
    ClipLibrary::Clear();
    ObjectPooling::THIS = nullptr;
  }

  void InitAudio(int effectChannels) {
    ASSERT_TRUE(AudioSystem::Init(true, effectChannels));
    silent = AudioSystem::Silent();
    ASSERT_NE(silent, nullptr);
  }

  // A music clip whose generator waits for the test.
  void RegisterSlow(const std::string& name) {
    auto release = std::make_shared<Latch>();
    auto begun = std::make_shared<Latch>();
    releases[name] = release;
    started[name] = begun;
    ClipLibrary::Register(name, [release, begun] {
      begun->Open();
      release->Wait();
      return Plain(4.0, 2);
    });
  }

  // Steps frames (and lets real time pass for the worker) until `done` or a few seconds passed.
  template <class Pred>
  bool StepUntil(Pred done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  static std::string MusicClip() {
    auto clip = AudioSystem::CurrentMusic();
    return clip && AudioSystem::IsMusicPlaying() ? clip->name : std::string();
  }

  // The volume of the last play of `clip` recorded by the device (-1 when never played).
  float LastPlayVolume(const std::string& clip) const {
    float volume = -1.0f;
    for (const AudioEvent& e : silent->Events())
      if (e.kind == AudioEvent::Kind::Play && e.clip == clip) volume = e.volume;
    return volume;
  }

  std::size_t Stops() const {
    std::size_t n = 0;
    for (const AudioEvent& e : silent->Events()) n += e.kind == AudioEvent::Kind::Stop && !e.clip.empty();
    return n;
  }
};

TEST_F(SoundManagerTest, EffectVolumeFollowsTheSoundSwitchAtTheMomentItStarts) {
  struct Case {
    const char* label;
    int stored;  // -1: never stored
    float volume;
  };
  for (const Case& c : {Case{"fresh install", -1, 1.0f}, Case{"on", 1, 1.0f}, Case{"off", 0, 0.0f}}) {
    SCOPED_TRACE(c.label);
    if (c.stored < 0) {
      Preferences::DeleteKey("Sound");
    } else {
      Preferences::SetInt("Sound", c.stored);
    }
    silent->ClearEvents();
    sound->PlayTab();
    EXPECT_EQ(silent->PlayCount(GameSounds::kTap), 1u);
    EXPECT_FLOAT_EQ(LastPlayVolume(GameSounds::kTap), c.volume);
    AudioSystem::StopAllEffects();
  }
  // The music switch does not touch effects.
  Preferences::SetInt("Sound", 1);
  Preferences::SetInt("Music", 0);
  sound->HitPlayer();
  EXPECT_FLOAT_EQ(LastPlayVolume(GameSounds::kMainHit1), 1.0f);
}

TEST_F(SoundManagerTest, EachOperationPlaysItsClip) {
  struct Case {
    std::function<void(SoundManager&)> play;
    const char* clip;
  };
  const Case cases[] = {{[](SoundManager& m) { m.BulletHitSound(); }, GameSounds::kMainHit2},
                        {[](SoundManager& m) { m.HitPlayer(); }, GameSounds::kMainHit1},
                        {[](SoundManager& m) { m.BossHitPlayer(); }, GameSounds::kScream},
                        {[](SoundManager& m) { m.PlayTab(); }, GameSounds::kTap},
                        {[](SoundManager& m) { m.PlayButtonBack(); }, GameSounds::kBackClick}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    silent->ClearEvents();
    c.play(*sound);
    ASSERT_EQ(silent->Events().size(), 1u);
    EXPECT_EQ(silent->Events()[0].clip, c.clip);
    EXPECT_FALSE(silent->Events()[0].loop);
  }
}

TEST_F(SoundManagerTest, BulletHitsAreSilentOnlyInDefenseLevels) {
  ObjectPooling pooling;  // the global manager stands in with just its fight mode
  ObjectPooling::THIS = &pooling;
  struct Case {
    FightMode mode;
    std::size_t hits;
  };
  for (const Case& c :
       {Case{FightMode::Normal, 1}, Case{FightMode::Defense, 0}, Case{FightMode::Protect, 1}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    pooling.fightMode = static_cast<int>(c.mode);
    silent->ClearEvents();
    sound->BulletHitSound();
    EXPECT_EQ(silent->PlayCount(GameSounds::kMainHit2), c.hits);
    // Only bullet hits are muted: the hero being hit is still heard.
    sound->HitPlayer();
    EXPECT_EQ(silent->PlayCount(GameSounds::kMainHit1), 1u);
    AudioSystem::StopAllEffects();
  }
  ObjectPooling::THIS = nullptr;
}

TEST_F(SoundManagerTest, WhenEveryChannelIsBusyANewEffectIsDroppedAndNothingIsCutOff) {
  // The manager's own channels run out first: the mixer still has free ones.
  for (int i = 0; i < SoundManager::kEffectChannels; ++i) sound->PlaySoundFX("Long");
  EXPECT_EQ(silent->PlayCount("Long"), static_cast<std::size_t>(SoundManager::kEffectChannels));
  sound->PlayTab();
  EXPECT_EQ(silent->PlayCount(GameSounds::kTap), 0u);
  EXPECT_NE(AudioSystem::FreeEffectChannel(), -1);
  EXPECT_EQ(Stops(), 0u);

  // Once a sound has finished, its channel takes the next effect.
  sound->PlaySoundFX(GameSounds::kMainHit1);  // dropped too
  AudioSystem::StopChannel(sound->listFxSound[3].Channel());
  sound->PlayTab();
  EXPECT_EQ(silent->PlayCount(GameSounds::kTap), 1u);
  EXPECT_EQ(silent->PlayCount(GameSounds::kMainHit1), 0u);
}

TEST_F(SoundManagerTest, AFullMixerDropsTheEffectWithoutInterruptingOthers) {
  // Other sources (a gun's own source, say) hold the mixer's channels.
  InitAudio(3);
  std::vector<engine::audio::AudioSource> others(3);
  for (auto& source : others) {
    source.SetClip(ClipLibrary::Get("Long"));
    ASSERT_TRUE(source.Play());
  }
  silent->ClearEvents();
  sound->PlayGold();
  sound->HitPlayer();
  EXPECT_TRUE(silent->Events().empty());
  for (auto& source : others) EXPECT_TRUE(source.IsPlaying());

  AudioSystem::Update(10.5f);  // their clips end
  sound->HitPlayer();
  EXPECT_EQ(silent->PlayCount(GameSounds::kMainHit1), 1u);
}

TEST_F(SoundManagerTest, GoldAndGemPickAVariantUniformly) {
  engine::runtime::Random::InitState(12345);
  struct Case {
    void (SoundManager::*play)();
    std::vector<std::string> variants;
  };
  for (const Case& c :
       {Case{&SoundManager::PlayGold, sound->audioGold}, Case{&SoundManager::PlayGem, sound->audioGem}}) {
    silent->ClearEvents();
    const int draws = 600;
    for (int i = 0; i < draws; ++i) {
      (sound->*c.play)();
      AudioSystem::StopAllEffects();
    }
    const double expected = static_cast<double>(draws) / static_cast<double>(c.variants.size());
    std::size_t total = 0;
    for (const std::string& v : c.variants) {
      std::size_t n = silent->PlayCount(v);
      total += n;
      // Far outside chance for a fair draw (more than 5 standard deviations).
      EXPECT_NEAR(static_cast<double>(n), expected, 5.0 * std::sqrt(expected)) << v;
    }
    EXPECT_EQ(total, static_cast<std::size_t>(draws));
  }
}

TEST_F(SoundManagerTest, ButtonsClickWithTheTapSoundWhileTheManagerLives) {
  auto* button = GameObject::Create("PlayButton")->AddComponent<engine::ui::Button>();
  int clicks = 0;
  button->onClick += [&] { ++clicks; };
  button->Press();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(silent->PlayCount(GameSounds::kTap), 1u);

  GameObject::Destroy(&sound->gameObject());
  Step();
  AudioSystem::StopAllEffects();
  button->Press();  // no manager, no sound, and nothing dangling
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(silent->PlayCount(GameSounds::kTap), 1u);
  EXPECT_FALSE(static_cast<bool>(engine::ui::Button::clickSound));
}

TEST_F(SoundManagerTest, AnUnknownEffectIsIgnoredAndLeavesTheChannelFree) {
  sound->PlaySoundFX("NoSuchClip");
  EXPECT_TRUE(silent->Events().empty());
  for (auto& source : sound->listFxSound) EXPECT_FALSE(source.IsPlaying());
  sound->PlayTab();
  EXPECT_EQ(silent->PlayCount(GameSounds::kTap), 1u);
}

TEST_F(SoundManagerTest, ReadyMusicSwitchesAtOnceWithTheLoopFlagGiven) {
  ClipLibrary::Get(GameSounds::kBgmHome);
  sound->PlaySoundBG(sound->BgmHome, true);
  EXPECT_EQ(MusicClip(), GameSounds::kBgmHome);
  EXPECT_TRUE(sound->bgSound().loop());
  EXPECT_FALSE(sound->IsMusicPending());

  ClipLibrary::Get(GameSounds::kBgmIngame);
  sound->PlaySoundBG(sound->BgmIngame, false);
  EXPECT_EQ(MusicClip(), GameSounds::kBgmIngame);
  EXPECT_FALSE(sound->bgSound().loop());
  EXPECT_EQ(silent->PlayCount(GameSounds::kBgmHome), 1u);
  EXPECT_TRUE(silent->Events().back().kind == AudioEvent::Kind::Play);
}

TEST_F(SoundManagerTest, MusicOffPlaysSilentlyAndIsHeardOnceTheVolumeIsRaised) {
  Preferences::SetInt("Music", 0);
  ClipLibrary::Get(GameSounds::kBgmHome);
  sound->PlaySoundBG(sound->BgmHome, true);
  EXPECT_EQ(MusicClip(), GameSounds::kBgmHome);
  EXPECT_FLOAT_EQ(silent->VolumeOf(AudioSystem::kMusicChannel), 0.0f);
  // The settings panel turns music on by raising the source's volume.
  sound->bgSound().SetVolume(1.0f);
  EXPECT_FLOAT_EQ(silent->VolumeOf(AudioSystem::kMusicChannel), 1.0f);
  EXPECT_EQ(MusicClip(), GameSounds::kBgmHome);
  EXPECT_EQ(silent->PlayCount(GameSounds::kBgmHome), 1u);
}

TEST_F(SoundManagerTest, MusicNotReadyIsMadeInTheBackgroundWhileThePreviousKeepsPlaying) {
  ClipLibrary::Get(GameSounds::kBgmHome);
  sound->PlaySoundBG(sound->BgmHome, true);
  RegisterSlow("SlowBoss");
  sound->PlaySoundBG("SlowBoss", true);
  started["SlowBoss"]->Wait();
  EXPECT_TRUE(sound->IsMusicPending());
  EXPECT_EQ(sound->requestedMusic(), "SlowBoss");
  Step(3);
  EXPECT_EQ(MusicClip(), GameSounds::kBgmHome);

  // The switch is read when the music starts, not when it was asked for.
  Preferences::SetInt("Music", 0);
  releases["SlowBoss"]->Open();
  ASSERT_TRUE(StepUntil([] { return MusicClip() == "SlowBoss"; }));
  EXPECT_FALSE(sound->IsMusicPending());
  EXPECT_TRUE(sound->bgSound().loop());
  EXPECT_FLOAT_EQ(silent->VolumeOf(AudioSystem::kMusicChannel), 0.0f);
}

TEST_F(SoundManagerTest, TheLastOfTwoQuickMusicRequestsWins) {
  // A ready clip asked for second starts at once; the first, finishing later, is dropped.
  RegisterSlow("SlowA");
  ClipLibrary::Get(GameSounds::kBgmIngame);
  sound->PlaySoundBG("SlowA", true);
  started["SlowA"]->Wait();
  sound->PlaySoundBG(sound->BgmIngame, true);
  EXPECT_EQ(MusicClip(), GameSounds::kBgmIngame);
  releases["SlowA"]->Open();
  ASSERT_TRUE(StepUntil([] { return ClipLibrary::IsCached("SlowA"); }));
  Step(5);
  EXPECT_EQ(MusicClip(), GameSounds::kBgmIngame);
  EXPECT_EQ(silent->PlayCount("SlowA"), 0u);

  // Two clips both still to be made: only the second is ever heard.
  RegisterSlow("SlowB");
  RegisterSlow("SlowC");
  sound->PlaySoundBG("SlowB", true);
  started["SlowB"]->Wait();
  sound->PlaySoundBG("SlowC", false);
  releases["SlowC"]->Open();
  releases["SlowB"]->Open();
  ASSERT_TRUE(StepUntil([] { return MusicClip() == "SlowC"; }));
  Step(5);
  EXPECT_EQ(MusicClip(), "SlowC");
  EXPECT_EQ(silent->PlayCount("SlowB"), 0u);
  EXPECT_EQ(sound->requestedMusic(), "SlowC");
}

TEST_F(SoundManagerTest, AnUnknownMusicNameKeepsTheCurrentMusicAndAPendingSwitch) {
  ClipLibrary::Get(GameSounds::kBgmHome);
  sound->PlaySoundBG(sound->BgmHome, true);
  RegisterSlow("SlowBoss");
  sound->PlaySoundBG("SlowBoss", true);
  sound->PlaySoundBG("NoSuchMusic", true);
  EXPECT_EQ(MusicClip(), GameSounds::kBgmHome);
  releases["SlowBoss"]->Open();
  ASSERT_TRUE(StepUntil([] { return MusicClip() == "SlowBoss"; }));
}

TEST_F(SoundManagerTest, MusicMadeAfterTheManagerIsGoneNeverStarts) {
  ClipLibrary::Get(GameSounds::kBgmHome);
  sound->PlaySoundBG(sound->BgmHome, true);
  RegisterSlow("SlowBoss");
  sound->PlaySoundBG("SlowBoss", true);
  started["SlowBoss"]->Wait();
  releases["SlowBoss"]->Open();
  GameObject::Destroy(&sound->gameObject());
  Step(5);  // the destroyed manager's completion, if it was posted, finds it gone
  EXPECT_EQ(silent->PlayCount("SlowBoss"), 0u);
  EXPECT_EQ(MusicClip(), GameSounds::kBgmHome);
}

TEST_F(SoundManagerTest, EffectClipsAreMadeAheadOfUse) {
  // The manager woke in SetUp; its worker makes every effect it names without being asked.
  ASSERT_TRUE(StepUntil([this] {
    for (const std::string& clip : {sound->audioTap, sound->audioScream, sound->audioGem.back()})
      if (!ClipLibrary::IsCached(clip)) return false;
    return true;
  }));
  // Music is made only on request.
  EXPECT_FALSE(ClipLibrary::IsCached(GameSounds::kBgmHome));
}

}  // namespace
}  // namespace game::testing
