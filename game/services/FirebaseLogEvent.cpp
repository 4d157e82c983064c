/*
 * Keeps one analytics component published through ObjectPooling and forwards event names to
 * whichever service is current, once InitializeFirebase has set the ready flag.
 */
#include "game/services/FirebaseLogEvent.h"

#include "engine/runtime/Device.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "game/core/ObjectPooling.h"
#include "game/services/AnalyticsService.h"

namespace game {

void FirebaseLogEvent::Start() {
  if (!ObjectPooling::FirebaseLogEvent) {
    ObjectPooling::FirebaseLogEvent = this;
  } else if (ObjectPooling::FirebaseLogEvent != this) {
    engine::runtime::GameObject::Destroy(&gameObject());
  }
}

void FirebaseLogEvent::OnDestroy() {
  // A duplicate being destroyed must not clear the pointer, because it still belongs to the first
  // instance.
  if (ObjectPooling::FirebaseLogEvent == this) ObjectPooling::FirebaseLogEvent = nullptr;
}

void FirebaseLogEvent::InitializeFirebase() {
  AnalyticsService& service = AnalyticsService::Current();
  service.SetCollectionEnabled(true);
  service.SetUserId(engine::runtime::Device::UniqueIdentifier());
  // 30 * 60 is 1800 seconds, a session of half an hour.
  service.SetSessionTimeoutSeconds(30 * 60);
  firebaseInitialized = true;
  engine::runtime::Log::Info("analytics ready");
}

void FirebaseLogEvent::LogEventWithString(const std::string& name) {
  if (!firebaseInitialized) return;
  AnalyticsService::Current().LogEvent(name);
}

}  // namespace game
