/*
 * Writes small clips to disk with WriteWav, reads the bytes back and checks each header field and
 * sample at its fixed offset, then checks that unusable input is refused. U32 and U16 rebuild
 * numbers from single bytes, so the little-endian layout is tested whatever the byte order of the
 * machine. Files go to the system's temporary directory, and the first test removes its folder at
 * the end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/WavWriter.h"
#include "engine/runtime/Log.h"

using namespace engine::audio;

namespace {

uint32_t U32(const std::vector<uint8_t>& b, std::size_t at) {
  // The top byte is widened first because the bytes promote to int, where a value of 128 or more
  // shifted by 24 would run into the sign bit.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t U16(const std::vector<uint8_t>& b, std::size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
std::string Tag(const std::vector<uint8_t>& b, std::size_t at) {
  return std::string(b.begin() + at, b.begin() + at + 4);
}

std::vector<uint8_t> ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(WavWriterTest, WritesACanonicalPcmHeaderAndLittleEndianSamples) {
  auto dir = std::filesystem::temp_directory_path() / "gunner_wav_test";
  std::filesystem::create_directories(dir);
  struct Case {
    int channels;
    std::vector<int16_t> samples;
  };
  for (const Case& c : {Case{1, {0, 1, -1, 32767, -32768}}, Case{2, {100, -100, 258, -2}}}) {
    SCOPED_TRACE(c.channels);
    AudioClip clip;
    clip.name = "t";
    clip.channels = c.channels;
    clip.samples = c.samples;
    auto path = dir / ("c" + std::to_string(c.channels) + ".wav");
    ASSERT_TRUE(WriteWav(clip, path.string()));
    auto b = ReadAll(path);
    const uint32_t dataBytes = static_cast<uint32_t>(c.samples.size() * 2);
    ASSERT_EQ(b.size(), 44u + dataBytes);
    EXPECT_EQ(Tag(b, 0), "RIFF");
    // The RIFF size leaves out the 8 bytes of its own tag and length: five mono samples give 10
    // data bytes, a 54-byte file and 46 here.
    EXPECT_EQ(U32(b, 4), 36u + dataBytes);
    EXPECT_EQ(Tag(b, 8), "WAVE");
    EXPECT_EQ(Tag(b, 12), "fmt ");
    EXPECT_EQ(U32(b, 16), 16u);
    EXPECT_EQ(U16(b, 20), 1u);  // PCM
    EXPECT_EQ(U16(b, 22), c.channels);
    EXPECT_EQ(U32(b, 24), 44100u);
    EXPECT_EQ(U32(b, 28), 44100u * 2 * c.channels);
    EXPECT_EQ(U16(b, 32), 2 * c.channels);
    EXPECT_EQ(U16(b, 34), 16u);
    EXPECT_EQ(Tag(b, 36), "data");
    EXPECT_EQ(U32(b, 40), dataBytes);
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
      EXPECT_EQ(static_cast<int16_t>(U16(b, 44 + 2 * i)), c.samples[i]) << i;
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(WavWriterTest, RefusesBadClipsAndPaths) {
  // The sink is shared by the process, so the empty one that discards log output is removed again
  // at the end.
  engine::runtime::Log::SetSink([](std::string_view, std::string_view) {});
  AudioClip ok;
  ok.samples = {1, 2};
  AudioClip bad;
  bad.channels = 3;
  EXPECT_FALSE(WriteWav(bad, (std::filesystem::temp_directory_path() / "gunner_bad.wav").string()));
  EXPECT_FALSE(WriteWav(ok, ""));
  EXPECT_FALSE(WriteWav(ok, "/nonexistent-dir/for/sure/x.wav"));
  engine::runtime::Log::SetSink(nullptr);
}
