/*
 * Turns the screen size into a scale factor and a size in canvas units, and keeps the canvas
 * registered with UISystem while it is enabled. ApplyScreen does the first, and passes the size on
 * to the RectTransform only for a root canvas.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/runtime/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

using runtime::Vec2;

Canvas* Canvas::Create(std::string name, int sortingOrder) {
  auto* obj = runtime::GameObject::Create(std::move(name));
  obj->AddComponent<RectTransform>();
  Canvas* c = obj->AddComponent<Canvas>();
  c->SetSortingOrder(sortingOrder);
  return c;
}

void Canvas::SetSortingOrder(int order) {
  sortingOrder_ = order;
}

float Canvas::ComputeScaleFactor(Vec2 screen, Vec2 reference, float match) {
  // Written as a negated test so that NaN, which fails every comparison, also gives scale 1 and
  // never reaches the logarithms.
  if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0)) return 1;
  if (!std::isfinite(match)) match = 1;
  match = runtime::Mathf::Clamp01(match);
  float logW = std::log2(screen.x / reference.x);
  float logH = std::log2(screen.y / reference.y);
  // A 3840x1080 screen against 1920x1080 with match 0.5 has logs 1 and 0, which blend to 0.5, a
  // scale of about 1.41.
  return std::exp2(logW + (logH - logW) * match);
}

RectTransform* Canvas::rectTransform() {
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) rt = gameObject().AddComponent<RectTransform>();
  return rt;
}

bool Canvas::isRootCanvas() const {
  runtime::Transform* p = transform().parent();
  return !p || !p->gameObject().GetComponentInParent<Canvas>();
}

void Canvas::ApplyScreen(Vec2 screenSize) {
  scaleFactor_ = ComputeScaleFactor(screenSize, referenceResolution, matchWidthOrHeight);
  size_ = screenSize / scaleFactor_;
  if (isRootCanvas()) rectTransform()->SetRootSize(size_);
}

void Canvas::Awake() {
  rectTransform();
}

void Canvas::OnEnable() {
  if (!registered_) {
    registrationOrder_ = UISystem::RegisterCanvas(this);
    registered_ = true;
  }
}

void Canvas::OnDisable() {
  if (registered_) UISystem::UnregisterCanvas(this);
  registered_ = false;
}

Canvas::~Canvas() {
  // Covers a canvas destroyed while still registered; OnDisable clears the flag, so one
  // registration is not removed twice.
  if (registered_) UISystem::UnregisterCanvas(this);
}

}  // namespace engine::ui
