/*
 * Tints a wall piece red for a moment, started by a trigger contact or a direct call to Flash. The
 * coroutine handle flash_ ensures that one flash at a time owns the colour.
 */
#include "game/level/WallColision.h"

#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/GameObject.h"
#include "game/level/LevelBody.h"

namespace game {

void WallColision::Awake() {
  LevelBody::ColliderOf(gameObject());
  if (!sprRender) sprRender = GetComponent<engine::render::SpriteRenderer>();
  if (!sprRender) sprRender = GetComponentInChildren<engine::render::SpriteRenderer>(true);
}

void WallColision::OnDisable() {
  // A flash cut short by disabling may never reach its own reset, so the colour is restored here.
  flash_ = {};
  if (sprRender) sprRender->color = engine::runtime::Color::White();
}

void WallColision::OnTriggerEnter2D(engine::physics::Collider2D& other) {
  if (other.gameObject().layer() == kWallLayer) Flash();
}

void WallColision::Flash() {
  if (!gameObject().activeInHierarchy()) return;
  // Without this, the older flash would turn the sprite white in the middle of the newer one.
  if (flash_.valid()) StopCoroutine(flash_);
  flash_ = StartCoroutine(IEFlash());
}

engine::runtime::Routine WallColision::IEFlash() {
  if (sprRender) sprRender->color = engine::runtime::Color::Red();
  co_await engine::runtime::WaitForSeconds{waitTime};
  if (sprRender) sprRender->color = engine::runtime::Color::White();
  flash_ = {};
}

}  // namespace game
