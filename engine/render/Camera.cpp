/*
 * Keeps the enabled cameras in a shared list, newest last, and builds the projection from the
 * chosen camera's position, shake and size.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Transform.h"

namespace engine::render {

namespace {
// Never freed, so cameras torn down at exit can still unlist themselves.
std::vector<Camera*>& Enabled() {
  static auto* cameras = new std::vector<Camera*>();
  return *cameras;
}
void Forget(Camera* c) {
  auto& v = Enabled();
  v.erase(std::remove(v.begin(), v.end(), c), v.end());
}
}  // namespace

Camera* Camera::main() {
  auto& v = Enabled();
  return v.empty() ? nullptr : v.back();
}

void Camera::OnEnable() {
  // Removing first moves a camera enabled again to the back without listing it twice.
  Forget(this);
  Enabled().push_back(this);
}

void Camera::OnDisable() {
  Forget(this);
}

Camera::~Camera() {
  Forget(this);
}

float Camera::size() const {
  // NaN and infinity become 5, and zero or a negative size becomes kMinSize.
  return std::isfinite(orthographicSize) ? std::max(orthographicSize, kMinSize) : 5.0f;
}

CameraView Camera::view() const {
  CameraView v;
  v.center = transform().position() + shakeOffset;
  v.orthographicSize = size();
  return v;
}

}  // namespace engine::render
