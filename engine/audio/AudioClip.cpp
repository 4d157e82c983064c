/*
 * Checks a clip's sample layout; an empty clip passes, as zero whole frames.
 */
#include "engine/audio/AudioClip.h"

namespace engine::audio {

bool AudioClip::IsValid() const {
  if (channels != 1 && channels != 2) return false;
  return samples.size() % static_cast<std::size_t>(channels) == 0;
}

}  // namespace engine::audio
