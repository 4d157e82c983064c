#pragma once
// An experience, coin or gem pickup left by a killed enemy. It flies to the hero when touched
// (or when the level is won, or by itself in a defense level) and credits GameManager.

#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Coroutine.h"
#include "engine/runtime/Event.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/DropType.h"

namespace engine::physics {
class Collider2D;
}

namespace game {

class DropItem : public engine::runtime::Component {
 public:
  static constexpr float kTouchFlyTime = 0.25f;
  static constexpr float kDefenseFlyTime = 0.4f;

  DropType dropType = DropType::Coin;
  int numberDrop = 0;
  engine::physics::Collider2D* m_collider = nullptr;
  std::string audioCoin;
  std::string audioExp;
  float waitTime = 1.5f;  // defense levels: delay before the pickup collects itself

  template <class V>
  void Visit(V& v) {
    v("dropType", dropType);
    v("numberDrop", numberDrop);
    v("audioCoin", audioCoin);
    v("audioExp", audioExp);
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
  bool isCollected() const { return collected_; }

 private:
  void FlyToHero(float duration);
  void Collect();
  engine::runtime::Routine IEDefenseCollect();

  engine::runtime::Event<>::Token winToken_ = 0;
  engine::tween::TweenHandle fly_;
  engine::runtime::Transform* visual_ = nullptr;  // first child: the drawn part
  float age_ = 0;
  float phase_ = 0;
  bool flying_ = false;
  bool collected_ = false;
  bool subscribed_ = false;
};

}  // namespace game
