#pragma once
// Base of the 2D colliders. A collider attaches to the nearest Rigidbody2D on its object or a
// parent (offset by its Transform relative to that body); with none it is static, on a body of
// its own. Its Transform's scale applies to the shape. Trigger and collision messages go to every
// component of the collider's object and of its rigidbody's object when that is another one.
//
// Disabling a collider or deactivating its object reports exit to both sides at the next
// delivery; destroying it reports exit to the other side only, at once.

#include <box2d/box2d.h>

#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/PhysicsShape.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace engine::physics {

class Rigidbody2D;

class Collider2D : public runtime::Component {
 public:
  Collider2D();
  ~Collider2D() override;

  bool isTrigger() const { return shape_.isTrigger(); }
  // On a live collider this ends its contacts (exit) and starts them again (enter).
  void SetIsTrigger(bool trigger);
  runtime::Vec2 offset() const { return offset_; }
  void SetOffset(runtime::Vec2 offset);
  float density() const { return shape_.material().density; }
  void SetDensity(float density);
  float friction() const { return shape_.material().friction; }
  void SetFriction(float friction);
  float bounciness() const { return shape_.material().restitution; }
  void SetBounciness(float bounciness);

  // nullptr for a static collider and while disabled.
  Rigidbody2D* attachedRigidbody() const { return attached_ ? rigidbody_ : nullptr; }
  // World bounds where the Transforms are now (not only as of the last step), so code that moves
  // an object and then reads its bounds in the same frame sees the move. An empty rectangle at
  // the Transform's position while disabled.
  runtime::Rect bounds() const;
  // The point itself when inside or while disabled.
  runtime::Vec2 ClosestPoint(runtime::Vec2 position) const;
  bool OverlapPoint(runtime::Vec2 point) const;
  // Touching as of the last step.
  bool IsTouching(const Collider2D& other) const;
  bool IsTouchingLayers(int layerMask = -1) const;

  const PhysicsShape& shape() const { return shape_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Collects the Box2D shapes a collider builds, validated so Box2D never sees a degenerate one.
  class ShapeSink {
   public:
    // A convex polygon of 3 to 8 points; false (nothing added) when degenerate.
    bool AddPolygon(std::span<const b2Vec2> points, float radius = b2_polygonRadius);
    bool AddCircle(b2Vec2 center, float radius);
    void Clear();
    std::span<const b2Shape* const> shapes();

   private:
    std::vector<b2PolygonShape> polygons_;
    std::vector<b2CircleShape> circles_;
    std::vector<const b2Shape*> pointers_;
  };

  // Appends the shapes in body coordinates. toBody maps the collider's local space (where offset
  // and size live) to its body's; scale is its Transform's world scale.
  virtual void BuildShapes(const runtime::Affine2& toBody, runtime::Vec2 scale, ShapeSink& out) const = 0;
  // Derived setters call this after changing the geometry.
  void GeometryChanged();

 private:
  friend class ComponentBridge;
  friend class Rigidbody2D;

  Rigidbody2D* FindRigidbody() const;
  void Connect();
  void Disconnect();
  void Reconnect();
  void Rebuild();
  void SyncShape();
  runtime::Affine2 ToBody() const;
  void SetRigidbody(Rigidbody2D* rb);
  void DestroyOwnBody();

  PhysicsShape shape_;
  runtime::Vec2 offset_;
  Rigidbody2D* rigidbody_ = nullptr;  // attached, or the last one while disabled (for exits)
  b2Body* ownBody_ = nullptr;         // the static body of a collider without a rigidbody
  bool attached_ = false;
  runtime::Transform* parent_ = nullptr;
  runtime::Affine2 relative_;
  uint32_t syncedVersion_ = 0;
  uint32_t syncedBodyVersion_ = 0;
  int32_t bridgeIndex_ = -1;
};

}  // namespace engine::physics
