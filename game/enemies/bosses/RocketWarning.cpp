/*
 * Hides a ground mark after its show time, which OnEnable fits, with the child's fill, to a lead
 * set beforehand.
 */
#include "game/enemies/bosses/RocketWarning.h"

#include <cmath>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "game/enemies/bosses/WarningFill.h"

namespace game {

void RocketWarning::OnEnable() {
  age_ = 0;
  float show = time;
  auto* fill = GetComponentInChildren<WarningFill>(true);
  if (fill && designFill_ < 0) designFill_ = fill->duration;
  if (fill && std::isfinite(lead_) && lead_ > 0) {
    fill->duration = lead_;
    // Keeps the designer's tail after the fill: time 1, fill 0.8 and lead 2 give 2.2 seconds.
    show = time - designFill_ + lead_;
  } else if (fill) {
    fill->duration = designFill_;
  }
  lead_ = 0;
  StartCoroutine(IEDisable(show));
}

void RocketWarning::Update() {
  age_ += engine::runtime::Time::deltaTime();
}

engine::runtime::Routine RocketWarning::IEDisable(float seconds) {
  co_await engine::runtime::WaitForSeconds{seconds};
  gameObject().SetActive(false);
}

}  // namespace game
