/*
 * Stretches a beam to a given length scale and hides it after timeDisable, with timer_ holding the
 * countdown under way.
 */
#include "game/enemies/bosses/LaserShoot.h"

#include <cmath>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

namespace game {

void LaserShoot::LaserShot(float lenght) {
  // A NaN, infinite or negative length becomes 0.
  SetLength(std::isfinite(lenght) && lenght > 0 ? lenght : 0);
  if (!gameObject().activeInHierarchy()) return;
  // Without this, an earlier shot's countdown would cut the new beam short.
  if (timer_.valid()) StopCoroutine(timer_);
  timer_ = StartCoroutine(IEDisable());
}

float LaserShoot::lengthScale() const {
  return particle ? particle->localScale().x : 0;
}

void LaserShoot::OnDisable() {
  timer_ = {};
  SetLength(0);
}

engine::runtime::Routine LaserShoot::IEDisable() {
  co_await engine::runtime::WaitForSeconds{timeDisable};
  timer_ = {};
  SetLength(0);
  gameObject().SetActive(false);
}

void LaserShoot::SetLength(float scale) {
  if (!particle) return;
  const engine::runtime::Vec2 s = particle->localScale();
  particle->SetLocalScale(engine::runtime::Vec2(scale, s.y));
}

}  // namespace game
