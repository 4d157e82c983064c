/*
 * Saves a clip as a 16-bit PCM WAV file. WriteWav checks the clip, path and size before opening
 * the file, then writes the 44-byte header field by field and the samples in one block. It returns
 * false after logging any failure.
 */
#include "engine/audio/WavWriter.h"

#include <cstdint>
#include <fstream>
#include <limits>
#include <vector>

#include "engine/runtime/Log.h"

namespace engine::audio {

using engine::runtime::Log;

namespace {
// Writes the low byte first, as WAV requires, whatever the host's byte order: 36 becomes 24 00 00
// 00 in hex.
void PutU32(std::ofstream& out, uint32_t v) {
  char b[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
               static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
  out.write(b, 4);
}
void PutU16(std::ofstream& out, uint16_t v) {
  char b[2] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
  out.write(b, 2);
}
}  // namespace

bool WriteWav(const AudioClip& clip, const std::string& path) {
  if (!clip.IsValid()) {
    Log::Error("WriteWav: clip '", clip.name, "' is invalid");
    return false;
  }
  // An embedded null would cut the path short when it is opened as a C string.
  if (path.empty() || path.find('\0') != std::string::npos) {
    Log::Error("WriteWav: bad output path");
    return false;
  }
  const uint64_t dataBytes = static_cast<uint64_t>(clip.samples.size()) * 2;
  // The RIFF size field holds 36 + dataBytes and must fit in 32 bits.
  if (dataBytes > std::numeric_limits<uint32_t>::max() - 36) {
    Log::Error("WriteWav: clip '", clip.name, "' is too long for a WAV file");
    return false;
  }
  // Opening truncates an existing file, so the checks above come first.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    Log::Error("WriteWav: cannot open '", path, "' for writing");
    return false;
  }
  const auto channels = static_cast<uint16_t>(clip.channels);
  const uint32_t rate = AudioClip::kSampleRate;
  out.write("RIFF", 4);
  PutU32(out, static_cast<uint32_t>(36 + dataBytes));
  out.write("WAVE", 4);
  out.write("fmt ", 4);
  PutU32(out, 16);  // PCM format chunk size
  PutU16(out, 1);   // PCM
  PutU16(out, channels);
  PutU32(out, rate);
  PutU32(out, rate * channels * 2);                  // byte rate
  PutU16(out, static_cast<uint16_t>(channels * 2));  // block align
  PutU16(out, 16);                                   // bits per sample
  out.write("data", 4);
  PutU32(out, static_cast<uint32_t>(dataBytes));
  std::vector<char> bytes(clip.samples.size() * 2);
  for (std::size_t i = 0; i < clip.samples.size(); ++i) {
    // Going through unsigned makes the shift well defined: -2 becomes 0xFFFE, stored as FE FF.
    auto v = static_cast<uint16_t>(clip.samples[i]);
    bytes[2 * i] = static_cast<char>(v & 0xff);
    bytes[2 * i + 1] = static_cast<char>(v >> 8);
  }
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.flush();
  // Stream errors persist, so one test after the flush covers every write above.
  if (!out) {
    Log::Error("WriteWav: writing '", path, "' failed");
    return false;
  }
  return true;
}

}  // namespace engine::audio
