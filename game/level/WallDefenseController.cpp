/*
 * Takes the whole wall out of play in one call, handling each piece before the parent.
 */
#include "game/level/WallDefenseController.h"

#include <vector>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "game/core/ObjectPooling.h"
#include "game/level/WallColision.h"

namespace game {

void WallDefenseController::Explosion() {
  std::vector<WallColision*> pieces;
  gameObject().GetComponentsInChildren(pieces);
  for (WallColision* piece : pieces) {
    // The blast is optional: with no pool, or no object from it, the piece still disappears.
    if (ObjectPooling::THIS) {
      if (engine::runtime::GameObject* blast = ObjectPooling::THIS->GetPooledObject("EffectBulletBomb")) {
        blast->transform().SetPosition(piece->transform().position());
        blast->SetActive(true);
      }
    }
    piece->gameObject().SetActive(false);
  }
  gameObject().SetActive(false);
}

}  // namespace game
