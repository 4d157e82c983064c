/*
 * Reacts to the hero entering the trigger by running the hint once, from top to bottom. It settles
 * which death box is meant, plays the popup sound, logs the tutorial step, shows the hint, turns
 * the box's collider on and finally switches itself off. Sound, analytics and hint are each
 * optional; a missing one is skipped and the rest still happens.
 */
#include "game/ally/TutorialDeadBox.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/physics/Collider2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "game/core/ObjectPooling.h"
#include "game/core/ObstacleType.h"
#include "game/core/SoundManager.h"
#include "game/level/BoosterController.h"
#include "game/level/LevelBody.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/FirebaseLogEvent.h"

namespace game {

void TutorialDeadBox::OnTriggerEnter2D(engine::physics::Collider2D& other) {
  if (!gameObject().activeInHierarchy() || !other.gameObject().CompareTag("Player")) return;
  // A map that names no box points at the nearest death box still standing.
  if (!deadBoxCollider) {
    float best = 0;
    const engine::runtime::Vec2 me = transform().position();
    for (BoosterController* box : engine::runtime::GameObject::FindObjectsOfType<BoosterController>()) {
      if (box->isDead || box->obstacleType != ObstacleType::DeathBox) continue;
      engine::physics::Collider2D* c = LevelBody::ColliderOf(box->gameObject());
      const float d = (box->transform().position() - me).Length();
      // The first box with a collider is taken whatever its distance, since best means nothing
      // until then. With distances 5, 3 and 8, it takes 5, swaps to 3 and passes over 8.
      if (c && (!deadBoxCollider || d < best)) {
        deadBoxCollider = c;
        best = d;
      }
    }
    // The hint moves only when the box was searched for; with a box named by the map, it stays
    // where the map put it.
    if (deadBoxCollider && skeletonAnim)
      skeletonAnim->transform().SetPosition(deadBoxCollider->transform().position());
  }
  if (ObjectPooling::THIS && ObjectPooling::THIS->SoundManager && !audioShowPopup.empty())
    ObjectPooling::THIS->SoundManager->PlaySoundFX(audioShowPopup);
  if (FirebaseLogEvent* analytics = ObjectPooling::FirebaseLogEvent) {
    const std::string version = ObjectPooling::THIS ? ObjectPooling::THIS->versionCode : std::string("1.0.0");
    analytics->LogEventWithString(AnalyticsEvents::TutorialStart(version, kTutorialStep));
  }
  if (skeletonAnim) {
    // The object is switched on before its animation is started, and valid() guards access to the
    // animation state.
    skeletonAnim->gameObject().SetActive(true);
    if (skeletonAnim->valid()) skeletonAnim->animationState().SetAnimation(0, "Tutorial", false);
  }
  if (deadBoxCollider) deadBoxCollider->SetEnabled(true);
  // Being inactive is what makes it fire once: the test at the top turns away later contacts.
  gameObject().SetActive(false);
}

}  // namespace game
