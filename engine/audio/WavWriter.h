#pragma once
// Writes a clip as a 16-bit PCM WAV file so developers can listen to what the synthesiser made.

#include <string>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

// Returns false (with a logged error) for an invalid clip or an unwritable path.
bool WriteWav(const AudioClip& clip, const std::string& path);

}  // namespace engine::audio
