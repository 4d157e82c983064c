/*
 * Publishes one configuration component, marks the platform ready and then starts analytics.
 */
#include "game/services/MyFirebaseRemoteConfig.h"

#include "engine/runtime/GameObject.h"
#include "game/core/ObjectPooling.h"
#include "game/services/FirebaseLogEvent.h"

namespace game {

void MyFirebaseRemoteConfig::Start() {
  if (!ObjectPooling::FirebaseRemote) {
    ObjectPooling::FirebaseRemote = this;
  } else if (ObjectPooling::FirebaseRemote != this) {
    engine::runtime::GameObject::Destroy(&gameObject());
    return;
  }
  // The desktop platform is always available.
  dependencyStatus = 0;
  // Analytics is started only if its component has already published itself, so that component's
  // Start must run before this one.
  if (ObjectPooling::FirebaseLogEvent) ObjectPooling::FirebaseLogEvent->InitializeFirebase();
}

void MyFirebaseRemoteConfig::OnDestroy() {
  if (ObjectPooling::FirebaseRemote == this) ObjectPooling::FirebaseRemote = nullptr;
}

}  // namespace game
