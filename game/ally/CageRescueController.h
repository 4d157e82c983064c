#pragma once
// The cage an ally waits in. Shots wear its health down; each one that leaves it standing
// rattles it ("Hit"), the one that takes it to zero breaks it ("Broken"), switches its colliders
// off and frees the ally inside. In protect levels the ally waits in the open: the cage is not
// shown and cannot be hit.
//
// Children in order: 0 Shadow, 1 ChatBox (the "help" bubble), 2 Block (the collider that keeps
// the hero out while it stands), 3 Back (the cage's inside, drawn behind the ally), 4 Visual
// (the cage's rig, drawn in front of the ally), 5 Burst (the breaking-free particles), 6 the
// ally.

#include <string>

#include "engine/runtime/Coroutine.h"
#include "game/ally/AllySounds.h"
#include "game/level/ObstacleBase.h"

namespace engine::anim {
class Animator;
}
namespace engine::physics {
class Collider2D;
}
namespace engine::runtime {
class GameObject;
}

namespace game {

class AIController;

class CageRescueController : public ObstacleBase {
 public:
  float health = 30;
  engine::anim::Animator* m_animatior = nullptr;
  AIController* aiController = nullptr;
  engine::physics::Collider2D* collider1 = nullptr;
  engine::physics::Collider2D* collider2 = nullptr;
  engine::runtime::GameObject* objChatBox = nullptr;
  std::string audioHelp = AllySounds::kHelp;

  static constexpr int kBlockChild = 2;
  static constexpr float kHelpSeconds = 2;
  // The camera follower's shake preset when the cage breaks.
  static constexpr int kBreakShake = 4;

  template <class V>
  void Visit(V& v) {
    ObstacleBase::Visit(v);
    v("health", health);
    v("aiController", aiController);
    v("objChatBox", objChatBox);
    v("audioHelp", audioHelp);
  }

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void TakeDmg(float dmg, engine::runtime::Vec3 direction) override;
  // The help call: the hero waits while the camera shows the cage, then the camera returns.
  void ShowHelp();
  engine::runtime::Routine IEShowHelp();

 private:
  void SetSortingAround(int order);
  int sortingOrder_ = 0;
  bool sortingSet_ = false;
};

}  // namespace game
