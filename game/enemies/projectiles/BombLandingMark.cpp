#include "game/enemies/projectiles/BombLandingMark.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"

namespace game {

using engine::runtime::Vec2;

namespace {

// Smallest share of the ring the fill starts at, so the mark reads as a target from the start.
constexpr float kFillStart = 0.15f;

}  // namespace

int BombLandingMark::Show(Vec2 point, float seconds) {
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) return ticket_;
  landingPoint_ = point;
  flightTime_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
  timeLeft_ = flightTime_;
  gameObject().SetActive(true);
  Apply();
  return ++ticket_;
}

void BombLandingMark::Hide() {
  gameObject().SetActive(false);
}

void BombLandingMark::Hide(int ticket) {
  if (ticket == ticket_) Hide();
}

float BombLandingMark::progress() const {
  if (flightTime_ <= 0) return 1;
  return std::clamp(1.0f - timeLeft_ / flightTime_, 0.0f, 1.0f);
}

void BombLandingMark::LateUpdate() {
  timeLeft_ -= engine::runtime::Time::deltaTime();
  if (timeLeft_ < -linger) {
    Hide();
    return;
  }
  Apply();
}

void BombLandingMark::Apply() {
  // The thrower moves on while its bombs fly: the mark stays where they will land.
  transform().SetPosition(landingPoint_);
  if (engine::runtime::Transform* fill = transform().Find("Fill")) {
    float s = kFillStart + (1.0f - kFillStart) * progress();
    fill->SetLocalScale(Vec2(s, s));
  }
}

}  // namespace game
