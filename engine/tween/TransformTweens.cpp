/*
 * Builds tweens that animate a Transform by pairing a getter and a setter lambda with an end value
 * and passing them to the Tweens factories. The world, local and scale pairs are shared by the
 * whole-vector, single-axis, jump and path helpers; rotation uses its own float lambdas. Each
 * tween gets the transform's address as its target.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/tween/Tweens.h"

namespace engine::tween {

using runtime::Transform;
using runtime::Vec2;

namespace {

// Captures a bare pointer, so the Transform must outlive any call to the lambda; the same holds
// for the other accessors here.
auto WorldGet(Transform* t) {
  return [t] { return t->position(); };
}
// SetPosition converts through the parent's current matrix on each write, so values stay world
// positions even while the parent moves.
auto WorldSet(Transform* t) {
  return [t](Vec2 v) { t->SetPosition(v); };
}
auto LocalGet(Transform* t) {
  return [t] { return t->localPosition(); };
}
auto LocalSet(Transform* t) {
  return [t](Vec2 v) { t->SetLocalPosition(v); };
}
auto ScaleGet(Transform* t) {
  return [t] { return t->localScale(); };
}
auto ScaleSet(Transform* t) {
  return [t](Vec2 v) { t->SetLocalScale(v); };
}

}  // namespace

TweenHandle DOMove(Transform& transform, Vec2 end, float duration) {
  return Tweens::To(WorldGet(&transform), WorldSet(&transform), end, duration).SetTarget(&transform);
}
// The accessors still carry a whole Vec2; Axis::X says which component endX is for. Under a
// rotated parent, a change in world x alone can alter both local components.
TweenHandle DOMoveX(Transform& transform, float endX, float duration) {
  return Tweens::ToAxis(WorldGet(&transform), WorldSet(&transform), Axis::X, endX, duration)
      .SetTarget(&transform);
}
TweenHandle DOMoveY(Transform& transform, float endY, float duration) {
  return Tweens::ToAxis(WorldGet(&transform), WorldSet(&transform), Axis::Y, endY, duration)
      .SetTarget(&transform);
}

// The end is in the parent's space, so the object keeps following its parent during the move.
TweenHandle DOLocalMove(Transform& transform, Vec2 end, float duration) {
  return Tweens::To(LocalGet(&transform), LocalSet(&transform), end, duration).SetTarget(&transform);
}
TweenHandle DOLocalMoveX(Transform& transform, float endX, float duration) {
  return Tweens::ToAxis(LocalGet(&transform), LocalSet(&transform), Axis::X, endX, duration)
      .SetTarget(&transform);
}
TweenHandle DOLocalMoveY(Transform& transform, float endY, float duration) {
  return Tweens::ToAxis(LocalGet(&transform), LocalSet(&transform), Axis::Y, endY, duration)
      .SetTarget(&transform);
}

TweenHandle DOScale(Transform& transform, Vec2 end, float duration) {
  return Tweens::To(ScaleGet(&transform), ScaleSet(&transform), end, duration).SetTarget(&transform);
}
// 1.5 becomes (1.5, 1.5).
TweenHandle DOScale(Transform& transform, float uniform, float duration) {
  return DOScale(transform, Vec2{uniform, uniform}, duration);
}
TweenHandle DOScaleX(Transform& transform, float endX, float duration) {
  return Tweens::ToAxis(ScaleGet(&transform), ScaleSet(&transform), Axis::X, endX, duration)
      .SetTarget(&transform);
}
TweenHandle DOScaleY(Transform& transform, float endY, float duration) {
  return Tweens::ToAxis(ScaleGet(&transform), ScaleSet(&transform), Axis::Y, endY, duration)
      .SetTarget(&transform);
}

TweenHandle DORotate(Transform& transform, float endDegrees, float duration) {
  Transform* t = &transform;
  // Neither accessor wraps angles, so 350 and 10 are 340 degrees apart, not 20. SetRotation takes
  // off the parent's angle: 90 under a parent at 30 stores a local 60.
  return Tweens::To([t] { return t->rotation(); }, [t](float deg) { t->SetRotation(deg); }, endDegrees,
                    duration)
      .SetTarget(t);
}
TweenHandle DOLocalRotate(Transform& transform, float endDegrees, float duration) {
  Transform* t = &transform;
  return Tweens::To([t] { return t->localRotation(); }, [t](float deg) { t->SetLocalRotation(deg); },
                    endDegrees, duration)
      .SetTarget(t);
}

TweenHandle DOJump(Transform& transform, Vec2 end, float jumpPower, int numJumps, float duration) {
  return Tweens::Jump(WorldGet(&transform), WorldSet(&transform), end, jumpPower, numJumps, duration)
      .SetTarget(&transform);
}
TweenHandle DOLocalJump(Transform& transform, Vec2 end, float jumpPower, int numJumps, float duration) {
  return Tweens::Jump(LocalGet(&transform), LocalSet(&transform), end, jumpPower, numJumps, duration)
      .SetTarget(&transform);
}

// Waypoints are world positions, matching the world accessors.
TweenHandle DOPath(Transform& transform, std::span<const Vec2> waypoints, float duration, PathType type,
                   int resolution) {
  return Tweens::Path(WorldGet(&transform), WorldSet(&transform), waypoints, duration, type, resolution)
      .SetTarget(&transform);
}
// Waypoints are in the parent's space, so the path as a whole moves, turns and scales with the
// parent.
TweenHandle DOLocalPath(Transform& transform, std::span<const Vec2> waypoints, float duration, PathType type,
                        int resolution) {
  return Tweens::Path(LocalGet(&transform), LocalSet(&transform), waypoints, duration, type, resolution)
      .SetTarget(&transform);
}

}  // namespace engine::tween
