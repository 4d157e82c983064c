// Writes every game clip as a WAV file for listening, with its length, peak and the time it took
// to make: soundpreview [OUT_DIR] (default ./sounds).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/WavWriter.h"
#include "game/core/GameSounds.h"

// A clip that cannot be made or written does not stop the others; it only turns the exit status to
// 1.
int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  fs::path out = argc > 1 ? fs::path(argv[1]) : fs::path("sounds");
  std::error_code ec;
  fs::create_directories(out, ec);
  // A folder that already exists is no error, so the tool can be run again on the same one.
  if (ec) {
    std::fprintf(stderr, "soundpreview: cannot create %s: %s\n", out.string().c_str(), ec.message().c_str());
    return 1;
  }
  // Comes before the loop, which asks for the clips by name.
  game::GameSounds::RegisterAll();
  double totalMs = 0.0;
  int failures = 0;
  for (const std::string& name : game::GameSounds::AllNames()) {
    // The timing covers only getting the clip, not the peak scan or the file write.
    auto start = std::chrono::steady_clock::now();
    auto clip = engine::audio::ClipLibrary::Get(name);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    totalMs += ms;
    if (!clip) {
      std::fprintf(stderr, "soundpreview: %s could not be made\n", name.c_str());
      ++failures;
      continue;
    }
    int peak = 0;
    // Widened to int so that -32768 has a positive counterpart. A peak of 16384 prints as 50.0%.
    for (int16_t v : clip->samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    fs::path file = out / (name + ".wav");
    // A failed write is counted, but the clip's line is still printed.
    if (!engine::audio::WriteWav(*clip, file.string())) ++failures;
    std::printf("%-20s %6.2f s  %s  peak %5.1f%%  %7.1f ms%s\n", name.c_str(), clip->DurationSeconds(),
                clip->channels == 2 ? "stereo" : "mono  ", 100.0 * peak / 32767.0, ms,
                clip->loop ? "  loop" : "");
  }
  std::printf("all clips made in %.1f ms\n", totalMs);
  return failures == 0 ? 0 : 1;
}
