#pragma once
// The game's analytics component: forwards bare event names to the analytics service once the
// service platform has been found ready. Reports sent before that are dropped.

#include <string>

#include "engine/runtime/Component.h"

namespace game {

class FirebaseLogEvent : public engine::runtime::Component {
 public:
  static constexpr int kMaxLogSize = 16382;
  int dependencyStatus = 7;  // unavailable until the platform check says otherwise
  bool firebaseInitialized = false;

  void Start() override;
  void OnDestroy() override;

  void InitializeFirebase();
  void LogEventWithString(const std::string& name);
};

}  // namespace game
