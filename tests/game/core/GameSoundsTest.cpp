/*
 * Checks the game's sounds by measuring their samples instead of comparing them with stored audio.
 * The suite's setup registers the clips, fetches them by name from ClipLibrary and keeps them in
 * one static map, which the tests read through Get. Tests of pitch and brightness turn a clip into
 * floats with Mono, then go through PowerSpectrum to a single frequency from Centroid or
 * DominantHz. Two tests go back to the library itself, to register again or to rebuild after
 * dropping the cache, and rely on the suite's registrations still being in place.
 */
#include "game/core/GameSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/SignalChecks.h"
#include "game/core/SoundManager.h"

namespace game::testing {
namespace {

using engine::audio::AudioClip;
using engine::audio::ClipLibrary;
using Clip = std::shared_ptr<const AudioClip>;

// Every clip, made once for the whole suite (synthesis in a debug build takes a while).
class GameSoundsTest : public ::testing::Test {
 protected:
  // A function-local static, because gtest builds a new fixture object for each test while the
  // clips must last for the suite. The map shares ownership of the clips, so they outlive a
  // dropped library cache.
  static std::map<std::string, Clip>& Made() {
    static std::map<std::string, Clip> clips;
    return clips;
  }

  // Clearing first keeps registrations and clips left by other suites in the same process out of
  // the results. A clip that comes back null is still stored under its name, so a test can report
  // which one failed.
  static void SetUpTestSuite() {
    ClipLibrary::Clear();
    GameSounds::RegisterAll();
    for (const std::string& name : GameSounds::AllNames()) Made()[name] = ClipLibrary::Get(name);
  }
  static void TearDownTestSuite() {
    ClipLibrary::Clear();
    Made().clear();
  }

  // An unknown name or a null clip gives a shared empty clip, so a test fails on a measured value
  // instead of dereferencing null. References into the map hold until the suite is torn down.
  static const AudioClip& Get(const std::string& name) {
    static const AudioClip empty;
    auto it = Made().find(name);
    return it != Made().end() && it->second ? *it->second : empty;
  }

  // Kept by hand and compared with each clip's own loop flag, so a new looping sound has to be
  // added here too.
  static bool IsLoop(const std::string& name) {
    return name == GameSounds::kBgmHome || name == GameSounds::kBgmIngame || name == GameSounds::kBgBoss ||
           name == GameSounds::kLaserHum || name == GameSounds::kFlame || name == GameSounds::kLaserGateHum;
  }
};

// One channel (or the mean of two) as floats in [-1, 1].
std::vector<float> Mono(const AudioClip& clip, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  // The range is counted in frames, not samples, and includes `from` but not `to`. The default end
  // is cut down to the clip's length, and a start at or past the end gives an empty result.
  std::vector<float> out;
  const std::size_t ch = static_cast<std::size_t>(clip.channels);
  to = std::min(to, clip.FrameCount());
  for (std::size_t f = from; f < to; ++f) {
    float sum = 0.0f;
    for (std::size_t c = 0; c < ch; ++c) sum += clip.samples[f * ch + c];
    // Dividing by the channel count as well makes this a mean: stereo samples 16384 and 0 give
    // 16384 / 65536 = 0.25.
    out.push_back(sum / (32768.0f * static_cast<float>(ch)));
  }
  return out;
}

// Power spectrum of `x`, zero-padded to a power of two (iterative radix-2 FFT).
std::vector<double> PowerSpectrum(const std::vector<float>& x, std::size_t& size) {
  // The padded length goes back to the caller, who needs it to turn a bin number into hertz. Five
  // samples are padded to eight.
  size = 1;
  while (size < x.size()) size <<= 1;
  std::vector<std::complex<double>> a(size);
  for (std::size_t i = 0; i < x.size(); ++i) a[i] = x[i];
  // Puts the input in bit-reversed order, as the in-place passes below need. `j` counts up from
  // the top bit down: for size 8 it runs 4, 2, 6, 1, 5, 3, 7 as `i` goes from 1 to 7. Swapping
  // only when i < j keeps a pair from being swapped back.
  for (std::size_t i = 1, j = 0; i < size; ++i) {
    std::size_t bit = size >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  // Each pass joins neighbouring transforms of len / 2 points into one of `len` points, so the
  // passes must run from short to long. `w` is the rotation from one bin to the next, and `t`
  // builds up its powers.
  for (std::size_t len = 2; len <= size; len <<= 1) {
    const double angle = -2.0 * 3.141592653589793 / static_cast<double>(len);
    const std::complex<double> w(std::cos(angle), std::sin(angle));
    for (std::size_t i = 0; i < size; i += len) {
      std::complex<double> t(1.0, 0.0);
      for (std::size_t k = 0; k < len / 2; ++k) {
        std::complex<double> u = a[i + k], v = a[i + k + len / 2] * t;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        t *= w;
      }
    }
  }
  // For real input the upper half of the spectrum mirrors the lower, so half the bins are enough.
  std::vector<double> power(size / 2);
  for (std::size_t i = 0; i < power.size(); ++i) power[i] = std::norm(a[i]);
  return power;
}

// Power-weighted mean frequency: where the energy of the sound sits.
double Centroid(const std::vector<float>& x) {
  std::size_t size = 0;
  std::vector<double> p = PowerSpectrum(x, size);
  double sum = 0.0, weighted = 0.0;
  // Bin 0 is left out because a constant offset would add weight at 0 Hz and drag the mean down.
  // Equal power at 200 Hz and 600 Hz gives 400 Hz; a silent stretch has no sum to divide by and
  // gives 0.
  for (std::size_t i = 1; i < p.size(); ++i) {
    double hz = static_cast<double>(i) * AudioClip::kSampleRate / static_cast<double>(size);
    sum += p[i];
    weighted += p[i] * hz;
  }
  return sum > 0.0 ? weighted / sum : 0.0;
}

// The strongest frequency of a stretch.
double DominantHz(const std::vector<float>& x) {
  std::size_t size = 0;
  std::vector<double> p = PowerSpectrum(x, size);
  // Starts at bin 1 to pass over the constant offset. On a tie the lower frequency wins, and the
  // answer is no finer than one bin, kSampleRate / size hertz, so short stretches are measured
  // more coarsely.
  std::size_t best = 1;
  for (std::size_t i = 1; i < p.size(); ++i)
    if (p[i] > p[best]) best = i;
  return static_cast<double>(best) * AudioClip::kSampleRate / static_cast<double>(size);
}

TEST_F(GameSoundsTest, EveryClipTheSoundManagerNamesIsRegistered) {
  SoundManager manager;  // its default clip names, not woken
  std::vector<std::string> named = {manager.BgmHome,
                                    manager.BgmIngame,
                                    manager.BgmWin,
                                    manager.BgLose,
                                    manager.BgBoss,
                                    manager.audioTap,
                                    manager.audioBack_ClosePopup,
                                    manager.audioHitObjectDestroy,
                                    manager.audioHitObjectNotDestroy,
                                    manager.audioMainHit1,
                                    manager.audioMainHit2,
                                    manager.audioScream};
  // Gold and gem sounds are lists of names, so they are appended whole and checked with the single
  // ones.
  named.insert(named.end(), manager.audioGold.begin(), manager.audioGold.end());
  named.insert(named.end(), manager.audioGem.begin(), manager.audioGem.end());
  for (const std::string& name : named) EXPECT_TRUE(ClipLibrary::IsRegistered(name)) << name;

  std::vector<std::string> all = GameSounds::AllNames();
  // A set drops repeats, so it is smaller than the list as soon as one name occurs twice.
  std::set<std::string> unique(all.begin(), all.end());
  EXPECT_EQ(unique.size(), all.size()) << "a name is listed twice";
  for (const std::string& name : all) EXPECT_NE(Made()[name], nullptr) << name << " could not be made";
}

TEST_F(GameSoundsTest, RegisteringAgainKeepsClipsAlreadyMade) {
  Clip before = ClipLibrary::Get(GameSounds::kTap);
  GameSounds::RegisterAll();
  EXPECT_TRUE(ClipLibrary::IsCached(GameSounds::kTap));
  // Compares pointers, not samples: the library must hand back the very same clip object, not an
  // equal one made anew.
  EXPECT_EQ(ClipLibrary::Get(GameSounds::kTap), before);
}

TEST_F(GameSoundsTest, ClipsComeOutTheSameEveryTime) {
  // With the cache dropped, the library has to make its clips again, while the suite's map still
  // holds the first ones to compare with.
  ClipLibrary::DropCache();
  for (const std::string& name : GameSounds::AllNames()) {
    Clip again = ClipLibrary::Get(name);
    ASSERT_NE(again, nullptr) << name;
    EXPECT_EQ(again->samples, Get(name).samples) << name;
    EXPECT_EQ(again->channels, Get(name).channels) << name;
  }
}

TEST_F(GameSoundsTest, NoClipClipsAndNoneIsSilent) {
  for (const std::string& name : GameSounds::AllNames()) {
    const AudioClip& clip = Get(name);
    ASSERT_FALSE(clip.samples.empty()) << name;
    int peak = 0;
    // Peaks are taken as int, where 32768 fits, so a sample of -32768 is measured correctly.
    for (int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // Headroom below full scale: nothing was squared off at the converter.
    EXPECT_LT(peak, 32500) << name;
    // The integer division gives 6553, so the loudest sample must reach about a fifth of full
    // scale.
    EXPECT_GT(peak, 32767 / 5) << name << " is too quiet";
  }
}

TEST_F(GameSoundsTest, DurationsAndFormatsSuitWhatEachClipIsFor) {
  // Both limits are inclusive and apply to every name in the row.
  struct Range {
    std::vector<std::string> names;
    double minSeconds, maxSeconds;
    int channels;
  };
  const std::vector<Range> ranges = {
      {{GameSounds::kBgmHome, GameSounds::kBgmIngame, GameSounds::kBgBoss}, 8.0, 40.0, 2},
      {{GameSounds::kBgmWin, GameSounds::kBgLose}, 1.5, 6.0, 2},
      {{GameSounds::kTap, GameSounds::kBackClick, GameSounds::kReelTick, GameSounds::kFootstep},
       0.01,
       0.2,
       1},
      {{GameSounds::kShotRifle, GameSounds::kShotGatling, GameSounds::kMainHit2, GameSounds::kEnemyHit},
       0.05,
       0.35,
       1},
      {{GameSounds::kGold1, GameSounds::kGold2, GameSounds::kGold3, GameSounds::kGem1, GameSounds::kGem2},
       0.2,
       1.5,
       1},
      {{GameSounds::kLaserHum, GameSounds::kFlame, GameSounds::kLaserGateHum}, 0.5, 2.0, 1},
      {{GameSounds::kExplosionBig, GameSounds::kBossRoar, GameSounds::kWarningSiren}, 1.0, 3.5, 1},
  };
  std::set<std::string> covered;
  for (const Range& r : ranges) {
    for (const std::string& name : r.names) {
      const AudioClip& clip = Get(name);
      covered.insert(name);
      EXPECT_GE(clip.DurationSeconds(), r.minSeconds) << name;
      EXPECT_LE(clip.DurationSeconds(), r.maxSeconds) << name;
      EXPECT_EQ(clip.channels, r.channels) << name;
    }
  }
  // Anything else is a one-shot effect: short enough not to hold a channel for long.
  for (const std::string& name : GameSounds::EffectNames()) {
    // Clips with a row of their own skip the general limits, which some would break: a big
    // explosion may last 3.5 seconds, past the 2.0 allowed here.
    if (covered.count(name)) continue;
    EXPECT_GE(Get(name).DurationSeconds(), 0.05) << name;
    EXPECT_LE(Get(name).DurationSeconds(), 2.0) << name;
  }
}

TEST_F(GameSoundsTest, LoopsJoinSeamlesslyAndOneShotsEndInSilence) {
  for (const std::string& name : GameSounds::AllNames()) {
    const AudioClip& clip = Get(name);
    SCOPED_TRACE(name);
    EXPECT_EQ(clip.loop, IsLoop(name));
    if (IsLoop(name)) {
      // The step from the last sample back to the first is no bigger than the steps around it.
      EXPECT_TRUE(audiotest::JoinsSmoothly(clip));
      // And the loop does not fade in or out at its ends: it is as loud there as elsewhere.
      const std::size_t edge = AudioClip::kSampleRate / 20;
      // Loudness over the first and the last 50 ms is added up, so an evenly loud loop scores
      // about twice its overall level. The bound of 0.2 leaves room for quiet music at the seam
      // but catches a fade at both ends.
      double ends = audiotest::ClipRms(clip, 0, edge) +
                    audiotest::ClipRms(clip, clip.FrameCount() - edge, clip.FrameCount());
      EXPECT_GT(ends, 0.2 * audiotest::ClipRms(clip, 0, clip.FrameCount()));
    } else {
      // One-shots (the jingles included) start at once and die away to nothing.
      const std::size_t n = clip.FrameCount();
      // Looks at the last frame in each channel. A limit of 40 out of 32768 is about 0.1 percent
      // of full scale, too small a step to be heard as a click.
      for (int c = 0; c < clip.channels; ++c)
        EXPECT_LE(std::abs(clip.samples[(n - 1) * clip.channels + c]), 40) << "ends on a step";
      EXPECT_GT(audiotest::ClipRms(clip, 0, AudioClip::kSampleRate / 10), 300.0) << "starts late";
    }
  }
}

TEST_F(GameSoundsTest, CoinsAreBrightAndHitsAreLow) {
  // The bright sounds are judged against this hit rather than a fixed figure: were it centred on
  // 200 Hz, they would have to lie above 600 Hz.
  const double hit = Centroid(Mono(Get(GameSounds::kMainHit1)));
  for (const char* bright : {GameSounds::kGold1, GameSounds::kGold2, GameSounds::kGold3, GameSounds::kGem1,
                             GameSounds::kGem2, GameSounds::kTap}) {
    double centroid = Centroid(Mono(Get(bright)));
    EXPECT_GT(centroid, 3.0 * hit) << bright << " " << centroid << " Hz against the hit's " << hit << " Hz";
  }
  // The heavy hit, explosions and the roar keep their weight low.
  for (const char* low : {GameSounds::kMainHit1, GameSounds::kExplosionBig, GameSounds::kBossRoar})
    EXPECT_LT(Centroid(Mono(Get(low))), 600.0) << low;
}

TEST_F(GameSoundsTest, TheCoinChimeRises) {
  for (const char* coin : {GameSounds::kGold1, GameSounds::kGold2, GameSounds::kGold3}) {
    const AudioClip& clip = Get(coin);
    // The first note is read from 0 to 60 ms and the second from 100 to 300 ms, leaving the change
    // between them out of both spectra. Multiplying before dividing keeps the integer arithmetic
    // exact enough for these fractions.
    double first = DominantHz(Mono(clip, 0, AudioClip::kSampleRate * 6 / 100));
    double second = DominantHz(Mono(clip, AudioClip::kSampleRate / 10, AudioClip::kSampleRate * 3 / 10));
    EXPECT_GT(first, 800.0) << coin;
    // A factor of 1.2 is just over three semitones (about 1.19), so a slight drift in pitch does
    // not pass as a rise.
    EXPECT_GT(second, first * 1.2) << coin;
  }
}

}  // namespace
}  // namespace game::testing
