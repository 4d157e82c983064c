#include "game/ui/FirstRunComponents.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/runtime/GameObject.h"
#include "game/ally/AllySounds.h"
#include "game/level/CutSceneController.h"
#include "game/level/CutSceneSounds.h"
#include "game/ui/SpeechBubble.h"
#include "game/ui/Tutorial.h"

namespace game {

void RegisterFirstRunComponents() {
  using engine::io::ComponentRegistry;
  ComponentRegistry::Register<CutSceneController>("CutSceneController");
  ComponentRegistry::Register<Tutorial>("Tutorial");
  ComponentRegistry::Register<SpeechBubble>("SpeechBubble");
  CutSceneSounds::RegisterAll();
  // The friend taken in the film cries for help with the ally's own voice.
  AllySounds::RegisterAll();
}

}  // namespace game
