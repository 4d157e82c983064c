/*
 * Keeps a tree of transforms whose world matrices are computed on demand. Setters store local
 * values and mark the transform and its descendants dirty; the next localToWorld call goes up
 * through the dirty ancestors and caches the result. World-space setters first convert through the
 * parent and then use the local ones. Changes to the tree also tell GameObject, which tracks
 * active state and hierarchy order.
 */
#include "engine/runtime/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/GameObject.h"

namespace engine::runtime {

const Affine2& Transform::Recompute() const {
  Affine2 local = Affine2::TRS(localPosition_, cosRotation_, sinRotation_, localScale_);
  // The parent's localToWorld recomputes only if it is dirty itself, so siblings share one parent
  // update.
  world_ = parent_ ? parent_->localToWorld() * local : local;
  dirty_ = false;
  // The inverse belongs to the old matrix; worldToLocal rebuilds it when next asked.
  inverseValid_ = false;
  return world_;
}

void Transform::MarkChildrenDirty() {
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetPosition(Vec2 world) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Transform::SetLocalPosition(Vec2 local) {
  // An unchanged value returns before MarkDirty, so version() stays put and nothing has to sync.
  if (!std::isfinite(local.x) || !std::isfinite(local.y) || local == localPosition_) return;
  localPosition_ = local;
  MarkDirty();
}

// Angles are summed without wrapping: 270 under a parent at 180 reads 450.
float Transform::rotation() const {
  return parent_ ? parent_->rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(float worldDegrees) {
  SetLocalRotation(parent_ ? worldDegrees - parent_->rotation() : worldDegrees);
}

void Transform::SetLocalRotation(float degrees) {
  if (!std::isfinite(degrees) || degrees == localRotation_) return;
  StoreLocalRotation(degrees);
  MarkDirty();
}

void Transform::StoreLocalRotation(float degrees) {
  localRotation_ = degrees;
  const float r = degrees * kDeg2Rad;
  cosRotation_ = std::cos(r);
  sinRotation_ = std::sin(r);
}

void Transform::SetLocalScale(Vec2 scale) {
  if (!std::isfinite(scale.x) || !std::isfinite(scale.y) || scale == localScale_) return;
  localScale_ = scale;
  MarkDirty();
}

Vec2 Transform::lossyScale() const {
  Vec2 s = localScale_;
  // Multiplies per axis and ignores rotation: (2, 1) under (3, 3) gives (6, 3).
  for (const Transform* p = parent_; p; p = p->parent_) {
    s.x *= p->localScale_.x;
    s.y *= p->localScale_.y;
  }
  return s;
}

Vec2 Transform::TransformDirection(Vec2 local) const {
  float r = rotation() * kDeg2Rad;
  float c = std::cos(r), s = std::sin(r);
  return {c * local.x - s * local.y, s * local.x + c * local.y};
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::find(sib.begin(), sib.end(), this));
  // The index counts positions after removal: in A, B, C moving A to 1 gives B, A, C.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
  GameObject::HierarchyChanged();
}

Transform* Transform::Find(std::string_view childName) const {
  std::size_t slash = childName.find('/');
  std::string_view head = childName.substr(0, slash);
  for (Transform* c : children_) {
    if (c->gameObject().name() == head) {
      if (slash == std::string_view::npos) return c;
      // If this child lacks the rest of the path, the search goes on to the next sibling of the
      // same name.
      if (Transform* deeper = c->Find(childName.substr(slash + 1))) return deeper;
    }
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
  // Runs after parent_ is cleared, so the active state is worked out as for a root.
  gameObject_->RefreshActiveInHierarchy();
  GameObject::HierarchyChanged();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
  GameObject& obj = *gameObject_;
  bool wasActive = obj.activeInHierarchy();
  // The world pose, scene and active state are read before detaching, because they depend on the
  // old parent.
  Vec2 worldPos = position();
  float worldRot = rotation();
  Vec2 worldScale = lossyScale();
  Scene* oldScene = obj.scene();
  DetachFromParent();
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(this);
  obj.RefreshActiveInHierarchy();
  GameObject::HierarchyChanged();
  // Only roots store a scene; a detached object stays in the one it had.
  obj.scene_ = newParent ? nullptr : oldScene;
  if (worldPositionStays) {
    Vec2 ps = newParent ? newParent->lossyScale() : Vec2{1, 1};
    // World scale 2 under a parent scale of 4 becomes local 0.5; a zero parent scale cannot be
    // divided out, so the world value is used.
    localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                   ps.y != 0 ? worldScale.y / ps.y : worldScale.y};
    StoreLocalRotation(newParent ? worldRot - newParent->rotation() : worldRot);
    localPosition_ = newParent ? newParent->InverseTransformPoint(worldPos) : worldPos;
  }
  // Needed even when the local values are kept, since the new parent changes the world matrix.
  MarkDirty();
  bool nowActive = obj.activeInHierarchy();
  // Compares the states before and after the whole move, so the brief time without a parent
  // triggers no activation change of its own.
  if (wasActive != nowActive) obj.PropagateActivation(nowActive);
}

}  // namespace engine::runtime
