#pragma once
// Base of every shootable map object (bins, barrels, booster boxes, cages). Shots and blasts call
// TakeDmg; the base reaction is a short push along x away from the shot.

#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"
#include "game/enemies/EnemyState.h"

namespace game {

class ObstacleBase : public engine::runtime::Component {
 public:
  bool isHitting = false;
  bool isDead = false;
  float forceSpeed = 0.3f;  // push distance of the base reaction
  std::string audioExplosion;

  template <class V>
  void Visit(V& v) {
    v("isHitting", isHitting);
    v("isDead", isDead);
    v("forceSpeed", forceSpeed);
    v("audioExplosion", audioExplosion);
  }

  virtual void TakeDmg(float dmg, engine::runtime::Vec3 direction);
  virtual void OnUpdate();
  virtual void ChangeNewState(EnemyState enemyState);
  // Clamps the point's y into the walkable band [-4, 1.1].
  virtual engine::runtime::Vec3 ConvertPoint(engine::runtime::Vec3 point);

  static constexpr float kMinWalkY = -4.0f;
  static constexpr float kMaxWalkY = 1.1f;
  // Push of the breakable kinds (bins, barrels, boxes).
  static constexpr float kBreakablePush = 0.3f;

 protected:
  // Moves the object along x by direction.x (normalised) * distance in 0.01 s, out-circular.
  // A direction no longer than 0.00001 pushes nothing.
  void Push(engine::runtime::Vec3 direction, float distance);
  // Strong hit feedback on the drawn parts: a quick squash and a warm tint.
  void PlayHitFeedback();
  // Plays a clip through the global sound manager, if there is one.
  static void PlayFx(const std::string& clip);
  // Stops any camera shake and plays the numbered preset on the scene's camera follower.
  static void ShakeCamera(int preset);
};

}  // namespace game
