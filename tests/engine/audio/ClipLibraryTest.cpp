/*
 * Checks a static library that maps names to generator functions and builds a clip the first time
 * it is asked for. Registering stores the function, Get runs it, names and caches the result, and
 * later calls share that one clip. DropCache forgets results but keeps generators, while Clear
 * empties the library between tests. The last test runs the demo clips through the same path and
 * examines their samples.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/audio/AudioBuffer.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/DemoClips.h"
#include "engine/audio/SignalChecks.h"
#include "engine/runtime/Log.h"

using namespace engine::audio;

namespace {

class ClipLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClipLibrary::Clear();
    engine::runtime::Log::SetSink([](std::string_view, std::string_view) {});
  }
  void TearDown() override {
    ClipLibrary::Clear();
    engine::runtime::Log::SetSink(nullptr);
  }
};

AudioClip Beep(int frames) {
  AudioClip c;
  c.samples.assign(static_cast<std::size_t>(frames), 1000);
  return c;
}

}  // namespace

TEST_F(ClipLibraryTest, GeneratesOnceAndSharesTheResult) {
  int calls = 0;
  // The generator holds a reference to the local counter, so it must not run once this test has
  // ended; TearDown clears the library without calling it.
  ASSERT_TRUE(ClipLibrary::Register("beep", [&] {
    ++calls;
    return Beep(100);
  }));
  EXPECT_FALSE(ClipLibrary::IsCached("beep"));
  auto a = ClipLibrary::Get("beep");
  auto b = ClipLibrary::Get("beep");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(a->name, "beep");  // named after the registration
  EXPECT_TRUE(ClipLibrary::IsCached("beep"));

  ClipLibrary::DropCache();
  auto c = ClipLibrary::Get("beep");
  EXPECT_EQ(calls, 2);
  // Dropping the cache gives up only the library's share, so `a` remains readable next to the
  // newly built `c`.
  EXPECT_EQ(a->samples, c->samples);  // the old clip stays valid for its holders
}

TEST_F(ClipLibraryTest, ReRegisteringReplacesTheClip) {
  ClipLibrary::Register("x", [] { return Beep(10); });
  EXPECT_EQ(ClipLibrary::Get("x")->FrameCount(), 10u);
  ClipLibrary::Register("x", [] { return Beep(20); });
  // The 10-frame clip was already cached, so registering again has to discard the cached result as
  // well as the old generator.
  EXPECT_EQ(ClipLibrary::Get("x")->FrameCount(), 20u);
}

TEST_F(ClipLibraryTest, FailuresGiveNullWithoutCaching) {
  EXPECT_FALSE(ClipLibrary::Register("", [] { return Beep(1); }));
  EXPECT_FALSE(ClipLibrary::Register("none", nullptr));
  EXPECT_EQ(ClipLibrary::Get("missing"), nullptr);

  ClipLibrary::Register("throws", []() -> AudioClip { throw std::runtime_error("boom"); });
  // The exception must stop inside Get, which reports it as null.
  EXPECT_EQ(ClipLibrary::Get("throws"), nullptr);
  ClipLibrary::Register("odd", [] {
    AudioClip c;
    c.channels = 2;
    // Three samples over two channels make 1.5 frames, so the clip is rejected and not cached.
    c.samples = {1, 2, 3};  // half a frame short
    return c;
  });
  EXPECT_EQ(ClipLibrary::Get("odd"), nullptr);
  EXPECT_FALSE(ClipLibrary::IsCached("odd"));
}

TEST_F(ClipLibraryTest, AGeneratorMayBuildOnAnotherClip) {
  ClipLibrary::Register("base", [] { return Beep(50); });
  ClipLibrary::Register("double", [] {
    // Get is entered again while it is still building "double", so the library must cope with its
    // cache changing during a generator call.
    auto base = ClipLibrary::Get("base");
    AudioClip c = *base;
    // Copies from `base`, not from `c`: a vector may not insert a range of its own elements.
    c.samples.insert(c.samples.end(), base->samples.begin(), base->samples.end());
    return c;
  });
  auto d = ClipLibrary::Get("double");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->FrameCount(), 100u);
  EXPECT_TRUE(ClipLibrary::IsCached("base"));
}

TEST_F(ClipLibraryTest, DemoClipsAreDeterministicAudibleAndTheLoopIsSeamless) {
  RegisterDemoClips();
  // The order counts in this comparison.
  EXPECT_EQ(ClipLibrary::Names(), (std::vector<std::string>{kDemoClick, kDemoCoin, kDemoLoop}));
  for (const char* name : {kDemoCoin, kDemoClick, kDemoLoop}) {
    SCOPED_TRACE(name);
    auto first = ClipLibrary::Get(name);
    ASSERT_NE(first, nullptr);
    // Without this the second Get would return the same cached object and the comparison would
    // prove nothing.
    ClipLibrary::DropCache();
    auto again = ClipLibrary::Get(name);
    EXPECT_EQ(first->samples, again->samples);
    EXPECT_GT(audiotest::ClipRms(*first, 0, first->FrameCount()), 500.0);
    // Effects start and end quietly (no click at either end).
    if (!first->loop) {
      EXPECT_LT(std::abs(first->samples.front()), 200);
      EXPECT_LT(std::abs(first->samples.back()), 200);
    }
  }
  auto loop = ClipLibrary::Get(kDemoLoop);
  EXPECT_TRUE(loop->loop);
  EXPECT_EQ(loop->channels, 2);
  // Eight beats of 0.5 s, at four beats to the bar.
  EXPECT_NEAR(loop->DurationSeconds(), 4.0, 0.01);  // two bars at 120 bpm
  EXPECT_TRUE(audiotest::JoinsSmoothly(*loop));
  EXPECT_LT(ClipLibrary::Get(kDemoClick)->DurationSeconds(), 0.1);
}
