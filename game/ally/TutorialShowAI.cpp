#include "game/ally/TutorialShowAI.h"

#include "engine/physics/Collider2D.h"
#include "engine/render/CameraFollower.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "game/ally/CageRescueController.h"

namespace game {

void TutorialShowAI::OnTriggerEnter2D(engine::physics::Collider2D& other) {
  if (!gameObject().activeInHierarchy() || !other.gameObject().CompareTag("Player")) return;
  if (trnAI) {
    if (auto* follower = engine::render::CameraFollower::Instance()) {
      follower->RemoveAllTargets();
      follower->AddTarget(trnAI);
    }
    // The call runs on the cage, which outlives this trigger.
    if (auto* cage = trnAI->gameObject().GetComponent<CageRescueController>()) cage->ShowHelp();
  }
  gameObject().SetActive(false);
}

}  // namespace game
