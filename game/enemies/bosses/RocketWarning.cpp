#include "game/enemies/bosses/RocketWarning.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"

namespace game {

void RocketWarning::OnEnable() {
  age_ = 0;
  StartCoroutine(IEDisable());
}

void RocketWarning::Update() {
  age_ += engine::runtime::Time::deltaTime();
}

engine::runtime::Routine RocketWarning::IEDisable() {
  co_await engine::runtime::WaitForSeconds{time};
  gameObject().SetActive(false);
}

}  // namespace game
