/*
 * Turns the banner's animation events into sound effects through the shared sound manager, and
 * stays silent when that manager or the chosen clip name is missing.
 */
#include "game/ui/MissionUIController.h"

#include "engine/runtime/GameObject.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"

namespace game {

// An unassigned banner object falls back to this component's own.
void MissionUIController::Start() {
  if (!skeletonGraphics) skeletonGraphics = &gameObject();
}

void MissionUIController::OnAnimationEvent(const std::string& eventName) {
  game::SoundManager* sound = ObjectPooling::THIS ? ObjectPooling::THIS->SoundManager : nullptr;
  if (!sound) return;
  const std::string& clip = eventName == "Start" ? audioStart : audioEnd;
  if (!clip.empty()) sound->PlaySoundFX(clip);
}

}  // namespace game
