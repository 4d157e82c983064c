#include "game/ally/TutorialShowAI.h"

#include "engine/physics/Collider2D.h"
#include "engine/render/CameraFollower.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "game/ally/CageRescueController.h"

namespace game {

void TutorialShowAI::OnTriggerEnter2D(engine::physics::Collider2D& other) {
  if (!gameObject().activeInHierarchy() || !other.gameObject().CompareTag("Player")) return;
  // A map that names no cage shows the nearest one still closed.
  if (!trnAI) {
    float best = 0;
    const engine::runtime::Vec2 me = transform().position();
    for (CageRescueController* cage :
         engine::runtime::GameObject::FindObjectsOfType<CageRescueController>()) {
      if (cage->isDead) continue;
      const float d = (cage->transform().position() - me).Length();
      if (!trnAI || d < best) {
        trnAI = &cage->transform();
        best = d;
      }
    }
  }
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
