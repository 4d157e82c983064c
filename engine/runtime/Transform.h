#pragma once
// Position, rotation about z (degrees) and scale, local to the parent, with a cached world
// matrix. Child order is kept and addressable by index.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/runtime/Math.h"

namespace engine::runtime {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : gameObject_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *gameObject_; }

  Vec2 position() const {
    const Affine2& m = localToWorld();
    return {m.tx, m.ty};
  }
  void SetPosition(Vec2 world);
  Vec2 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec2 local);
  float rotation() const;  // world, degrees
  void SetRotation(float worldDegrees);
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees);
  Vec2 localScale() const { return localScale_; }
  void SetLocalScale(Vec2 scale);
  Vec2 lossyScale() const;
  // Depth used only to order drawing ties; not part of the 2D matrix.
  float localZ() const { return localZ_; }
  void SetLocalZ(float z) { localZ_ = z; }

  // Clean reads inline; a moved transform recomputes once.
  const Affine2& localToWorld() const { return dirty_ ? Recompute() : world_; }
  // Kept until the world matrix is recomputed, so placing many children under one parent inverts
  // its matrix once.
  Affine2 worldToLocal() const {
    const Affine2& m = localToWorld();
    if (!inverseValid_) {
      inverse_ = m.Inverse();
      inverseValid_ = true;
    }
    return inverse_;
  }
  Vec2 TransformPoint(Vec2 local) const { return localToWorld().Apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const { return worldToLocal().Apply(world); }
  Vec2 TransformDirection(Vec2 local) const;
  Vec2 right() const { return TransformDirection({1, 0}); }
  Vec2 up() const { return TransformDirection({0, 1}); }

  Transform* parent() const { return parent_; }
  // Keeps the world position, rotation and scale when worldPositionStays, else keeps the local ones.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(childCount() - 1); }
  Transform* Find(std::string_view childName) const;  // direct children; "a/b" descends
  bool IsChildOf(const Transform& other) const;
  const std::vector<Transform*>& children() const { return children_; }

  // Changes whenever the world matrix may have changed, so physics and rendering can sync cheaply.
  uint32_t version() const { return version_; }

 private:
  friend class GameObject;
  friend class Runtime;
  void MarkDirty() {
    dirty_ = true;
    ++version_;
    if (!children_.empty()) MarkChildrenDirty();
  }
  void MarkChildrenDirty();
  void StoreLocalRotation(float degrees);
  const Affine2& Recompute() const;
  void DetachFromParent();

  GameObject* gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec2 localPosition_{};
  float localRotation_ = 0;
  // cos and sin of localRotation_ in radians, set with it: a moved transform recomputes its matrix
  // without the trigonometry of an angle that did not change.
  float cosRotation_ = 1;
  float sinRotation_ = 0;
  Vec2 localScale_{1, 1};
  float localZ_ = 0;
  mutable Affine2 world_{};
  mutable Affine2 inverse_{};  // world_.Inverse() while inverseValid_
  mutable bool dirty_ = true;
  mutable bool inverseValid_ = false;
  uint32_t version_ = 1;
};

}  // namespace engine::runtime
