#pragma once
// An experience, coin or gem pickup left by a killed enemy. It flies to the hero when touched
// (or when the level is won, or by itself in a defense level) and credits GameManager.

#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Coroutine.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Math.h"
#include "game/core/DropType.h"

namespace engine::anim {
class SkeletonAnimation;
}
namespace engine::physics {
class Collider2D;
}

namespace game {

class DropItem : public engine::runtime::Component {
 public:
  static constexpr float kTouchFlyTime = 0.25f;
  static constexpr float kDefenseFlyTime = 0.4f;
  static constexpr float kPopTime = 0.35f;  // the "Start" hop before it settles into "Idle"

  DropType dropType = DropType::Coin;
  int numberDrop = 0;
  engine::physics::Collider2D* m_collider = nullptr;
  std::string audioCoin;  // empty: one of the sound manager's coin clips
  std::string audioExp;   // empty: one of the sound manager's gem clips
  // Plays "Start" then "Idle" when the pickup has a rig; otherwise the child "Visual" is moved.
  engine::anim::SkeletonAnimation* skeletonAnim = nullptr;
  float waitTime = 1.5f;  // defense levels: delay before the pickup collects itself

  template <class V>
  void Visit(V& v) {
    v("dropType", dropType);
    v("numberDrop", numberDrop);
    v("m_collider", m_collider);
    v("audioCoin", audioCoin);
    v("audioExp", audioExp);
    v("skeletonAnim", skeletonAnim);
    v("waitTime", waitTime);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnTriggerEnter2D(engine::physics::Collider2D& other) override;

  void ShowDrop(int valueDrop);
  void WinGame();

  bool isFlying() const { return flying_; }

 private:
  // Homes on the hero over `duration` (it may be moving), then collects.
  void FlyToHero(float duration);
  void Collect();
  engine::runtime::Routine IEDefenseCollect();

  engine::runtime::Event<>::Token winToken_ = 0;
  engine::runtime::Transform* visual_ = nullptr;  // child "Visual": the drawn part
  engine::runtime::Vec2 flyFrom_;
  float flyTime_ = 0;
  float flyDuration_ = 0;
  float age_ = 0;
  float phase_ = 0;
  bool flying_ = false;
  bool subscribed_ = false;
};

}  // namespace game
